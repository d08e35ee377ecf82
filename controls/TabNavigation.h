#pragma once

#include <wx/event.h>
#include <wx/window.h>

// Tab on a control that wants all keys: queues a navigation event at the
// parent, forward or (with Shift) backward, and lets the toolkit move the
// focus, which it does natively here and never from that event.
void NavigateOnTab(wxWindow* control, wxKeyEvent& event);
