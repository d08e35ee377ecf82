#pragma once

#include <wx/defs.h>

// The placement of a top-level window as the settings store keeps it.
struct WindowPos {
    wxInt32 x = 0;
    wxInt32 y = 0;
    wxInt32 width = 0;
    wxInt32 height = 0;
    wxInt32 maximised = 0;
    bool active = false;
    bool shown = false;
};
