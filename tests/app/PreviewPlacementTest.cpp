// The preview frame's place under a real window manager (openbox on this
// program's own X server), which decorates and places windows itself.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "DisplayFixture.h"
#include "GuiTest.h"

namespace {

// One manager for the whole run, also when the tests repeat: a second one
// cannot start while the first still holds the screen.
class WindowManager : public testing::Environment {
  public:
    void SetUp() override {
        pid = wxExecute("openbox --sm-disable", wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
    }
    void TearDown() override {
        if (pid != 0) {
            wxKill(pid, wxSIGTERM);
            PumpUntil([this] { return !wxProcess::Exists(pid); }, 3000);
        }
    }
    long pid = 0;
};

WindowManager* const g_manager =
    static_cast<WindowManager*>(testing::AddGlobalTestEnvironment(new WindowManager));

class PreviewPlacementTest : public DisplayTest {
  protected:
    void SetUp() override {
        ASSERT_NE(g_manager->pid, 0) << "openbox did not start";
        // The manager runs once it maximises a window on request.
        auto* probe = new wxFrame(nullptr, wxID_ANY, "probe", wxPoint(10, 10), wxSize(200, 100));
        probe->Show();
        probe->Maximize();
        const bool managed = PumpUntil([&] { return probe->IsMaximized(); }, 10000);
        probe->Destroy();
        ASSERT_TRUE(managed);
        DisplayTest::SetUp();
    }
    void TearDown() override {
        if (page) {
            DisplayTest::TearDown();
        }
    }
};

}  // namespace

TEST_F(PreviewPlacementTest, PreviewFrameIsCentredOnTheDisplay) {
    ASSERT_EQ(Show(StereoFile()), 0);
    Command(wxEVT_TOOL, KivMainPage::ID_PREVIEW);
    wxPreviewFrame* frame = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) {
                frame = found;
            }
        }
        return frame && frame->IsShownOnScreen();
    }));
    const wxRect display = wxDisplay(frame).GetClientArea();
    // Where the manager put it, decorations included.
    wxRect placed;
    ASSERT_TRUE(PumpUntil([&] {
        const wxRect now = frame->GetRect();
        const bool settled = now == placed;
        placed = now;
        PumpFor(50);
        return settled;
    }));
    EXPECT_LE(std::abs((placed.x - display.x) - (display.GetRight() - placed.GetRight())), 2)
        << placed.x << " " << placed.width << " in " << display.width;
    // Vertically within its title bar: the toolkit centres it before it is
    // shown, when the manager has not yet told it the decorations' size.
    EXPECT_LE(std::abs((placed.y - display.y) - (display.GetBottom() - placed.GetBottom())), 32)
        << placed.y << " " << placed.height << " in " << display.height;
    EXPECT_FALSE(page->IsEnabled());
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return page->IsEnabled(); }));
}
