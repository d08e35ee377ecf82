#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>

class wxToolBar;
class wxWindow;

// This program's windows as GTK has them, for tests that click them with
// real pointer input or read what a window manager did with them.

// The X window of a top-level window; 0 before it exists on the server.
unsigned long X11WindowOf(wxWindow* window);

// The middle of a control in the client coordinates of its top-level window.
wxPoint CentreIn(wxWindow* control, wxWindow* top);
// The same for a tool of the tool bar; false when it has none of that id.
bool ToolCentreIn(wxToolBar* bar, int id, wxWindow* top, wxPoint& centre);

// The toolkit's message box on the screen, if any (0 when none is shown),
// its text, and the middle of its button for an answer (wxID_OK, wxID_YES,
// wxID_NO) on the screen.
unsigned long ShownMessageBox();
wxString ShownMessageText();
// Its title as the window server has it, once the server has done all that
// GTK asked of it.
std::string ShownMessageTitle();
wxPoint ShownMessageButton(int answer);
// Ends it as its close box would.
void CloseShownMessage();
