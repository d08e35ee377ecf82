#pragma once

#include <wx/dc.h>

#include <vector>

// Replaces a point list whose x never decreases by two points per run of
// equal x: the largest y and, when different, the smallest.
void Envelope(std::vector<wxPoint>& points);

// Draws k cosine-interpolated points per segment as one polyline, k x (n - 1)
// points for n points.
void DrawCosinePolyline(wxDC& dc, const std::vector<wxPoint>& points, int k);
