// The preview frame's place under a real window manager (openbox on this
// program's own X server), which decorates and places windows itself, and
// the tooltips of the print and preview tools under real pointer input.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/utils.h>

#include <functional>

#include "DisplayFixture.h"
#include "GtkWindows.h"
#include "GuiTest.h"
#include "ModalCapture.h"
#include "PrintToFile.h"
#include "WindowManager.h"
#include "X11Windows.h"
#include "XPointer.h"

namespace {

WindowManager* const g_manager = WindowManager::ForTheRun();

class PreviewPlacementTest : public DisplayTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_manager->Running()) << "openbox did not take the screen";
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

wxPreviewFrame* ShownPreview() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* frame = dynamic_cast<wxPreviewFrame*>(window);
        if (frame && !frame->IsBeingDeleted() && frame->IsShownOnScreen()) {
            return frame;
        }
    }
    return nullptr;
}

// Watches, from GLib's loop (which runs inside modal dialogs as well), the
// window a tool opened: once it is up, the tooltip has to go and stay away
// for a while longer than GTK waits before it shows one; then the window is
// closed.
class ToolTipWatch {
  public:
    ToolTipWatch(std::function<bool()> up, std::function<void()> close)
        : up(std::move(up)), close(std::move(close)) {
        source = g_timeout_add(kPollMs, &ToolTipWatch::Poll, this);
    }
    ~ToolTipWatch() {
        if (!done) {
            g_source_remove(source);
        }
    }
    ToolTipWatch(const ToolTipWatch&) = delete;
    ToolTipWatch& operator=(const ToolTipWatch&) = delete;

    bool done = false;
    bool opened = false;
    bool tipWent = false;
    bool tipCameBack = false;

  private:
    static constexpr int kPollMs = 20;
    static constexpr int kGoingMs = 5000;
    static constexpr int kAwayMs = 1500;  // three times GTK's hover delay

    static gboolean Poll(gpointer self) {
        auto* watch = static_cast<ToolTipWatch*>(self);
        if (!watch->opened) {
            watch->opened = watch->up();
            return G_SOURCE_CONTINUE;
        }
        watch->elapsedMs += kPollMs;
        const bool shown = X11ToolTipShown();
        if (!watch->tipWent) {
            watch->tipWent = !shown;
            watch->elapsedMs = watch->tipWent ? 0 : watch->elapsedMs;
        } else {
            watch->tipCameBack |= shown;
        }
        if (watch->elapsedMs < (watch->tipWent ? kAwayMs : kGoingMs)) {
            return G_SOURCE_CONTINUE;
        }
        watch->done = true;
        watch->close();
        return G_SOURCE_REMOVE;
    }

    std::function<bool()> up;
    std::function<void()> close;
    unsigned source = 0;
    int elapsedMs = 0;
};

}  // namespace

TEST_F(PreviewPlacementTest, PreviewFrameIsCentredOnTheDisplay) {
    ASSERT_EQ(Show(StereoFile()), 0);
    Command(wxEVT_TOOL, KivMainPage::ID_PREVIEW);
    wxPreviewFrame* frame = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (frame = ShownPreview()) != nullptr; }));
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

TEST_F(PreviewPlacementTest, ToolTipGoesWhileThePrintDialogOrThePreviewIsOpen) {
    ASSERT_EQ(Show(StereoFile()), 0);
    page->Raise();
    struct Case {
        int id;
        const char* tip;
        std::function<bool()> up;
        std::function<void()> close;
    };
    const Case cases[] = {
        {KivMainPage::ID_PRINT, "Print project",
         [] { return PrintToFile::ShownDialog() != nullptr; },
         [] { gtk_dialog_response(PrintToFile::ShownDialog(), GTK_RESPONSE_CANCEL); }},
        {KivMainPage::ID_PREVIEW, "Preview print", [] { return ShownPreview() != nullptr; },
         [] { ShownPreview()->Close(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        wxPoint tool;
        ASSERT_TRUE(ToolCentreIn(page->toolBar, c.id, page->toolBar, tool));
        // The pointer rests on the tool until its tooltip shows, as a user's
        // does before clicking.
        ASSERT_TRUE(XPointer::MoveTo(page->toolBar, tool));
        ASSERT_TRUE(XPointer::MoveTo(page->toolBar, tool + wxPoint(1, 1)));
        ASSERT_TRUE(PumpUntil(X11ToolTipShown, 10000));
        ToolTipWatch watch(c.up, c.close);
        ModalCapture capture;
        capture.Answer(wxID_NONE);  // the platform's print dialog shows
        ASSERT_TRUE(XPointer::Click(page->toolBar, tool + wxPoint(1, 1)));
        ASSERT_TRUE(PumpUntil([&] { return watch.done; }, 20000));
        EXPECT_TRUE(watch.tipWent) << "the tooltip stayed";
        EXPECT_FALSE(watch.tipCameBack);
        ASSERT_TRUE(PumpUntil([&] { return page->IsEnabled(); }));
        // Once the window is closed the tool has its tooltip again.
        EXPECT_EQ(page->toolBar->GetToolShortHelp(c.id), c.tip);
        ASSERT_TRUE(XPointer::MoveTo(page->toolBar, wxPoint(tool.x, -40)));
        ASSERT_TRUE(XPointer::MoveTo(page->toolBar, tool));
        EXPECT_TRUE(PumpUntil(X11ToolTipShown, 10000));
    }
}
