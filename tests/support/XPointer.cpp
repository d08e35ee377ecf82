#include "XPointer.h"

#include <wx/window.h>

#include <cstdlib>
#include <string>

#include "GuiTest.h"

namespace XPointer {

namespace {

bool RunNow(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The pending events of the program are handled before and after, so that
// the window's state is current when the pointer acts and when it is read.
bool Run(const std::string& arguments) {
    PumpFor(20);
    const bool ok = RunNow(arguments);
    PumpFor(60);
    return ok;
}

std::string MoveScreenTo(wxPoint at) {
    return "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y);
}

std::string Move(wxWindow* window, wxPoint at) {
    return MoveScreenTo(window->ClientToScreen(at));
}

}  // namespace

bool MoveTo(wxWindow* window, wxPoint at) {
    return Run(Move(window, at));
}

bool Press(wxWindow* window, wxPoint at) {
    return Run(Move(window, at)) && Run("mousedown 1");
}

bool Release(wxWindow* window, wxPoint at) {
    return Run(Move(window, at)) && Run("mouseup 1");
}

bool Click(wxWindow* window, wxPoint at) {
    return Press(window, at) && Run("mouseup 1");
}

bool Flick(wxWindow* window, wxPoint from, wxPoint to) {
    return Run(Move(window, from) + " mousedown 1 " + Move(window, to) + " mouseup 1");
}

bool Wheel(wxWindow* window, wxPoint at, bool up) {
    return Run(Move(window, at)) && Run(up ? "click 4" : "click 5");
}

}  // namespace XPointer

bool XPointer::ClickScreen(wxPoint at) {
    return RunNow(MoveScreenTo(at) + " click 1");
}

bool XPointer::MoveScreen(wxPoint at) {
    return RunNow(MoveScreenTo(at));
}
