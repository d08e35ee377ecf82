// Window placement of maximised windows, which needs a window manager: this
// program runs one on its own X server.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <memory>

#include "GuiTest.h"
#include "QuvConfig.h"
#include "TempHome.h"

namespace {

class MaximisedWindow : public testing::Test {
  protected:
    // One manager for all tests: a second one cannot start while the first
    // still holds the screen.
    static void SetUpTestSuite() {
        home_ = new TempHome;
        // An empty configuration: no menus, no start-up programs.
        const wxString rc = home_->File("jwmrc");
        wxFFile(rc, "w").Write("<?xml version=\"1.0\"?><JWM></JWM>\n");
        manager_ = wxExecute("jwm -f " + rc, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
    }
    static void TearDownTestSuite() {
        if (manager_ != 0) {
            wxKill(manager_, wxSIGTERM);
            PumpUntil([] { return !wxProcess::Exists(manager_); }, 3000);
        }
        delete home_;
    }
    void SetUp() override {
        ASSERT_NE(manager_, 0) << "the window manager jwm did not start";
        frame_ = new wxFrame(nullptr, wxID_ANY, "maximised", wxPoint(50, 60), wxSize(300, 200));
        frame_->Show();
        // The manager is running once it maximises a window on request.
        frame_->Maximize();
        ASSERT_TRUE(PumpUntil([&] { return frame_->IsMaximized(); }, 5000));
    }
    void TearDown() override {
        if (frame_ != nullptr) {
            frame_->Destroy();
            PumpFor(50);
        }
    }

    static TempHome* home_;
    static long manager_;
    wxFrame* frame_ = nullptr;
    QuvConfig config_;
};

TempHome* MaximisedWindow::home_ = nullptr;
long MaximisedWindow::manager_ = 0;

TEST_F(MaximisedWindow, SaveStoresTheNormalPlacementAndUnmaximises) {
    const bool active = frame_->IsActive();
    config_.SaveWindowPos("Internal", "WindowPos", frame_);
    EXPECT_FALSE(frame_->IsMaximized());
    EXPECT_TRUE(PumpUntil([&] { return frame_->GetRect() == wxRect(50, 60, 300, 200); }, 3000));
    PumpFor(200);
    EXPECT_FALSE(frame_->IsMaximized());
    EXPECT_EQ(config_.FindNode("Internal/WindowPos")->GetAttribute("val"),
              wxString::Format("50,60,300,200,1,%d,1", active ? 1 : 0));
}

TEST_F(MaximisedWindow, RestoreMaximises) {
    frame_->Maximize(false);
    ASSERT_TRUE(PumpUntil([&] { return !frame_->IsMaximized(); }, 3000));
    config_.WriteTyped("Internal", "WindowPos", "70,80,320,240,1,1,1", QuvStore::typeWindowPos);
    EXPECT_TRUE(config_.RestoreWindowPos("Internal", "WindowPos", frame_));
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_TRUE(PumpUntil([&] { return frame_->IsMaximized(); }, 3000));
    frame_->Maximize(false);
    EXPECT_TRUE(PumpUntil([&] { return frame_->GetRect() == wxRect(70, 80, 320, 240); }, 3000));
}

}  // namespace
