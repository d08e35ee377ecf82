#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// Real pointer input from outside the program: xdotool on the test's own X
// server, so that GTK delivers what a user's mouse gives (crossing events,
// implicit grabs, motion compressed into jumps). Each call returns false
// when xdotool failed. Points are in the window's client coordinates.
namespace XPointer {

// One jump to the point, with no motion in between, as a fast hand gives.
bool MoveTo(wxWindow* window, wxPoint at);
bool Press(wxWindow* window, wxPoint at);
bool Release(wxWindow* window, wxPoint at);
bool Click(wxWindow* window, wxPoint at);
// Press, move and release in one go, faster than the program answers the
// press: what a quick flick of the mouse gives.
bool Flick(wxWindow* window, wxPoint from, wxPoint to);
// A wheel notch up or down over the point.
bool Wheel(wxWindow* window, wxPoint at, bool up);
// A click at a point of the screen, without handling this program's events
// before or after: for steps that run inside a modal run, and for windows
// of other programs.
bool ClickScreen(wxPoint at);
// The same for a move to a point of the screen.
bool MoveScreen(wxPoint at);

}  // namespace XPointer
