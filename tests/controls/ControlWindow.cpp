/*
 * Gives the control tests a shown frame with a panel, and input whose steps each wait until the X
 * server and the program have both handled it. MouseLog, a global event filter, counts the mouse
 * and key events and notes the panel's first paint; every input method compares its counters
 * before and after. It is made before the frame is shown, so the constructor can wait for that
 * first paint. Record binds handlers on the panel that add to received with the time on clock. The
 * destructor waits until the frame has been deleted; the filter is removed only after that, when
 * mouse is destroyed.
 */
#include "ControlWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>

#include "GuiTest.h"

namespace {

// Safety net of every wait here: far beyond any load, short of ctest's.
constexpr int kInputWaitMs = 30000;

}  // namespace

// Counts the mouse and key events the toolkit hands to any window of the
// program,
// and notes the first paint of one window.
class ControlWindow::MouseLog : public wxEventFilter {
  public:
    // The filter is active exactly as long as this object lives.
    MouseLog() { wxEvtHandler::AddFilter(this); }
    ~MouseLog() override { wxEvtHandler::RemoveFilter(this); }

    // Returning Event_Skip lets every event go on as usual; the filter only counts.
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MOTION) {
            auto& motion = static_cast<wxMouseEvent&>(event);
            if (auto* window = wxDynamicCast(motion.GetEventObject(), wxWindow)) {
                // Turned into screen coordinates, so the motion can be compared with a screen
                // target whichever window received it.
                lastMotion = window->ClientToScreen(motion.GetPosition());
                ++motions;
            }
        } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
            ++downs;
        } else if (type == wxEVT_LEFT_UP) {
            ++ups;
        } else if (type == wxEVT_KEY_DOWN) {
            ++keyDowns;
        } else if (type == wxEVT_KEY_UP) {
            ++keyUps;
        } else if (type == wxEVT_PAINT && event.GetEventObject() == watched) {
            watchedPainted = true;
        }
        return Event_Skip;
    }

    // Whether the program gets the pointer's events at this point: a window
    // that holds the mouse gets them all, else the enabled window under it.
    static bool Reaches(wxPoint screen) {
        // A window that holds the mouse receives its events wherever the pointer is.
        if (wxWindow::GetCapture()) {
            return true;
        }
        wxWindow* under = wxFindWindowAtPoint(screen);
        // No window, or a disabled one, under the point means the program gets no event there.
        return under && under->IsEnabled();
    }

    wxWindow* watched = nullptr;
    bool watchedPainted = false;
    int motions = 0;
    int downs = 0;
    int ups = 0;
    int keyDowns = 0;
    int keyUps = 0;
    wxPoint lastMotion;
};

ControlWindow::ControlWindow() : mouse(std::make_unique<MouseLog>()) {
    frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(40, 40), wxSize(420, 320));
    panel = new wxPanel(frame, wxID_ANY);
    panel->SetBackgroundColour(wxColour(230, 210, 190));
    // The constructor waits for this panel to paint before it returns.
    mouse->watched = panel;
    frame->Show();
    frame->Raise();
    EXPECT_TRUE(
        PumpUntil([&] { return frame->IsShownOnScreen() && mouse->watchedPainted; }, kInputWaitMs))
        << "the window never showed";
    // Started once the window is shown, so the ms values in received count from then.
    clock.Start();
}

ControlWindow::~ControlWindow() {
    // Destroy deletes the frame later, while events are handled; the weak reference becomes null
    // once it is gone, which ends the wait.
    wxWeakRef<wxFrame> alive(frame);
    frame->Destroy();
    PumpUntil([&] { return !alive; }, kInputWaitMs);
}

void ControlWindow::Record(wxEventType type) {
    // The handler captures this, so the ControlWindow must outlive its panel; the destructor
    // deletes the frame, and the panel with it, before returning.
    panel->Bind(wxEventTypeTag<wxCommandEvent>(type), [this, type](wxCommandEvent& event) {
        received.push_back({type, event.GetId(), event.GetInt(), clock.Time()});
        // Skip lets the panel's own handlers still see the event.
        event.Skip();
    });
}

void ControlWindow::MoveTo(wxWindow* control, wxPoint at) {
    const wxPoint target = control->ClientToScreen(at);
    if (wxGetMousePosition() == target) {
        // The server sends no motion for a pointer that stays.
        return;
    }
    // The count before the move; only a motion after it, ending on the target, ends the wait
    // below.
    const int motions = mouse->motions;
    {
        wxUIActionSimulator sim;
        sim.MouseMove(target);
    }
    EXPECT_TRUE(PumpUntil([&] { return wxGetMousePosition() == target; }, kInputWaitMs))
        << "the pointer never reached " << target.x << "," << target.y;
    // With no program window to take the motion, waiting for it would only run into the time
    // limit, so the wait is skipped.
    if (MouseLog::Reaches(target)) {
        EXPECT_TRUE(PumpUntil(
            [&] { return mouse->motions > motions && mouse->lastMotion == target; }, kInputWaitMs))
            << "no motion to " << target.x << "," << target.y;
    }
}

void ControlWindow::Button(bool down) {
    const int before = down ? mouse->downs : mouse->ups;
    {
        wxUIActionSimulator sim;
        if (down) {
            sim.MouseDown();
        } else {
            sim.MouseUp();
        }
    }
    // First the server must report the button state, then the program must have handled the
    // matching event.
    EXPECT_TRUE(PumpUntil([&] { return wxGetMouseState().LeftIsDown() == down; }, kInputWaitMs))
        << "the server never had the button " << (down ? "down" : "up");
    if (MouseLog::Reaches(wxGetMousePosition())) {
        EXPECT_TRUE(
            PumpUntil([&] { return (down ? mouse->downs : mouse->ups) > before; }, kInputWaitMs))
            << "the button " << (down ? "press" : "release") << " never arrived";
    }
}

void ControlWindow::Down() {
    Button(true);
}

void ControlWindow::Up() {
    Button(false);
}

void ControlWindow::Press(wxWindow* control, wxPoint at) {
    MoveTo(control, at);
    Down();
}

void ControlWindow::Release(wxWindow* control, wxPoint at) {
    MoveTo(control, at);
    Up();
}

void ControlWindow::Click(wxWindow* control, wxPoint at) {
    Press(control, at);
    Up();
}

void ControlWindow::Type(int keycode, int modifiers) {
    // One release for the key and one for each modifier.
    int releases = 1;
    for (int mod : {wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT}) {
        releases += (modifiers & mod) ? 1 : 0;
    }
    const int before = mouse->keyUps;
    {
        wxUIActionSimulator sim;
        sim.Char(keycode, modifiers);
    }
    EXPECT_TRUE(PumpUntil([&] { return mouse->keyUps >= before + releases; }, kInputWaitMs))
        << "key " << keycode << " never arrived";
}

void ControlWindow::KeyDown(int keycode) {
    const int before = mouse->keyDowns;
    {
        wxUIActionSimulator sim;
        sim.KeyDown(keycode);
    }
    EXPECT_TRUE(PumpUntil([&] { return mouse->keyDowns > before; }, kInputWaitMs))
        << "key " << keycode << " never went down";
}

void ControlWindow::KeyUp(int keycode) {
    const int before = mouse->keyUps;
    {
        wxUIActionSimulator sim;
        sim.KeyUp(keycode);
    }
    EXPECT_TRUE(PumpUntil([&] { return mouse->keyUps > before; }, kInputWaitMs))
        << "key " << keycode << " never came up";
}

void ControlWindow::PressKeys(const std::string& chord) {
    // One press per key of the chord: "shift+Tab" has one '+', so 2 presses.
    const int presses = 1 + static_cast<int>(std::count(chord.begin(), chord.end(), '+'));
    const int before = mouse->keyDowns;
    // A failing xdotool is reported as a failure but does not stop here; the wait after it then
    // runs into the time limit.
    EXPECT_EQ(std::system(("xdotool key " + chord).c_str()), 0) << "xdotool failed on " << chord;
    EXPECT_TRUE(PumpUntil([&] { return mouse->keyDowns >= before + presses; }, kInputWaitMs))
        << chord << " never arrived";
}

void ControlWindow::Deliver() {
    // Handles only the events already queued in the program; input still in transit from the X
    // server is not waited for.
    wxTheApp->ProcessPendingEvents();
}

bool ControlWindow::Focus(wxWindow* control) {
    // Raising the frame first puts it in front, where it can take the focus.
    frame->Raise();
    control->SetFocus();
    return PumpUntil([control] { return control->HasFocus(); }, kInputWaitMs);
}
