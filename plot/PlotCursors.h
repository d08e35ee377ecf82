#pragma once

#include <wx/cursor.h>

// The three mouse cursors of the drawing areas, made once and shared by all
// views; the toolkit's clean-up frees them.
class PlotCursors {
  public:
    static const wxCursor& Crosshair();
    static const wxCursor& Magnifier();
    static const wxCursor& Hand();
};
