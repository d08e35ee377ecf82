#pragma once

// Whether a top-level window with this title is mapped.
bool X11WindowShown(const char* title);

// Sends the window WM_DELETE_WINDOW, as a close box does; false when no
// window has this title.
bool X11CloseWindow(const char* title);
