#include "ControlWindow.h"

#include <wx/uiaction.h>

#include "GuiTest.h"

ControlWindow::ControlWindow() {
    frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(40, 40), wxSize(420, 320));
    panel = new wxPanel(frame, wxID_ANY);
    panel->SetBackgroundColour(wxColour(230, 210, 190));
    frame->Show();
    frame->Raise();
    PumpUntil([this] { return frame->IsShownOnScreen(); }, 3000);
    PumpFor(100);
    clock.Start();
}

ControlWindow::~ControlWindow() {
    frame->Destroy();
    PumpFor(20);
}

void ControlWindow::Record(wxEventType type) {
    panel->Bind(wxEventTypeTag<wxCommandEvent>(type), [this, type](wxCommandEvent& event) {
        received.push_back({type, event.GetId(), event.GetInt(), clock.Time()});
        event.Skip();
    });
}

void ControlWindow::MoveTo(wxWindow* control, wxPoint at) {
    wxUIActionSimulator sim;
    sim.MouseMove(control->ClientToScreen(at));
    PumpFor(40);
}

void ControlWindow::Press(wxWindow* control, wxPoint at) {
    MoveTo(control, at);
    wxUIActionSimulator sim;
    sim.MouseDown();
    PumpFor(40);
}

void ControlWindow::Release(wxWindow* control, wxPoint at) {
    MoveTo(control, at);
    wxUIActionSimulator sim;
    sim.MouseUp();
    PumpFor(40);
}

void ControlWindow::Click(wxWindow* control, wxPoint at) {
    Press(control, at);
    wxUIActionSimulator sim;
    sim.MouseUp();
    PumpFor(40);
}

bool ControlWindow::Focus(wxWindow* control) {
    frame->Raise();
    control->SetFocus();
    return PumpUntil([control] { return control->HasFocus(); }, 2000);
}
