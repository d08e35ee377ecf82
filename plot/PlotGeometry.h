#pragma once

#include <wx/dc.h>

#include <vector>

// Replaces a point list whose x never decreases by two points per run of
// equal x: the largest y and, when different, the smallest.
void Envelope(std::vector<wxPoint>& points);

// Draws k cosine-interpolated points per segment as one polyline, k x (n - 1)
// points for n points.
void DrawCosinePolyline(wxDC& dc, const std::vector<wxPoint>& points, int k);

// Draws separate lines, each from ends[i] to ends[i + 1] for even i, with the
// surface's pen: one stroke for all of them where the surface allows it.
void DrawSegments(wxDC& dc, const std::vector<wxPoint>& ends);
