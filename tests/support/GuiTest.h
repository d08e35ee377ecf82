#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include <functional>

// Runs the toolkit's event processing (pending events, timers, idle) until
// the condition holds or the time-out passes; returns the condition.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the event processing for a while, for effects that have no state to
// wait on.
void PumpFor(int milliseconds);

// The window's client area as it is on screen, after a repaint.
wxImage CaptureWindow(wxWindow* window);

// The window's pixels as they are now, without a repaint first.
wxImage GrabScreen(wxWindow* window);
