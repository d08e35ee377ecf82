// The GUI test support itself: assertions fail tests, message boxes are
// captured and answered, the event loop runs timers, pixels read back.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "GuiTest.h"
#include "ModalCapture.h"

TEST(GuiSupport, ToolkitAssertionFailsTheTest) {
    // Passes only if the assertion produced a nonfatal failure containing "deliberate", which
    // depends on the installed assert handler.
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}

TEST(GuiSupport, MessageBoxIsCapturedAndAnswered) {
    ModalCapture capture;
    // The queued wxID_NO comes back from wxMessageBox as wxNO, which is what is checked below.
    capture.Answer(wxID_NO);
    int answer = wxMessageBox("Text", "Caption", wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(answer, wxNO);
    ASSERT_EQ(capture.Dialogs().size(), 1u);
    EXPECT_EQ(capture.Dialogs()[0].caption, "Caption");
    EXPECT_EQ(capture.Dialogs()[0].message, "Text");
    EXPECT_TRUE(capture.Dialogs()[0].style & wxYES_NO);
}

TEST(GuiSupport, TimersFireWhilePumping) {
    wxTimer timer;
    bool fired = false;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { fired = true; });
    // A 20 ms one-shot against a 2000 ms wait leaves a wide margin for a loaded machine.
    timer.StartOnce(20);
    EXPECT_TRUE(PumpUntil([&] { return fired; }, 2000));
}

TEST(GuiSupport, PaintedPixelsReadBack) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", wxPoint(10, 10), wxSize(120, 80));
    frame->SetBackgroundColour(wxColour(200, 30, 40));
    frame->Show();
    // Lets the frame be mapped and sized before its pixels are read.
    PumpFor(100);
    wxImage image = CaptureWindow(frame);
    ASSERT_TRUE(image.IsOk());
    // The point 20,20 lies well inside the client area even after the frame's decorations.
    EXPECT_EQ(image.GetRed(20, 20), 200);
    EXPECT_EQ(image.GetGreen(20, 20), 30);
    EXPECT_EQ(image.GetBlue(20, 20), 40);
    // Destroy defers the deletion to the event processing of later tests.
    frame->Destroy();
}
