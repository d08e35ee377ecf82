#pragma once

#include <wx/string.h>

#include "TicList.h"

// The model of one axis of a plot pane: an int or a float range, its labels,
// ticks and markers.
struct AxisData {
    void Clear();  // empties all three lists

    int floatRange = 0;
    double minF = 0.0;
    double maxF = 0.0;
    int minI = 0;
    int maxI = 0;
    TicList labels;
    TicList ticks;
    TicList markers;
    bool logScale = false;
    wxString longestLabel;
    // Bumped by every change of the lists through the pane, so that what is
    // computed from them can be kept between repaints.
    int revision = 0;
};
