/*
 * Drives the toolkit's event processing from test code in short rounds and reads a window's client
 * pixels back through a memory DC. PumpUntil and PumpFor both repeat PumpOnce; CaptureWindow
 * repaints and pumps before GrabScreen copies.
 */
#include "GuiTest.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

// One round: native events until none are pending, then queued toolkit events and idle handlers,
// then a 2 ms sleep so timers come due without a busy spin.
void PumpOnce() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending()) {
        loop->Dispatch();
    }
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxMilliSleep(2);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    wxStopWatch watch;
    while (!condition()) {
        if (watch.Time() > timeoutMs) {
            // Checked once more after the time-out, so a result that arrived in the last round
            // still counts.
            return condition();
        }
        PumpOnce();
    }
    return true;
}

void PumpFor(int milliseconds) {
    wxStopWatch watch;
    // At least once, even when the thread was descheduled past the interval.
    do {
        PumpOnce();
    } while (watch.Time() < milliseconds);
}

wxImage CaptureWindow(wxWindow* window) {
    window->Refresh();
    window->Update();
    PumpFor(50);
    return GrabScreen(window);
}

wxImage GrabScreen(wxWindow* window) {
    wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The DCs are scoped so the memory DC lets go of the bitmap before it is converted.
        wxMemoryDC memory(bitmap);
        wxClientDC client(window);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    return bitmap.ConvertToImage();
}
