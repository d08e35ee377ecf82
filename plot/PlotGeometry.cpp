/*
 * Helpers for drawing plot curves with wxWidgets. One function reduces an x-sorted point list to
 * the extremes of each column. One draws a polyline whose y follows half a cosine between the
 * given points. One strokes separate segments from pairs of ends. The three functions share no
 * state and can be called in any order.
 */
#include "PlotGeometry.h"

#include <wx/graphics.h>

#include <algorithm>
#include <cmath>

void Envelope(std::vector<wxPoint>& points) {
    std::vector<wxPoint> result;
    std::size_t i = 0;
    while (i < points.size()) {
        int x = points[i].x;
        int low = points[i].y;
        int high = points[i].y;
        // Each run of equal x is contiguous because x never decreases, so one pass finds it. For
        // example, (3,5),(3,1),(3,9) become (3,9),(3,1): high comes first, then low.
        for (; i < points.size() && points[i].x == x; ++i) {
            low = std::min(low, points[i].y);
            high = std::max(high, points[i].y);
        }
        result.emplace_back(x, high);
        if (low != high) {
            result.emplace_back(x, low);
        }
    }
    points.swap(result);
}

void DrawCosinePolyline(wxDC& dc, const std::vector<wxPoint>& points, int k) {
    if (points.size() < 2 || k < 1) {
        return;
    }
    std::vector<wxPoint> line;
    line.reserve((points.size() - 1) * k);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const wxPoint& p = points[i];
        const wxPoint& q = points[i + 1];
        for (int j = 0; j < k; ++j) {
            double t = static_cast<double>(j) / k;
            // x moves linearly while e eases from 0 toward 1, so each segment leaves p and nears q
            // with a flat slope. For k = 4, t steps through 0, 0.25, 0.5 and 0.75.
            double e = (1 - std::cos(t * M_PI)) / 2;
            line.emplace_back(static_cast<int>(p.x + t * (q.x - p.x)),
                              static_cast<int>(p.y + e * (q.y - p.y)));
        }
    }
    if (line.size() >= 2) {
        dc.DrawLines(static_cast<int>(line.size()), line.data());
    }
}

void DrawSegments(wxDC& dc, const std::vector<wxPoint>& ends) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // With fewer than two ends, or without a graphics context, each pair is drawn on its own. The
    // condition i + 1 < size drops an odd trailing end in both branches.
    if (ends.size() < 2 || !gc) {
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
            dc.DrawLine(ends[i], ends[i + 1]);
        }
        return;
    }
    wxGraphicsPath path = gc->CreatePath();
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        path.MoveToPoint(ends[i].x, ends[i].y);
        path.AddLineToPoint(ends[i + 1].x, ends[i + 1].y);
    }
    // The path takes the pen that is current on the dc, so callers must set their pen on the dc
    // before calling.
    gc->SetPen(dc.GetPen());
    gc->StrokePath(path);
}
