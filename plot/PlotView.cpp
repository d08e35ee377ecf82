/*
 * Draws a plot's scrolled data pane and turns mouse input into zoom, range selection and panning,
 * reading and writing plot state held by its owner. A paint fills the background and shades the
 * selected x range. It then draws the grid, the curves, and the level line and markers, and
 * finally re-inverts the cursor line whose axis value the owner keeps in cursorDrawn. A left drag
 * draws a dotted band through an overlay; on release the band either zooms the view or becomes the
 * owner's range. A right drag pans, and the wheel and the middle button zoom. Size and scroll
 * changes and range selections are queued to the owner's parent as events.
 */
#include "PlotView.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cmath>

#include "AxisThinning.h"
#include "AxisX.h"
#include "AxisY.h"
#include "ColumnReducer.h"
#include "PixelMath.h"
#include "PlotCursors.h"
#include "PlotFrame.h"
#include "PlotGeometry.h"

// The scrolled event carries, in its int, the scroll offset past the left margin. The range event
// is posted after a range band has been converted into the owner's rangeStart and rangeEnd.
wxDEFINE_EVENT(wxEVT_PLOT_SCROLLED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PLOT_RANGE_SELECTED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(PlotView, scrlBase);

namespace {
// A two-line text at creation lets the native tool-tip show several lines.
const char* const kInitialTip = "Dummy text\n to force line break in tooltip";
// Pixels the view moves horizontally on each auto-scroll timer tick.
const int kAutoScrollStep = 10;

// One side of the zoom band from the pressed and the current position: kept
// inside the window and, while the margin is in view, out of the margin.
void FitBand(int pos, int dragPos, int extent, int scroll, int margin, int& start, int& length) {
    // The sign of d decides which end is the start. Pressed at 50 and now at 20: start 20, length
    // 31, covering both ends inclusively.
    int d = pos - dragPos;
    start = d <= 0 ? pos : dragPos;
    length = std::abs(d) + 1;
    if (start + length - 1 > extent) {
        length = extent - start;
    }
    // Dragged out past the left edge: the band then runs from column 0 to the pressed column.
    if (start < 0) {
        start = 0;
        length = dragPos + 1;
    }
    // With margin 40, start 10 and length 60, the far end 69 stays put: length becomes 30 and
    // start becomes 40.
    if (scroll < margin && start < margin) {
        // The band keeps its far end, also when pressed inside the margin.
        length = start + length - margin;
        start = margin;
    }
}

}  // namespace

// Only sets the defaults; Create must follow before the pane can be used.
PlotView::PlotView() {
    Init();
}

PlotView::PlotView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style) {
    Init();
    Create(parent, id, pos, size, style);
}

void PlotView::Init() {
    owner = nullptr;
    pressX = pressY = 0;
    // A dragX of -1 means no button drag is in progress; OnMotion and OnLeftUp test for it.
    dragX = dragY = -1;
    dragMode = kNoDrag;
    band = wxRect();
    autoScroll = 0;
    penWidth = 1;
    bandDrawn = false;
    // The tip is handed to the window in Create, or deleted there if creation fails.
    tip = new wxToolTip(kInitialTip);
}

bool PlotView::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style) {
    bool created = scrlBase::Create(parent, id, pos, size, style);
    // The timer is bound even when creation fails, so timer events carry kTimerId to this window.
    timer.SetOwner(this, kTimerId);
    if (created) {
        SetToolTip(tip);
    } else {
        delete tip;
        tip = nullptr;
    }
    // Enabling tool tips and setting their delay are global to the application, not per window.
    // Once the two-line tip has been set, its text is cleared until the mouse hovers over data.
    wxToolTip::Enable(true);
    SetTip(wxString());
    wxToolTip::SetDelay(1);
    return created;
}

wxSize PlotView::DoGetBestSize() const {
    // Reports the current size as the best size, so a sizer's request never differs from the size
    // the pane already has.
    return GetSize();
}

void PlotView::SetTip(const wxString& text) {
    if (tip) {
        tip->SetTip(text);
    }
}

// ---------------------------------------------------------------- events out

void PlotView::PostToParent(wxEventType type) {
    if (!owner || !owner->GetParent()) {
        return;
    }
    wxCommandEvent event(type, owner->GetId());
    event.SetEventObject(owner);
    if (type == wxEVT_PLOT_SCROLLED) {
        // The offset is measured from the plot area's left edge, and 0 while the margin is in
        // view. With leftMargin 40, scrollX 25 gives 0 and scrollX 100 gives 60.
        event.SetInt(std::max(0, scrollX - owner->leftMargin));
    }
    // QueueEvent takes ownership of the heap copy and delivers it later, so the parent's handler
    // runs after the current scroll or resize has finished.
    owner->GetParent()->GetEventHandler()->QueueEvent(event.Clone());
}

void PlotView::PostScrolled() {
    // Scroll reports are suppressed while the owner holds no data.
    if (owner && owner->dataLength != 0) {
        PostToParent(wxEVT_PLOT_SCROLLED);
    }
}

void PlotView::UpdateVirtualSize(int w, int h, bool refresh) {
    // Each virtual size change and each scroll goes through these overrides, so the parent always
    // hears of the new position.
    scrlBase::UpdateVirtualSize(w, h, refresh);
    PostScrolled();
}

void PlotView::Scroll(int x, int y, bool refresh) {
    scrlBase::Scroll(x, y, refresh);
    PostScrolled();
}

void PlotView::OnZoomChanged() {
    // The visible range changes with the zoom, also where nothing scrolls.
    PostScrolled();
}

// ------------------------------------------------------------------ paint

void PlotView::OnPaint(wxPaintEvent&) {
    // The paint DC is created before the owner test, because a paint handler has to create one
    // even when it draws nothing.
    wxAutoBufferedPaintDC dc(this);
    if (!owner) {
        return;
    }
    DrawPlot(dc);
    // The cursor line is not part of the picture; it is put back inverted so
    // that the next move erases exactly what is on the screen.
    if (owner->cursorDrawn != -1) {
        bool valid;
        int c = owner->ValueToX(0, owner->cursorDrawn, valid);
        if (valid) {
            // The line starts at the visible top once the view has scrolled past the top margin,
            // and at the plot area's top otherwise, so it never crosses the header margin.
            int top = scrollY > owner->topMargin ? scrollY : owner->plotRect.y;
            DrawInvertedLine(dc, c, top, top + GetClientSize().y + 1);
        }
    }
}

void PlotView::DrawPlot(wxDC& dc) {
    if (!owner) {
        return;
    }
    // PrepareDC shifts the origin by the scroll position, so all drawing below uses virtual
    // coordinates and scrollX, scrollY is the visible top left.
    PrepareDC(dc);
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        // Antialiasing is turned off so that one-pixel lines fall on whole pixels.
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    wxSize virt = GetVirtualSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(scrollX, scrollY, virt.x, virt.y);
    // Equal rangeStart and rangeEnd, as OnLeftUp sets them to clear a selection, draw no shading.
    if (owner->rangeEnd > owner->rangeStart) {
        // A range left from a longer x range ends at the axis' end.
        const AxisData& x = owner->xModel;
        auto clamped = [&x](int v) { return std::max(x.minI, std::min(v, x.maxI)); };
        bool valid;
        int from = owner->ValueToX(0, clamped(owner->rangeStart), valid);
        int to = owner->ValueToX(0, clamped(owner->rangeEnd), valid);
        dc.SetBrush(wxBrush(owner->rangeColour));
        dc.DrawRectangle(from, scrollY, to - from, virt.y);
    }
    dc.SetFont(owner->font);
    // A plot area one pixel wide or high leaves no room for the grid or the curves; the background
    // and range are already painted.
    if (owner->plotRect.width <= 1 || owner->plotRect.height <= 1) {
        return;
    }
    DrawGrid(dc);
    if (owner->hasXPositions) {
        DrawCurvesXY(dc);
    } else {
        DrawCurves(dc);
    }
    DrawLevelAndMarkers(dc);
}

void PlotView::DrawGrid(wxDC& dc) {
    if (owner->yModel.floatRange) {
        DrawYGrid(dc);
    }
    if (!owner->xModel.floatRange) {
        DrawXGrid(dc);
    }
}

void PlotView::DrawYGrid(wxDC& dc) {
    const AxisData& y = owner->yModel;
    // Tick entries are preferred, and labels are used when there are no ticks.
    const TicList& list = y.ticks.IsEmpty() ? y.labels : y.ticks;
    wxCoord w, h, descent;
    // The height of a sample label plus its descent is passed as the line spacing, so YEvery can
    // thin the lines to the available height.
    dc.GetTextExtent("123", &w, &h, &descent);
    int every = AxisThinning::YEvery(owner->plotRect.height, h + descent + 1,
                                     static_cast<int>(list.GetCount()));
    wxPen gridPen(owner->gridColour, 1, wxPENSTYLE_SOLID);
    wxPen refPen(owner->refColour, 1, wxPENSTYLE_SOLID);
    int right = scrollX + GetVirtualSize().x - 1;
    int bottom = scrollY + GetClientSize().y;
    AxisThinning::ForEachY(list, y, every, [&](const TicEntry* entry) {
        bool valid;
        int r = owner->ValueToY(1, entry->value, valid);
        // Rows at or below the visible bottom are skipped.
        if (r < bottom) {
            // The reference value is matched by exact equality.
            bool ref = owner->refShown && entry->value == owner->refValue;
            dc.SetPen(ref ? refPen : gridPen);
            dc.DrawLine(scrollX, r, right, r);
        }
    });
}

void PlotView::DrawXLine(wxDC& dc, int c) {
    dc.DrawLine(c, scrollY, c, scrollY + GetVirtualSize().y);
}

void PlotView::DrawXGrid(wxDC& dc) {
    const AxisData& x = owner->xModel;
    dc.SetPen(wxPen(owner->gridColour, 1, wxPENSTYLE_SOLID));
    int cw = GetClientSize().x;
    // Strict bounds: unlike the list branch, this branch never draws on the first or last visible
    // column.
    auto visible = [&](int c) { return scrollX < c && c < scrollX + cw - 1; };
    // The range is computed in long long, so maxI - minI cannot overflow even for extreme axis
    // bounds.
    long long range = static_cast<long long>(x.maxI) - x.minI;
    bool valid;
    if (owner->xLabelsByFormat) {
        // A step of 0 would never end.
        int step = std::max(1, owner->xLabelStep);
        wxString text;
        // The loop runs until one step past maxI. With minI 0, maxI 10 and step 4, v takes 0, 4, 8
        // and 12, and stops at 16. A line appears only where FormatXLabel yields a label.
        for (long long v = x.minI; v - x.minI < range + step; v += step) {
            int c = owner->ValueToX(0, static_cast<int>(v), valid);
            if (valid && visible(c) && owner->FormatXLabel(static_cast<int>(v), text)) {
                DrawXLine(dc, c);
            }
        }
    } else if (owner->xAutoStep) {
        wxString text;
        owner->FormatXLabel(x.maxI, text);
        int tw = dc.GetTextExtent(text).x;
        // u is the pixel width of five axis units, taken from the columns of minI and minI + 1.
        int u = 5 * (owner->ValueToX(0, x.minI + 1, valid) - owner->ValueToX(0, x.minI, valid));
        int step = AxisThinning::AutoStep(static_cast<int>(range), tw, owner->plotRect.width);
        int every = AxisThinning::AutoEvery(tw, u);
        int k = 0;
        for (long long offset = 0; offset < range; offset += step) {
            int c = owner->ValueToX(0, static_cast<int>(x.minI + offset), valid);
            // k counts steps, and a line is drawn only on every every-th step, when k is 0.
            if (valid && visible(c) && k == 0) {
                DrawXLine(dc, c);
            }
            if (++k == every) {
                k = 0;
            }
        }
    } else {
        // Lines from the lists stand also on the first and last visible column.
        std::vector<wxPoint> ends;
        int bottom = scrollY + GetVirtualSize().y;
        for (int c : ListGridColumns()) {
            if (scrollX <= c && c < scrollX + cw) {
                // The ends are gathered in pairs so that DrawSegments can stroke all the lines at
                // once.
                ends.emplace_back(c, scrollY);
                ends.emplace_back(c, bottom);
            }
        }
        DrawSegments(dc, ends);
    }
}

namespace {

// Equal neighbouring positions still count as ascending; an empty or single-entry list is
// ascending.
bool Ascending(const TicList& list) {
    for (std::size_t i = 1; i < list.GetCount(); ++i) {
        if (list[i]->pos < list[i - 1]->pos) {
            return false;
        }
    }
    return true;
}

// The first index in [low, high) whose position passes the test, for a test
// that once passed stays passed.
template <typename Test>
std::size_t FirstPassing(const TicList& list, std::size_t low, std::size_t high, Test test) {
    // Plain bisection, which is only correct when the test changes from false to true at most once
    // over the range.
    while (low < high) {
        std::size_t mid = low + (high - low) / 2;
        if (test(list[mid]->pos)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

}  // namespace

void PlotView::AscendingGridColumns(const TicList& list) {
    // The same lines as walking every entry: columns grow with the positions,
    // so after each line the next is the first entry far enough right, and
    // entries outside the x range draw none. A long file has tens of
    // thousands of entries and a few dozen lines.
    const AxisData& x = owner->xModel;
    std::size_t n = list.GetCount();
    // i is the first entry at or after minI, and end is the first entry past maxI.
    std::size_t i = FirstPassing(list, 0, n, [&x](int pos) { return pos >= x.minI; });
    std::size_t end = FirstPassing(list, i, n, [&x](int pos) { return pos > x.maxI; });
    bool valid;
    while (i < end) {
        int c = owner->ValueToX(0, list[i]->pos, valid);
        gridColumns.push_back(c);
        // This relies on columns growing with position. The search is limited to entries before
        // end and skips every entry closer than minXLabelDistance to the line just placed.
        i = FirstPassing(list, i + 1, end, [&](int pos) {
            return owner->ValueToX(0, pos, valid) - c >= owner->minXLabelDistance;
        });
    }
}

const std::vector<int>& PlotView::ListGridColumns() {
    // The lines do not depend on the scroll position: panning and the
    // playback reuse them.
    const AxisData& x = owner->xModel;
    const TicList& list = x.ticks.IsEmpty() ? x.labels : x.ticks;
    // The key holds everything the columns depend on except the scroll position. It includes the
    // list's address and count, so a replaced or resized list forces a rebuild.
    ListGridKey key{&list,  x.revision, list.GetCount(), owner->plotRect,
                    x.minI, x.maxI,     x.logScale,      owner->minXLabelDistance};
    if (key == gridKey) {
        // The returned reference stays valid until the next rebuild clears the vector.
        return gridColumns;
    }
    gridKey = key;
    gridColumns.clear();
    if (Ascending(list)) {
        AscendingGridColumns(list);
        return gridColumns;
    }
    // Unsorted lists are walked in full. An entry is skipped when it lies within minXLabelDistance
    // of the last kept column. After an invalid entry, last is -1, so the next entry is not
    // compared.
    int last = -1;
    for (const TicEntry* entry : list) {
        bool valid;
        int c = owner->ValueToX(0, entry->pos, valid);
        if (last != -1 && std::abs(c - last) < owner->minXLabelDistance) {
            continue;
        }
        if (valid) {
            gridColumns.push_back(c);
        }
        last = valid ? c : -1;
    }
    return gridColumns;
}

void PlotView::DrawLevelAndMarkers(wxDC& dc) {
    wxSize virt = GetVirtualSize();
    bool valid;
    if (owner->levelShown) {
        int r = owner->ValueToY(1, owner->levelValue, valid);
        dc.SetPen(wxPen(owner->levelColour, 1, static_cast<wxPenStyle>(owner->levelStyle)));
        dc.DrawLine(scrollX, r, scrollX + virt.x - 1, r);
    }
    for (const TicEntry* marker : owner->xModel.markers) {
        int c = owner->ValueToX(0, marker->pos, valid);
        // Markers tied to a hidden curve are skipped, and markers without a curve take the grid
        // colour.
        if (!valid || (marker->curve && !marker->curve->visible)) {
            continue;
        }
        wxColour colour = marker->curve ? marker->curve->colour : owner->gridColour;
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
        DrawXLine(dc, c);
    }
}

// ----------------------------------------------------------------- curves

float PlotView::CurveValue(float v, bool clamp) const {
    if (owner->linearToDb) {
        // Converts amplitude to decibels: 0.1 gives -20. A value of 0 gives minus infinity.
        v = 20.0f * std::log10(std::fabs(v));
    }
    if (clamp) {
        // Minus infinity (silence) ends at the bottom of the range.
        v = std::min(std::max(v, static_cast<float>(owner->yModel.minF)),
                     static_cast<float>(owner->yModel.maxF));
    }
    return v;
}

int PlotView::FirstIndexAtOrAfter(const Curve& curve, int column, int from) const {
    // Columns grow with the index, so a binary search finds the first point
    // at or right of a column; points beyond the x range count as right of it.
    int low = from;
    int high = curve.count;
    while (low < high) {
        int mid = low + (high - low) / 2;
        // The x value of an index is index times Step(), computed in long long so that it cannot
        // overflow int before it is compared with maxI.
        long long value = static_cast<long long>(mid) * curve.Step();
        bool valid = false;
        int c =
            value <= owner->xModel.maxI ? owner->ValueToX(0, static_cast<int>(value), valid) : 0;
        // A point within maxI whose column is invalid counts as left of the column.
        bool right = value > owner->xModel.maxI || (valid && c >= column);
        if (right) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

int PlotView::CurveRow(const Curve& curve, int index) const {
    bool valid;
    return owner->ValueToY(1, CurveValue(curve.values[index], true), valid);
}

int PlotView::CurveColumn(const Curve& curve, int index, bool& valid) const {
    // Returns -1 with valid false beyond maxI, so the value is only cast to int when it is in
    // range.
    long long value = static_cast<long long>(index) * curve.Step();
    if (value > owner->xModel.maxI) {
        valid = false;
        return -1;
    }
    return owner->ValueToX(0, static_cast<int>(value), valid);
}

void PlotView::CollectPoints(const Curve& curve, int first, int end,
                             std::vector<wxPoint>& points) const {
    for (int i = first; i < end; ++i) {
        bool valid;
        int x = CurveColumn(curve, i, valid);
        // NaN values are dropped, so the line joins its neighbours straight across the gap.
        if (valid && !std::isnan(CurveValue(curve.values[i], true))) {
            points.emplace_back(x, CurveRow(curve, i));
        }
    }
}

void PlotView::CollectColumns(const Curve& curve, int first, int end, std::vector<wxPoint>& points,
                              std::vector<wxPoint>& spans) const {
    // Per column only the first, lowest, highest and last value reach the
    // clamping and the pixel conversion, which keep the order of values. The
    // line runs through the first and last point of each column; the column's
    // whole extent is a vertical span of its own, so no pixel is stroked
    // three times.
    ColumnReducer reducer(points);
    int i = first;
    while (i < end) {
        bool valid;
        int x = CurveColumn(curve, i, valid);
        if (!valid) {
            if (static_cast<long long>(i) * curve.Step() > owner->xModel.maxI) {
                break;  // beyond the x range, and so is every later point
            }
            ++i;  // before the range
            continue;
        }
        // next is the first index in a later column. It is at least i + 1, so the loop always
        // advances, and at most end.
        int next = std::max(i + 1, std::min(end, FirstIndexAtOrAfter(curve, x + 1, i)));
        int firstIndex = -1, lastIndex = -1, lowIndex = -1, highIndex = -1;
        float low = 0, high = 0;
        for (int k = i; k < next; ++k) {
            // Without dB conversion, the raw values are compared directly. With it, values are
            // compared in dB but left unclamped.
            float v = owner->linearToDb ? CurveValue(curve.values[k], false) : curve.values[k];
            if (v != v) {
                continue;  // NaN
            }
            if (firstIndex == -1) {
                firstIndex = lowIndex = highIndex = k;
                low = high = v;
            } else if (v < low) {
                low = v;
                lowIndex = k;
            } else if (v > high) {
                high = v;
                highIndex = k;
            }
            lastIndex = k;
        }
        if (firstIndex != -1) {
            reducer.Add(x, CurveRow(curve, firstIndex));
            reducer.Add(x, CurveRow(curve, lastIndex));
            // Pairs of ends: the highest value is the top row.
            spans.emplace_back(x, CurveRow(curve, highIndex));
            spans.emplace_back(x, CurveRow(curve, lowIndex));
        }
        i = next;
    }
    reducer.Finish();
}

void PlotView::DrawCurves(wxDC& dc) {
    int cw = GetClientSize().x;
    int rightEdge = scrollX + cw - 1;
    // Marks appear only with more than 7 virtual pixels per data point. For example, 800 pixels
    // for 100 points gives 8.
    bool marks =
        owner->pointMarks && owner->dataLength > 0 && GetVirtualSize().x / owner->dataLength > 7;
    std::vector<wxPoint> points;
    std::vector<wxPoint> spans;
    for (const Curve* curve : owner->curves) {
        if (!curve->visible || !curve->values || curve->count <= 0) {
            continue;
        }
        // Each curve is read within its own length, from one point before the
        // first visible column to the first point beyond the last one.
        int first = std::max(0, FirstIndexAtOrAfter(*curve, scrollX, 0) - 1);
        int end = std::min(curve->count, FirstIndexAtOrAfter(*curve, rightEdge + 1, first) + 1);
        // With more points than client columns, values are reduced per column, and neither the
        // spline nor the marks are drawn.
        bool dense = end - first > cw;
        points.clear();
        spans.clear();
        if (dense) {
            CollectColumns(*curve, first, end, points, spans);
        } else {
            CollectPoints(*curve, first, end, points);
        }
        if (marks && !dense) {
            dc.SetPen(wxPen(owner->markColour, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(owner->markColour));
            for (const wxPoint& p : points) {
                dc.DrawRectangle(p.x - 1, p.y - 1, 3, 3);
            }
        }
        SetCurvePen(dc, *curve);
        DrawCurveLine(dc, points, owner->smooth && !dense);
        // The spans are stroked with the curve's pen, after the line.
        DrawSegments(dc, spans);
    }
}

void PlotView::DrawCurvesXY(wxDC& dc) {
    int cw = GetClientSize().x;
    std::vector<wxPoint> all;
    std::vector<wxPoint> points;
    for (const Curve* curve : owner->curves) {
        if (!curve->visible || !curve->values || !curve->xPositions || curve->count <= 0) {
            continue;
        }
        all.clear();
        for (int i = 0; i < curve->count; ++i) {
            float v = curve->values[i];
            if (std::isnan(v)) {
                continue;
            }
            // Points outside the x range are dropped before conversion, so only in-range values
            // are cast to int.
            long long value = static_cast<long long>(curve->xPositions[i]) * curve->Step();
            if (value < owner->xModel.minI || value > owner->xModel.maxI) {
                continue;
            }
            bool valid;
            int x = owner->ValueToX(0, static_cast<int>(value), valid);
            all.emplace_back(x, owner->ValueToY(1, CurveValue(v, false), valid));
        }
        // From the last point at or left of the view to the first at or right of it.
        std::size_t first = 0;
        // Both walks assume the collected points come in ascending x. first stops at the last
        // point at or left of scrollX.
        while (first + 1 < all.size() && all[first + 1].x <= scrollX) {
            ++first;
        }
        std::size_t end = first;
        while (end < all.size() && all[end].x < scrollX + cw) {
            ++end;
        }
        // One point past the right edge is included, so the line runs out of the view instead of
        // ending inside it.
        end = std::min(all.size(), end + 1);
        bool dense = end - first > static_cast<std::size_t>(cw);
        points.clear();
        ColumnReducer reducer(points);
        for (std::size_t i = first; i < end; ++i) {
            if (dense) {
                reducer.Add(all[i].x, all[i].y);
            } else {
                points.push_back(all[i]);
            }
        }
        reducer.Finish();
        SetCurvePen(dc, *curve);
        if (owner->smooth && !dense) {
            // Four cosine steps per segment; dense curves fall through to straight lines.
            DrawCosinePolyline(dc, points, 4);
        } else {
            DrawCurveLine(dc, points, false);
        }
    }
}

void PlotView::SetCurvePen(wxDC& dc, const Curve& curve) {
    // Round joins and caps cost the stroker more than the rest of the paint.
    wxPen pen(curve.colour, penWidth, wxPENSTYLE_SOLID);
    pen.SetJoin(wxJOIN_BEVEL);
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
}

void PlotView::DrawCurveLine(wxDC& dc, std::vector<wxPoint>& points, bool spline) {
    int n = static_cast<int>(points.size());
    // A spline needs three points and otherwise falls back to straight lines; a single point draws
    // nothing.
    if (spline && n >= 3) {
        dc.DrawSpline(n, points.data());
    } else if (n >= 2) {
        dc.DrawLines(n, points.data());
    }
}

// ----------------------------------------------------------------- cursor

void PlotView::DrawInvertedLine(wxDC& dc, int c, int top, int bottom) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Without a graphics context no cursor line is drawn, and cursorDrawn is still updated by the
    // callers.
    if (!gc) {
        return;
    }
    // The difference with white inverts; a second pass restores the pixels.
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    wxCompositionMode old = gc->GetCompositionMode();
    // Difference with white inverts each pixel, so drawing the same line twice restores it
    // exactly.
    gc->SetCompositionMode(wxCOMPOSITION_DIFF);
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(c, top, c, bottom);
    // The previous mode is restored so that later drawing on the same context is not inverted.
    gc->SetCompositionMode(old);
}

void PlotView::DrawCursor(int x) {
    if (!owner) {
        return;
    }
    bool valid;
    int c = owner->ValueToX(0, x, valid);
    if (!valid) {
        return;
    }
    if (!IsShownOnScreen()) {
        // Nothing to invert on a hidden view; the paint puts the line up.
        owner->cursorDrawn = x;
        return;
    }
    wxClientDC dc(this);
    PrepareDC(dc);
    int top = scrollY > owner->topMargin ? scrollY : owner->plotRect.y;
    int bottom = top + GetClientSize().y + 1;
    // The old line is erased by inverting it again before the new one is drawn. cursorDrawn holds
    // an axis value, with -1 meaning that no line is on the screen.
    if (owner->cursorDrawn != -1) {
        bool oldValid;
        int old = owner->ValueToX(0, owner->cursorDrawn, oldValid);
        if (oldValid) {
            DrawInvertedLine(dc, old, top, bottom);
        }
    }
    DrawInvertedLine(dc, c, top, bottom);
    owner->cursorDrawn = x;
}

// ------------------------------------------------------------------- band

void PlotView::DrawBand(wxDC& dc) {
    wxDCOverlay overlayDc(overlay, &dc);
    // Clearing the overlay restores what lay under the previous band, so only the current band is
    // visible.
    overlayDc.Clear();
    // The band is black on light backgrounds and white on dark ones, judged by the green channel
    // alone.
    wxColour colour = GetBackgroundColour().Green() >= 128 ? *wxBLACK : *wxWHITE;
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(band);
    bandDrawn = true;
}

void PlotView::EraseBand() {
    if (bandDrawn) {
        wxClientDC dc(this);
        wxDCOverlay overlayDc(overlay, &dc);
        overlayDc.Clear();
    }
    // Resetting the overlay makes the next band save a fresh background.
    overlay.Reset();
    bandDrawn = false;
}

void PlotView::ClearBand() {
    band.width = 0;
    // Without y zoom, the band keeps the full client height that OnSize gives it.
    if (owner && owner->yDragZoom) {
        band.height = 0;
    }
    Refresh();
}

// ------------------------------------------------------------------ mouse

bool PlotView::Zoomable() const {
    // Both zooming and range selection on release require at least one axis below its maximum
    // zoom.
    return zoomX < maxZoomX || zoomY < maxZoomY;
}

bool PlotView::BeginPress() {
    SetTip(wxString());
    if (!owner) {
        return false;
    }
    // Refreshes the header, then refuses the press when the owner has no data, so no drag starts.
    owner->RefreshHeader(true);
    return owner->dataLength != 0;
}

void PlotView::OnLeftDown(wxMouseEvent& event) {
    if (!BeginPress()) {
        return;
    }
    // Left drags keep the pressed mouse position in both pairs; FitBand measures the band from
    // dragX and dragY.
    dragX = pressX = event.GetX();
    dragY = pressY = event.GetY();
    dragMode = kBandDrag;
    if (!HasCapture()) {
        CaptureMouse();
    }
    // A range band appears at once at the pressed column, one pixel wide, or zero wide while y
    // zoom is active.
    if (event.ShiftDown() || owner->rangeMode) {
        SetCursor(wxNullCursor);
        band.x = event.GetX();
        band.width = owner->yDragZoom ? 0 : 1;
        wxClientDC dc(this);
        DrawBand(dc);
    } else {
        // A range selection leaves its band behind; a zoom band starts anew.
        band.width = 0;
        if (owner->yDragZoom) {
            band.height = 0;
        }
        SetCursor(PlotCursors::Magnifier());
    }
}

void PlotView::UpdateBandX(int x) {
    FitBand(x, dragX, GetClientSize().x, scrollX, owner->leftMargin, band.x, band.width);
}

void PlotView::UpdateBandY(int y) {
    int ch = GetClientSize().y;
    FitBand(y, dragY, ch, scrollY, owner->topMargin, band.y, band.height);
    // When scrolled to the bottom, the band's lower edge stays above ch - topMargin. With ch 300,
    // topMargin 20 and band.y 100, the height is capped at 179.
    if (scrollY + ch == GetVirtualSize().y && band.y + band.height >= ch - owner->topMargin) {
        band.height = ch - owner->topMargin - band.y - 1;
    }
}

void PlotView::OnMotion(wxMouseEvent& event) {
    if (!owner) {
        return;
    }
    wxPoint virt(scrollX + event.GetX(), scrollY + event.GetY());
    // Without a drag, the crosshair and tool tip appear only inside the plot area, which is tested
    // in virtual coordinates. The tip's x is measured from the left margin.
    if (dragX == -1) {
        if (owner->hoverTips && owner->plotRect.Contains(virt)) {
            SetCursor(PlotCursors::Crosshair());
            SetTip(owner->GetToolTipText(virt.x - owner->leftMargin, virt.y));
        } else {
            SetCursor(wxNullCursor);
            SetTip(wxString());
        }
        return;
    }
    if (dragMode == kBandDrag) {
        UpdateBandX(event.GetX());
        if (owner->yDragZoom) {
            UpdateBandY(event.GetY());
        }
        wxClientDC dc(this);
        DrawBand(dc);
        SetTip(owner->GetToolTipText(virt.x - owner->leftMargin, virt.y));
    } else if (dragMode == kPanDrag) {
        SetCursor(PlotCursors::Hand());
        // The new scroll position is the position at press plus the mouse's travel, reversed.
        // Moving the mouse 30 pixels right scrolls the view 30 pixels left. Shift keeps y and
        // Control keeps x.
        int x = pressX + dragX - event.GetX();
        int y = pressY + dragY - event.GetY();
        if (event.ShiftDown()) {
            owner->ScrollTo(x, scrollY, true);
        } else if (event.ControlDown()) {
            owner->ScrollTo(scrollX, y, true);
        } else {
            owner->ScrollTo(x, y, true);
        }
        owner->UpdateScrollbars();
    }
}

void PlotView::SelectRange() {
    EraseBand();
    const AxisData& x = owner->xModel;
    double range = static_cast<double>(x.maxI) - x.minI;
    double width = owner->plotRect.width;
    // Converts a pixel offset from the plot area's left into axis units: round(range * p / width).
    // With range 1000, width 500 and p 100, this gives 200.
    auto unitsAt = [&](int p) {
        if (p == 0 || width <= 0) {
            return 0;
        }
        return PixelMath::Round(range / (width / p));
    };
    int start = x.minI + unitsAt(scrollX + band.x - owner->leftMargin);
    // The end uses the band's last pixel, and both ends are clamped into the axis range.
    int end = x.minI + unitsAt(band.x + band.width + scrollX - owner->leftMargin - 1);
    owner->rangeStart = std::clamp(start, x.minI, x.maxI);
    owner->rangeEnd = std::clamp(end, x.minI, x.maxI);
    owner->Refresh();
    PostToParent(wxEVT_PLOT_RANGE_SELECTED);
}

void PlotView::ZoomToBand() {
    wxSize client = GetClientSize();
    // The band is moved below the top margin while that margin is in view, keeping its lower edge,
    // as FitBand does.
    if (scrollY < owner->topMargin && band.y < owner->topMargin) {
        band.height = band.y + band.height - owner->topMargin;
        band.y = owner->topMargin;
    }
    owner->SaveViewOrigin(band.x, band.y);
    // The zoom grows by the ratio of client width to band width. A 100-pixel band in an 800-pixel
    // client at zoom 2 gives 16, capped at maxZoomX.
    zoomX = std::min(static_cast<double>(client.x) / band.width * zoomX, maxZoomX);
    owner->xAxis->zoomX = zoomX;
    if (owner->yDragZoom && band.height > 0) {
        zoomY = std::min(static_cast<double>(client.y) / band.height * zoomY, maxZoomY);
        owner->yAxis->zoomY = zoomY;
    }
    // The band's origin is handed to the owner before the virtual sizes and plot rectangle change,
    // and restored after them.
    owner->SetVirtualSizes(-1, -1, false);
    owner->UpdatePlotRect();
    owner->RestoreViewOrigin();
    owner->UpdateScrollbars();
    owner->Refresh();
}

void PlotView::OnLeftUp(wxMouseEvent& event) {
    SetTip(wxString());
    if (HasCapture()) {
        ReleaseMouse();
    }
    if (!owner || owner->dataLength == 0) {
        return;
    }
    bool dragRan = dragX != -1;
    dragX = dragY = -1;
    SetCursor(wxNullCursor);
    // Whether the band selects a range or zooms is decided at release, from Shift or the owner's
    // range mode.
    bool rangeSelection = dragMode == kBandDrag && (event.ShiftDown() || owner->rangeMode);
    // In range mode, a release without a band clears the selection.
    if (owner->rangeMode && band.width == 0) {
        owner->rangeStart = owner->rangeEnd = 0;
    }
    if (dragRan && band.width > 0 && Zoomable()) {
        if (rangeSelection) {
            SelectRange();
            return;
        }
        // A zoom needs a band wider and higher than 2 pixels. Without y zoom, the height is the
        // client height set in OnSize.
        if (band.width > 2 && band.height > 2) {
            EraseBand();
            ZoomToBand();
        }
    }
    band.width = 0;
    if (owner->yDragZoom) {
        band.height = 0;
    }
    dragMode = kNoDrag;
    // A band too small to zoom must not stay on the screen.
    EraseBand();
    // The zoom path already refreshes through the owner, so only releases without a zoom refresh
    // here.
    if (!dragRan || !Zoomable()) {
        Refresh();
    }
}

void PlotView::OnMiddleDown(wxMouseEvent&) {
    if (!owner) {
        return;
    }
    // The zoom repaints everything, so no old cursor line remains to erase.
    owner->cursorDrawn = -1;
    owner->Zoom(2, 1, 1.0, true);
}

void PlotView::OnRightDown(wxMouseEvent& event) {
    if (!BeginPress()) {
        return;
    }
    dragX = event.GetX();
    dragY = event.GetY();
    // Pans keep the scroll position at press in pressX and pressY, and the mouse position in dragX
    // and dragY.
    pressX = scrollX;
    pressY = scrollY;
    dragMode = kPanDrag;
    if (!HasCapture()) {
        CaptureMouse();
    }
    SetCursor(PlotCursors::Hand());
}

void PlotView::OnRightUp(wxMouseEvent&) {
    if (HasCapture()) {
        ReleaseMouse();
    }
    SetTip(wxString());
    if (!owner || owner->dataLength == 0) {
        return;
    }
    SetCursor(wxNullCursor);
    dragX = dragY = -1;
    dragMode = kNoDrag;
    // The paint keeps the cursor line on the screen while panning, so the
    // line that is drawn stays recorded.
}

void PlotView::OnWheel(wxMouseEvent& event) {
    if (!owner) {
        return;
    }
    // Wheel down zooms out in x, and any other rotation zooms in.
    if (event.GetWheelRotation() < 0) {
        owner->ZoomOutX();
    } else {
        owner->ZoomInX();
    }
}

// The title's weight shows whether the focus is here, also when it came
// by other means than a click in the pane.
void PlotView::OnFocus(wxFocusEvent& event) {
    if (owner) {
        owner->RefreshHeader(false);
    }
    event.Skip();
}

void PlotView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (HasCapture()) {
        ReleaseMouse();
    }
    // Auto-scroll stops when capture is lost; the drag state is left as it is.
    autoScroll = 0;
    timer.Stop();
}

void PlotView::OnEnter(wxMouseEvent& event) {
    timer.Stop();
    autoScroll = 0;
    SetTip(wxString());
    event.Skip();
}

void PlotView::OnLeave(wxMouseEvent& event) {
    if (dragMode == kPanDrag) {
        wxSize client = GetClientSize();
        // Codes 3 and 4 stand for leaving left and right, and 1 and 2 for top and bottom. A
        // vertical exit overrides a horizontal one.
        if (event.GetX() < 0) {
            autoScroll = 3;
        } else if (event.GetX() > client.x) {
            autoScroll = 4;
        }
        if (event.GetY() < 0) {
            autoScroll = 1;
        } else if (event.GetY() > client.y) {
            autoScroll = 2;
        }
    }
    SetCursor(wxNullCursor);
    SetTip(wxString());
    event.Skip();
}

void PlotView::OnTimer(wxTimerEvent& event) {
    if (owner) {
        // Only the horizontal codes 3 and 4 move the view, by kAutoScrollStep pixels per tick.
        if (autoScroll == 3) {
            owner->ScrollX(scrollX + kAutoScrollStep, true);
        } else if (autoScroll == 4) {
            owner->ScrollX(scrollX - kAutoScrollStep, true);
        }
        owner->UpdateScrollbars();
    }
    event.Skip();
}

void PlotView::OnSize(wxSizeEvent&) {
    if (!owner) {
        return;
    }
    if (!owner->yDragZoom) {
        // Without y zoom, the band spans the full client height, so a left drag zooms only in x.
        band.y = 0;
        band.height = GetClientSize().y;
    }
    // The resize repaints without the old line, so the cursor stays hidden until it is drawn
    // again.
    owner->cursorDrawn = -1;
    Refresh();
}

// clang-format off
wxBEGIN_EVENT_TABLE(PlotView, scrlBase)
    EVT_MOTION(PlotView::OnMotion)
    EVT_LEFT_DOWN(PlotView::OnLeftDown)
    EVT_LEFT_UP(PlotView::OnLeftUp)
    EVT_MIDDLE_DOWN(PlotView::OnMiddleDown)
    EVT_RIGHT_DOWN(PlotView::OnRightDown)
    EVT_RIGHT_UP(PlotView::OnRightUp)
    EVT_PAINT(PlotView::OnPaint)
    EVT_SET_FOCUS(PlotView::OnFocus)
    EVT_KILL_FOCUS(PlotView::OnFocus)
    EVT_SIZE(PlotView::OnSize)
    EVT_MOUSE_CAPTURE_LOST(PlotView::OnCaptureLost)
    EVT_ENTER_WINDOW(PlotView::OnEnter)
    EVT_LEAVE_WINDOW(PlotView::OnLeave)
    EVT_TIMER(PlotView::kTimerId, PlotView::OnTimer)
    EVT_MOUSEWHEEL(PlotView::OnWheel)
wxEND_EVENT_TABLE()
