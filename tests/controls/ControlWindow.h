#pragma once

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>

#include <vector>

// A shown frame with a panel that records the command events its controls
// send, and real pointer and key input through the toolkit's simulator.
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
    // Waits until the control has the keyboard focus.
    bool Focus(wxWindow* control);

    wxFrame* frame;
    wxPanel* panel;
    std::vector<Received> received;
    wxStopWatch clock;
};
