/*
 * Drives a real modal dialog with real pointer input: RunAndClick starts a 40 ms timer and then
 * runs the action, whose modal loop keeps the timer firing. On each tick, once the target window
 * is on screen, it moves the pointer to the window's centre, waits one tick and then clicks.
 * FindTopLevelWindow looks up a top-level window by its label.
 */
#include "ModalClick.h"

#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "ModalCapture.h"

namespace {

void EndModalDialogs() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal()) {
            dialog->EndModal(wxID_ABORT);
        }
    }
}

}  // namespace

void RunAndClick(const std::function<void()>& action, const std::function<wxWindow*()>& target) {
    ModalCapture capture;
    capture.Answer(wxID_NONE);
    wxTimer timer;
    wxStopWatch clock;
    // 0 moves the pointer, 1 only waits, 2 clicks; later ticks do nothing.
    int step = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // After 10 s, every modal dialog is ended, so a click that never lands cannot block the
        // test.
        if (clock.Time() > 10000) {
            EndModalDialogs();
            return;
        }
        wxWindow* window = target();
        if (!window || !window->IsShownOnScreen()) {
            return;
        }
        wxUIActionSimulator sim;
        if (step == 0) {
            const wxRect rect = window->GetScreenRect();
            sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        } else if (step == 2) {
            sim.MouseClick();
        }
        ++step;
    });
    timer.Start(40);
    action();
    timer.Stop();
}

wxWindow* FindTopLevelWindow(const char* title) {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetLabel() == title && !window->IsBeingDeleted()) {
            return window;
        }
    }
    return nullptr;
}
