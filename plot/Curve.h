#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// One curve of a plot pane. The value and position arrays belong to the
// curve's creator and must outlive it.
class Curve {
  public:
    virtual ~Curve() = default;

    // x units per point; 0 counts as 1.
    int Step() const { return xStep == 0 ? 1 : xStep; }

    bool visible = true;
    int count = 0;
    float* values = nullptr;
    int* xPositions = nullptr;
    wxColour colour;
    wxString name;
    int xStep = 1;
    wxRect legendRect;
    int group = -1;
};
