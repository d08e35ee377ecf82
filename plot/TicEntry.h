#pragma once

#include <wx/string.h>

class Curve;

// One tick, label or marker of an axis. Int axes read pos, float axes value.
struct TicEntry {
    int pos = 0;
    double value = 0.0;
    wxString label;
    Curve* curve = nullptr;  // a marker's curve: its colour and visibility
};
