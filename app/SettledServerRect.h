#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Where the window server has a top-level window now: its frame with the
// window manager's decorations, as the server has them rather than as the
// toolkit guesses them. False while the server has not shown the window
// or the toolkit has not taken in the size the server last gave it: an
// answer is on its way.
bool SettledServerRect(wxTopLevelWindow* window, wxRect& rect);
