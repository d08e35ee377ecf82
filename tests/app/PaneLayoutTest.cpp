// The plot panes of the main window under a real window manager (openbox on
// this program's own X server): they share the height of the maximised
// window, and a hidden pane gives its height to the shown ones.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <vector>

#include "DisplayFixture.h"
#include "GuiTest.h"
#include "MyPlotFrame.h"
#include "WindowManager.h"

namespace {

WindowManager* const g_manager = WindowManager::ForTheRun();

const int kMinPaneHeight = 150;

class PaneLayoutTest : public DisplayTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_manager->Running()) << "openbox did not take the screen";
        DisplayTest::SetUp();
    }

    std::vector<int> Heights() const {
        return {page->plot1->GetSize().y, page->plot2->GetSize().y, page->plot3->GetSize().y};
    }

    // Once the window, its decorations included, is as large as the screen's
    // work area (openbox puts its border just off the screen); it lays
    // itself out as it takes the new size.
    bool Maximised() {
        const wxSize area = wxDisplay(page).GetClientArea().GetSize();
        return PumpUntil(
            [&] { return page->IsMaximized() && page->GetScreenRect().GetSize() == area; }, 10000);
    }

    // The pane's tool as a click toggles it.
    void Toggle(int tool, bool shown) {
        page->toolBar->ToggleTool(tool, shown);
        Command(wxEVT_TOOL, tool, shown ? 1 : 0);
    }
};

int Spread(const std::vector<int>& heights) {
    const auto range = std::minmax_element(heights.begin(), heights.end());
    return *range.second - *range.first;
}

}  // namespace

TEST_F(PaneLayoutTest, PanesShareTheHeightOfTheMaximisedWindowAndOfAHiddenPane) {
    ASSERT_EQ(Show(StereoFile()), 0);
    const int smallHeight = page->GetClientSize().y;
    const std::vector<int> small = Heights();
    for (int height : small) {
        EXPECT_GE(height, kMinPaneHeight);
    }

    page->Maximize();
    ASSERT_TRUE(Maximised());
    const int grown = page->GetClientSize().y - smallHeight;
    ASSERT_GT(grown, 100) << "the screen is larger than the window";
    const std::vector<int> large = Heights();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(large[k] - small[k], grown / 3.0, 3) << "pane " << k + 1;
    }
    EXPECT_LE(Spread(large), 1);

    // Pane 2's height goes to panes 1 and 3 in equal parts, and comes back.
    const int all = large[0] + large[1] + large[2];
    Toggle(KivMainPage::ID_SHOW_PLOT2, false);
    EXPECT_FALSE(page->plot2->IsShown());
    EXPECT_NEAR(page->plot1->GetSize().y, all / 2.0, 1);
    EXPECT_NEAR(page->plot3->GetSize().y, all / 2.0, 1);
    Toggle(KivMainPage::ID_SHOW_PLOT2, true);
    EXPECT_TRUE(page->plot2->IsShown());
    EXPECT_EQ(Heights(), large);
}
