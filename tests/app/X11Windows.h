#pragma once

#include <string>
#include <vector>

// Whether a top-level window with this title is mapped.
bool X11WindowShown(const char* title);

// Waits until a top-level window with this title is mapped, for as long as
// the time-out; true once it is. Watches the server's map events instead of
// asking over and over, which would load the server the program needs.
bool X11WaitForWindow(const char* title, int timeoutMs);

// Whether the window carries an atom in its _NET_WM_STATE, such as
// "_NET_WM_STATE_MAXIMIZED_HORZ" (the state the program asked for).
bool X11WindowHasState(const char* title, const char* state);

// Sends the window WM_DELETE_WINDOW, as a close box does; false when no
// window has this title.
bool X11CloseWindow(const char* title);

// The client windows as the window manager stacks them, bottom first
// (_NET_CLIENT_LIST_STACKING); empty without a manager.
std::vector<unsigned long> X11StackingOrder();

// The window's name as the window server has it: _NET_WM_NAME, or WM_NAME
// when that is unset; empty when it has neither.
std::string X11WindowName(unsigned long window);

// Whether a tool tip of any program is shown (a mapped window of the type
// _NET_WM_WINDOW_TYPE_TOOLTIP).
bool X11ToolTipShown();

// Whether a window manager has announced itself on the root window.
bool X11WindowManagerRunning();

// Where the window's frame (its decorations included) stands on the screen;
// false when no window has this title.
bool X11FrameOrigin(const char* title, int& x, int& y);

// The frame's place and size, its decorations included, as the server has
// them now; false when no window has this title.
bool X11FrameRect(const char* title, int& x, int& y, int& width, int& height);

// The colours (0xRRGGBB) of an area of a mapped top-level window, row by
// row; empty when no such window is mapped or the area is not inside it.
std::vector<unsigned long> X11WindowPixels(const char* title, int x, int y, int width, int height);
