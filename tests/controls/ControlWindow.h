#pragma once

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>

#include <memory>
#include <string>
#include <vector>

// A shown frame with a panel that records the command events its controls
// send, and real pointer and key input through the toolkit's simulator.
// Each pointer step returns once the X server has taken it and the program
// has handled the mouse event it gave, however loaded the machine is.
class ControlWindow {
  public:
    struct Received {
        wxEventType type;
        int id;
        int integer;
        long ms;  // since the window was made
    };

    ControlWindow();
    ~ControlWindow();

    // Records every event of this type that reaches the panel.
    void Record(wxEventType type);

    // Pointer at a point of a control's client area.
    void MoveTo(wxWindow* control, wxPoint at);
    void Press(wxWindow* control, wxPoint at);
    void Release(wxWindow* control, wxPoint at);
    void Click(wxWindow* control, wxPoint at);
    // The left button down or up where the pointer is.
    void Down();
    void Up();
    // A key typed, pressed or let go, to the window with the focus; each
    // returns once the program has handled the key's last event.
    void Type(int keycode, int modifiers = wxMOD_NONE);
    void KeyDown(int keycode);
    void KeyUp(int keycode);
    // One key, or keys held together ("shift+Tab"), typed through xdotool
    // as a keyboard gives them; returns once the program has handled the
    // press of each. (A release can go elsewhere: to no window of the
    // program once the key closed a pop-up.)
    void PressKeys(const std::string& chord);
    // Handles the events the controls have queued so far.
    void Deliver();
    // Waits until the control has the keyboard focus.
    bool Focus(wxWindow* control);

    wxFrame* frame;
    wxPanel* panel;
    std::vector<Received> received;
    wxStopWatch clock;

  private:
    class MouseLog;
    void Button(bool down);
    std::unique_ptr<MouseLog> mouse;
};
