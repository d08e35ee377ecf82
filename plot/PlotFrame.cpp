/*
 * Hosts one plot pane: a header strip with the title and a clickable legend, a y-axis strip, an
 * x-axis strip, the drawing view, two scroll bars and four zoom buttons, all placed by hand in
 * LayoutChildren. The pane holds the x and y axis models and the curve list; the children reach
 * them through their owner pointer when they paint. Zoom and scroll calls keep three windows in
 * step: the view and the x strip share the horizontal scroll and zoom, and the view and the y
 * strip share the vertical ones. ValueToX and ValueToY map model values into plotRect, which
 * UpdatePlotRect derives from the view's virtual size, so each zoom change ends in FinishZoom
 * before anything is mapped again. Curve objects added here are deleted by ClearCurves and
 * RemoveCurve, but their value arrays are not.
 */
#include "PlotFrame.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>

#include "AxisX.h"
#include "AxisY.h"
#include "Images.h"
#include "PixelMath.h"
#include "PlotView.h"
#include "zrbButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(PlotFrame, wxPanel);

namespace {
const int kLegendTextGrey = 128;
const int kLegendFillGrey = 192;

}  // namespace

// Only sets the defaults; Create must follow before the pane is shown.
PlotFrame::PlotFrame() {
    Init();
}

// Init runs first because CreateChildren reads frameColour, viewColour and barSize.
PlotFrame::PlotFrame(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style) {
    Init();
    Create(parent, id, pos, size, style);
}

PlotFrame::~PlotFrame() {
    // Deletes the curves and markers while the axis and view children can still read the model.
    ClearCurves();
    // The children outlive this destructor's body; they must not paint from a
    // half-destroyed model.
    if (view) {
        view->owner = nullptr;
    }
    if (xAxis) {
        xAxis->ClearOwner();
    }
    if (yAxis) {
        yAxis->ClearOwner();
    }
}

void PlotFrame::Init() {
    xAxis = nullptr;
    yAxis = nullptr;
    view = nullptr;
    yAxisLeft = 0;
    headerHeight = 18;
    rightMargin = 8;
    bottomMargin = 12;
    yAxisWidth = 34;
    xAxisHeight = 11;
    leftMargin = 8;
    topMargin = 5;
    plotRect = wxRect();
    dataLength = 0;
    frameColour = GetBackgroundColour();
    viewColour = wxColour(222, 222, 222);
    axisColour = wxColour(0, 0, 0);
    gridColour = wxColour(176, 176, 176);
    markColour = wxColour(0, 0, 0);
    titleColour = wxColour(0, 0, 0);
    font = *wxSMALL_FONT;
    font.SetPointSize(7);
    smooth = false;
    yDragZoom = false;
    xAutoStep = true;
    pointMarks = true;
    linearToDb = false;
    contextMenu = true;
    propertiesItem = false;
    hasXPositions = false;
    xLabelsByFormat = false;
    xLabelStep = 2;
    hoverTips = false;
    legendClick = true;
    // A cursor position of -1 means that no cursor line is shown.
    cursorPos = -1;
    cursorDrawn = -1;
    minXLabelDistance = 10;
    // The x axis starts as an int range of 0..200 and the y axis as a float range of -96..0.
    xModel.floatRange = 0;
    xModel.maxI = 200;
    yModel.floatRange = 1;
    yModel.minF = -96.0;
    yModel.maxF = 0.0;
    hScroll = nullptr;
    vScroll = nullptr;
    barSize = 13;
    zoomInX = nullptr;
    zoomOutX = nullptr;
    zoomInY = nullptr;
    zoomOutY = nullptr;
    // Scales the horizontal zoom increment in GetZoomStepX.
    zoomStep = 10.0f;
    levelColour = wxColour(255, 255, 255);
    levelValue = 0.0f;
    levelShown = false;
    levelStyle = wxPENSTYLE_DOT;
    refShown = true;
    refValue = -9.0f;
    refColour = wxColour(0, 255, 0);
    rangeStart = 0;
    rangeEnd = 0;
    rangeMode = false;
    rangeColour = wxColour(0, 0, 0);
    // Stays -1 until a legend menu opens, and then holds the index of that menu's curve.
    menuCurve = -1;
}

bool PlotFrame::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style) {
    if (!wxPanel::Create(parent, id, pos, size, style, "panel")) {
        return false;
    }
    // wxAutoBufferedPaintDC in OnPaint needs the paint background style, and OnEraseBackground
    // stays empty to match it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CreateChildren();
    if (GetSizer()) {
        GetSizer()->SetSizeHints(this);
    }
    // plotRect depends on the view's virtual size, so it is set again once the children exist.
    UpdatePlotRect();
    return true;
}

// Each child gets its owner pointer right after it is made, so a paint can find the models. Both
// axes are made before the view, so any later code that finds a view can count on both axes.
void PlotFrame::CreateChildren() {
    xAxis = new AxisX(this, kXAxisId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    xAxis->SetBackgroundColour(frameColour);
    xAxis->owner = this;
    yAxis = new AxisY(this, kYAxisId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    yAxis->SetBackgroundColour(frameColour);
    yAxis->owner = this;
    view = new PlotView(this, kViewId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    view->SetBackgroundColour(viewColour);
    view->owner = this;
    // The 10 px thickness only lasts until LayoutChildren gives the bars barSize + 1.
    hScroll = new wxScrollBar(this, kHScrollId, wxDefaultPosition, wxSize(-1, 10), wxSB_HORIZONTAL);
    vScroll = new wxScrollBar(this, kVScrollId, wxDefaultPosition, wxSize(10, -1), wxSB_VERTICAL);
    CreateZoomButtons();
    // While no curve has set dataLength, the buttons stay hidden.
    UpdateZoomButtons();
    LayoutChildren();
}

void PlotFrame::CreateZoomButtons() {
    auto make = [this](int id, const EmbeddedImage& image) {
        zrbButton* button = new zrbButton(this, id);
        button->SetImageStrip(image.data, image.size, 4);
        button->autoRepeat = true;
        button->focusable = false;
        return button;
    };
    zoomInX = make(kZoomInXId, img_plot_zoom_plus);
    zoomOutX = make(kZoomOutXId, img_plot_zoom_minus);
    zoomInY = make(kZoomInYId, img_plot_zoom_plus);
    zoomOutY = make(kZoomOutYId, img_plot_zoom_minus);
}

// 50 by 150 pixels when the layout has nothing else to go on.
wxSize PlotFrame::DoGetBestSize() const {
    return wxSize(50, 150);
}

// The default label is the plain integer. DrawByFormat skips a value when this returns false.
bool PlotFrame::FormatXLabel(int value, wxString& text) {
    text.Printf("%d", value);
    return true;
}

// Does nothing by default; the legend's Properties item leads here.
void PlotFrame::OnCurveProperties(Curve*) {}

// No tooltip text by default.
wxString PlotFrame::GetToolTipText(int, int) {
    return wxString();
}

// ---------------------------------------------------------------- axis model

void PlotFrame::SetAxisRangeInt(int axis, int min, int max, bool log) {
    AxisData& m = Model(axis);
    m.minI = min;
    m.maxI = max;
    m.logScale = log;
    // floatRange decides which pair of bounds the mapping and the axis strips read. The float pair
    // is left as it was.
    m.floatRange = 0;
}

void PlotFrame::SetAxisRangeFloat(int axis, float min, float max, bool log) {
    AxisData& m = Model(axis);
    m.minF = min;
    m.maxF = max;
    m.logScale = log;
    // Switches the axis to the float bounds; the int pair is kept.
    m.floatRange = 1;
}

void PlotFrame::AddEntry(AxisData& model, TicList& list, int pos, double value,
                         const wxString& label, Curve* curve) {
    // Bumping the revision discards anything computed from the lists before this entry was added.
    ++model.revision;
    // pos serves int axes and value serves float axes; the other one stays 0.
    TicEntry* entry = list.Append();
    entry->pos = pos;
    entry->value = value;
    entry->label = label;
    entry->curve = curve;
}

void PlotFrame::AddTickInt(int axis, int pos) {
    AddEntry(Model(axis), Model(axis).ticks, pos, 0.0, wxString(), nullptr);
}

void PlotFrame::AddTickFloat(int axis, float value) {
    AddEntry(Model(axis), Model(axis).ticks, 0, value, wxString(), nullptr);
}

void PlotFrame::AddTickLabelInt(int axis, int pos, const wxString& text) {
    AxisData& m = Model(axis);
    AddEntry(m, m.labels, pos, 0.0, text, nullptr);
    // Only x labels track the longest text, counted in characters. AxisX::DrawLists measures that
    // text to thin its labels.
    if (axis == 0 && text.length() > m.longestLabel.length()) {
        m.longestLabel = text;
    }
}

void PlotFrame::AddTickLabelFloat(int axis, float value, const wxString& text) {
    AddEntry(Model(axis), Model(axis).labels, 0, value, text, nullptr);
}

void PlotFrame::AddMarker(int axis, int pos, Curve* curve) {
    AddEntry(Model(axis), Model(axis).markers, pos, 0.0, wxString(), curve);
}

void PlotFrame::ClearXTicks() {
    xModel.Clear();
    // AxisData::Clear keeps the longest label, so it is forgotten here by hand.
    xModel.longestLabel.clear();
}

void PlotFrame::ClearYTicks() {
    yModel.Clear();
}

void PlotFrame::ShareXTicks(const PlotFrame& other) {
    // Only labels, ticks and the longest label come from the other pane. Markers, ranges and scale
    // stay this pane's own.
    xModel.labels = other.xModel.labels;
    xModel.ticks = other.xModel.ticks;
    xModel.longestLabel = other.xModel.longestLabel;
    ++xModel.revision;
}

// ----------------------------------------------------------------- mapping

int PlotFrame::ValueToX(int axis, int value, bool& valid) const {
    // Maps an int x value to a column of plotRect, or reports valid false and -1 outside
    // minI..maxI.
    valid = true;
    // For any axis other than x, this only reports whether the value lies within the y model's int
    // bounds; it gives no column.
    if (axis != 0) {
        valid = yModel.minI <= value && value <= yModel.maxI;
        return -1;
    }
    if (value < xModel.minI || value > xModel.maxI) {
        valid = false;
        return -1;
    }
    double width = plotRect.width;
    if (!xModel.logScale) {
        // With minI equal to maxI the division would be 0/0; the only value in range is minI, and
        // it is answered here.
        if (value == xModel.minI) {
            return plotRect.x;
        }
        double range = static_cast<double>(xModel.maxI) - xModel.minI;
        // Linear mapping: for 0..200, a width of 400 and the value 50, the range 200 divided by 50
        // is 4, 400/4 is 100, so the column is plotRect.x + 100.
        return plotRect.x + PixelMath::Round(width / (range / (value - xModel.minI)));
    }
    // A log axis cannot start at 0 or below: it starts at 1 instead.
    double low = std::max(xModel.minI, 1);
    // Without a span above the start of 1 there is no log scale, so every value sits at the left
    // edge.
    if (xModel.maxI <= low) {
        return plotRect.x;
    }
    // Log mapping: for 1..1000, a width of 300 and the value 10, d is 3 and e is log10(100) = 2,
    // so the column is the right edge minus 300/(3/2) = 200, which is 100 from the left.
    double d = std::log10(xModel.maxI / low);
    double e = std::log10(xModel.maxI / std::max<double>(value, low));
    // e is 0 at maxI, which lands on the right edge.
    if (e == 0) {
        return plotRect.x + plotRect.width;
    }
    return plotRect.x + plotRect.width - PixelMath::Round(width / (d / e));
}

// Maps a float y value to a row of plotRect, larger values higher. Axis 0 gives -1 with valid left
// true.
int PlotFrame::ValueToY(int axis, float value, bool& valid) const {
    valid = true;
    if (axis == 0) {
        return -1;
    }
    int height = plotRect.height;
    int bottom = plotRect.y + height - 1;
    // NaN lands on the bottom row.
    if (std::isnan(value)) {
        return bottom;
    }
    if (yModel.logScale && yModel.minF > 0 && yModel.maxF > yModel.minF) {
        if (value >= yModel.maxF) {
            return plotRect.y;
        }
        if (value <= yModel.minF) {
            return bottom;
        }
        // share runs from 0 at maxF to 1 at minF. For 1..100 with a height of 101, the value 10
        // gives 0.5 and row plotRect.y + 50.
        double share = std::log10(yModel.maxF / value) / std::log10(yModel.maxF / yModel.minF);
        return plotRect.y + PixelMath::Truncate((height - 1) * share);
    }
    float t = static_cast<float>(value - yModel.maxF);
    float range = static_cast<float>(yModel.maxF - yModel.minF);
    // Values above the maximum stay at the top, as minus infinity stays at
    // the bottom: the mapping would mirror them back into the plot.
    if (t >= 0) {
        return plotRect.y - 1;
    }
    if (range == 0) {
        return bottom;
    }
    // t is negative here, so n is negative for a normal range. For -96..0 with a height of 97, the
    // value -48 gives n = 97/(96/-48), which truncates to -48, and the row is plotRect.y + 47. The
    // value -96 gives plotRect.y + 96, the bottom row.
    int n = PixelMath::Truncate(height / (range / t));
    return n >= 0 ? plotRect.y + n : plotRect.y - n - 1;
}

// ------------------------------------------------------------------ curves

Curve* PlotFrame::AppendCurve(Curve* curve, int lengthOverride) {
    // Re-shows the curve and lays out the legend again. The curve just added sets dataLength: the
    // override when it is nonzero, else its own point count.
    curve->visible = true;
    curves.Append(curve);
    LayoutLegend();
    dataLength = lengthOverride != 0 ? lengthOverride : curve->count;
    UpdateZoomButtons();
    return curve;
}

Curve* PlotFrame::AddCurve(int count, float* values, const wxString& name, const wxColour& colour,
                           int xStep, int lengthOverride, int group) {
    Curve* curve = new Curve;
    curve->count = count;
    // Only the pointer is stored; the caller's array must outlive the curve.
    curve->values = values;
    curve->name = name;
    curve->colour = colour;
    curve->xStep = xStep;
    curve->group = group;
    return AppendCurve(curve, lengthOverride);
}

Curve* PlotFrame::AddCurveXY(int count, int* xPositions, float* values, const wxString& name,
                             const wxColour& colour, int xStep, int lengthOverride, int group) {
    Curve* curve = AddCurve(count, values, name, colour, xStep, lengthOverride, group);
    // Set after AddCurve. ClearCurves and RemoveCurve leave hasXPositions true.
    curve->xPositions = xPositions;
    hasXPositions = true;
    return curve;
}

// Marker entries point at curves, so they are dropped whenever curves go away.
void PlotFrame::DeleteMarkers() {
    xModel.markers.Clear();
    yModel.markers.Clear();
    ++xModel.revision;
    ++yModel.revision;
}

void PlotFrame::ClearCurves() {
    for (Curve* curve : curves) {
        // Frees the Curve objects only; their value and position arrays belong to whoever created
        // them.
        delete curve;
    }
    curves.Clear();
    DeleteMarkers();
    UpdateZoomButtons();
}

void PlotFrame::RemoveCurve(const wxString& name) {
    RemoveCurve(FindCurve(name));
}

void PlotFrame::RemoveCurve(Curve* curve) {
    // Markers are cleared even when the curve is null or not in the list. In that case
    // DeleteObject fails and nothing is deleted.
    DeleteMarkers();
    if (curve && curves.DeleteObject(curve)) {
        delete curve;
        LayoutLegend();
        Refresh();
    }
    UpdateZoomButtons();
}

Curve* PlotFrame::FindCurve(const wxString& name) {
    // Names may repeat; this returns the first match in list order.
    for (Curve* curve : curves) {
        if (curve->name == name) {
            return curve;
        }
    }
    return nullptr;
}

void PlotFrame::ShowCurve(const wxString& name, bool show) {
    if (Curve* curve = FindCurve(name)) {
        curve->visible = show;
        Refresh();
    }
}

// Appends to the caller's list without clearing it, and returns the list's total count, including
// entries it held before.
int PlotFrame::CollectGroup(int group, CurveList& list) {
    for (Curve* curve : curves) {
        if (curve->group == group) {
            list.Append(curve);
        }
    }
    return static_cast<int>(list.GetCount());
}

void PlotFrame::UpdateZoomButtons() {
    for (zrbButton* button : {zoomInX, zoomOutX, zoomInY, zoomOutY}) {
        // A null button means CreateZoomButtons has not run yet.
        if (button) {
            button->Show(dataLength != 0);
        }
    }
}

// -------------------------------------------------------------- view state

void PlotFrame::UpdatePlotRect() {
    if (!view) {
        return;
    }
    wxSize virt = view->GetVirtualSize();
    // plotRect lies in the view's virtual coordinates with a margin on each side. A virtual size
    // of 400 by 200 with margins 8 and 5 gives (8, 5, 384, 190). Zooming grows the virtual size,
    // so plotRect widens with it.
    plotRect = wxRect(leftMargin, topMargin, virt.x - 2 * leftMargin, virt.y - 2 * topMargin);
}

bool PlotFrame::HasChildren() const {
    return view && xAxis && yAxis;
}

// The x strip gets only a width, the y strip only a height, and the view both.
void PlotFrame::SetVirtualSizes(int w, int h, bool refresh) {
    if (!HasChildren()) {
        return;
    }
    xAxis->UpdateVirtualSize(w, -1, refresh);
    yAxis->UpdateVirtualSize(-1, h, refresh);
    view->UpdateVirtualSize(w, h, refresh);
}

void PlotFrame::ScrollTo(int x, int y, bool refresh) {
    if (!HasChildren()) {
        return;
    }
    // The strips follow the view in their own direction only, and keep their other scroll
    // coordinate.
    xAxis->Scroll(x, xAxis->scrollY, refresh);
    yAxis->Scroll(yAxis->scrollX, y, refresh);
    view->Scroll(x, y, refresh);
}

void PlotFrame::ScrollX(int x, bool refresh) {
    if (!HasChildren()) {
        return;
    }
    xAxis->Scroll(x, xAxis->scrollY, refresh);
    view->Scroll(x, view->scrollY, refresh);
}

void PlotFrame::ScrollY(int y, bool refresh) {
    if (!HasChildren()) {
        return;
    }
    yAxis->Scroll(yAxis->scrollX, y, refresh);
    view->Scroll(view->scrollX, y, refresh);
}

namespace {

// Gives a bar the view's scroll position, with range equal to the virtual size in pixels, and
// hides the bar when everything fits.
void UpdateScrollbar(wxScrollBar* bar, int position, int client, int virt) {
    if (client == virt) {
        bar->Hide();
        return;
    }
    // The thumb and the page both come to virt/t, which is the client size. A fraction of exactly
    // .5 rounds the thumb up and the page down, so 299.5 gives a thumb of 300 and a page of 299.
    double t = static_cast<double>(virt) / client;
    int thumb = PixelMath::Truncate(virt / t + 0.5);
    int page = PixelMath::Truncate(virt / t + 0.495);
    bar->SetScrollbar(position, thumb, virt, page);
    bar->Show();
}

}  // namespace

void PlotFrame::UpdateScrollbars() {
    if (!view) {
        return;
    }
    wxSize client = view->GetClientSize();
    wxSize virt = view->GetVirtualSize();
    UpdateScrollbar(hScroll, view->scrollX, client.x, virt.x);
    UpdateScrollbar(vScroll, view->scrollY, client.y, virt.y);
}

// Sets the factor with refresh false on both windows; the caller must call FinishZoom afterwards.
void PlotFrame::SetZoomXOf(double f) {
    view->SetZoomX(f, false);
    xAxis->SetZoomX(f, false);
}

void PlotFrame::SetZoomYOf(double f) {
    view->SetZoomY(f, false);
    yAxis->SetZoomY(f, false);
}

// Must follow any zoom change: plotRect and the scroll bars are derived from the new virtual size.
void PlotFrame::FinishZoom(bool refresh) {
    UpdatePlotRect();
    UpdateScrollbars();
    if (refresh) {
        Refresh();
    }
}

// axis 0 is x, 1 is y and 2 is both. Mode 1 resets to 1 and scrolls home, and mode 2 applies
// factor, raised to at least 1. Mode 0 on x also resets y and sets the virtual width to dataLength
// pixels. Any other pair only runs FinishZoom.
void PlotFrame::Zoom(int axis, int mode, double factor, bool refresh) {
    if (!view || dataLength == 0) {
        return;
    }
    // Factors below 1 would shrink the content below the window, so they count as 1.
    double f = std::max(factor, 1.0);
    if (axis == 0 && mode == 0) {
        view->SetZoom(1.0, false);
        yAxis->SetZoomY(1.0, false);
        xAxis->SetZoomX(1.0, false);
        SetVirtualSizes(dataLength, -1, false);
        ScrollTo(0, 0, false);
    } else if (axis == 0 && mode == 1) {
        SetZoomXOf(1.0);
        ScrollX(0, false);
    } else if (axis == 0 && mode == 2) {
        SetZoomXOf(f);
    } else if (axis == 1 && (mode == 0 || mode == 1)) {
        SetZoomYOf(1.0);
        yAxis->Scroll(yAxis->scrollX, 0, false);
        view->Scroll(view->scrollX, 0, false);
    } else if (axis == 1 && mode == 2) {
        SetZoomYOf(f);
    } else if (axis == 2 && mode == 1) {
        view->SetZoom(1.0, false);
        yAxis->SetZoomY(1.0, false);
        xAxis->SetZoomX(1.0, false);
        ScrollTo(0, 0, false);
    } else if (axis == 2 && mode == 2) {
        view->SetZoom(f, false);
        yAxis->SetZoomY(f, false);
        xAxis->SetZoomX(f, false);
    }
    FinishZoom(refresh);
}

// The increment grows with pixels per data point. An 800 px view with 4000 points and a zoomStep
// of 10 gives 800/4000*10 = 2. It is never below 1, and it is 1 without data.
double PlotFrame::GetZoomStepX() const {
    if (!view || dataLength == 0) {
        return 1.0;
    }
    return std::max(1.0, static_cast<double>(view->GetSize().x) / dataLength * zoomStep);
}

void PlotFrame::ZoomInX() {
    if (dataLength == 0 || !view) {
        return;
    }
    ZoomStepX(static_cast<float>(view->zoomX) + GetZoomStepX());
}

void PlotFrame::ZoomOutX() {
    if (dataLength == 0 || !view) {
        return;
    }
    // Zooming out stops at 1.
    ZoomStepX(std::max(1.0, static_cast<float>(view->zoomX) - GetZoomStepX()));
}

void PlotFrame::ZoomInY() {
    if (dataLength == 0 || !view) {
        return;
    }
    // Vertical zoom moves by whole factors, one per click.
    ZoomStepY(view->zoomY + 1);
}

void PlotFrame::ZoomOutY() {
    if (dataLength == 0 || !view) {
        return;
    }
    ZoomStepY(std::max(1.0, view->zoomY - 1));
}

void PlotFrame::ZoomStepX(double f) {
    // Scrolled past the left margin, zooming keeps the centre column in place; otherwise it stays
    // anchored at the left edge.
    if (view->scrollX > leftMargin) {
        ZoomXKeepCentre(f);
        return;
    }
    SetZoomXOf(std::max(f, 1.0));
    // Zoomed out, a left edge inside the margin may lie beyond the new end.
    ScrollX(view->scrollX, false);
    FinishZoom(true);
}

void PlotFrame::ZoomStepY(double f) {
    if (view->scrollY > topMargin) {
        ZoomYKeepCentre(f);
        return;
    }
    SetZoomYOf(std::max(f, 1.0));
    ScrollY(view->scrollY, false);
    FinishZoom(true);
}

namespace {

// The scroll position that keeps the centre column (or row) where it was.
int CentredScroll(int client, int oldVirtual, int newVirtual, int scroll) {
    // Scales the virtual coordinate of the centre, scroll + half, by newVirtual/oldVirtual and
    // subtracts half again. A client of 400, old 800, new 1600 and scroll 200 give a centre of
    // 400, which moves to 800, so the scroll becomes 600.
    int half = client / 2;
    if (oldVirtual <= 0) {
        return -half;
    }
    return PixelMath::Round(newVirtual / (static_cast<double>(oldVirtual) / (half + scroll))) -
           half;
}

}  // namespace

void PlotFrame::KeepCentreX(double f) {
    // The old virtual size and scroll must be read before SetZoomXOf changes them.
    int client = view->GetClientSize().x;
    int oldVirtual = view->GetVirtualSize().x;
    int scroll = view->scrollX;
    SetZoomXOf(f);
    int x = CentredScroll(client, oldVirtual, view->GetVirtualSize().x, scroll);
    xAxis->Scroll(x, xAxis->scrollY, false);
    view->Scroll(x, view->scrollY, false);
}

void PlotFrame::KeepCentreY(double f) {
    int client = view->GetClientSize().y;
    int oldVirtual = view->GetVirtualSize().y;
    int scroll = view->scrollY;
    SetZoomYOf(f);
    int y = CentredScroll(client, oldVirtual, view->GetVirtualSize().y, scroll);
    yAxis->Scroll(yAxis->scrollX, y, false);
    view->Scroll(view->scrollX, y, false);
}

void PlotFrame::ZoomXKeepCentre(double f) {
    if (!view) {
        return;
    }
    KeepCentreX(f);
    FinishZoom(true);
}

void PlotFrame::ZoomYKeepCentre(double f) {
    if (!view) {
        return;
    }
    KeepCentreY(f);
    FinishZoom(true);
}

void PlotFrame::ZoomKeepCentre(int axis, double factor, bool refresh) {
    if (!view) {
        return;
    }
    // axis 2 centres both directions.
    if (axis == 0 || axis == 2) {
        KeepCentreX(factor);
    }
    if (axis == 1 || axis == 2) {
        KeepCentreY(factor);
    }
    FinishZoom(refresh);
}

void PlotFrame::CopyView(PlotFrame* other) {
    if (!view || !other || !other->view) {
        return;
    }
    // Copies scroll and zoom for each of the three windows from the other pane. Each then updates
    // its virtual size, and plotRect and the scroll bars are redone.
    auto copy = [](scrlBase* to, const scrlBase* from) {
        to->scrollX = from->scrollX;
        to->scrollY = from->scrollY;
        to->zoomX = from->zoomX;
        to->zoomY = from->zoomY;
    };
    copy(view, other->view);
    copy(xAxis, other->xAxis);
    copy(yAxis, other->yAxis);
    xAxis->UpdateVirtualSize(-1, -1, false);
    yAxis->UpdateVirtualSize(-1, -1, false);
    view->UpdateVirtualSize(-1, -1, false);
    FinishZoom(true);
}

namespace {

// Axis units from the origin at pixel offset p of a plot extent.
double UnitsAt(int extent, int p, double range) {
    // Works out range*p/extent as range/(extent/p). Extent 400, p 100 and range 200 give 50 units.
    // p 0 gives 0 units, and an extent of 0 gives the whole range.
    double e = p == 0 ? HUGE_VAL : static_cast<double>(extent) / p;
    if (e == 0) {
        e = 1;
    }
    return range / e;
}

// Pixel offset of u units into a plot extent; the origin stays at 0.
double PixelsAt(int extent, double range, double u) {
    // The inverse of UnitsAt at a new extent. After zooming to an extent of 800 with a range of
    // 200, 50 units lie 200 pixels in.
    if (u == 0 || range == 0) {
        return 0;
    }
    return extent / (range / u);
}

// Negative offsets map the way ValueToY does: n = -48 gives origin + 47.
int OffsetToPosition(int origin, int n) {
    return n >= 0 ? origin + n : origin - n - 1;
}

// The axis value at pixel offset p into the plot extent, kept in the field
// of the axis's kind of range. A point in the margin before the plot keeps
// its pixels: the margin does not zoom.
void SaveOrigin(const AxisData& m, int extent, int p, PlotFrame::SavedOrigin& saved) {
    // margin stays 0 inside the plot. In the leading margin it holds the negative pixel offset,
    // which is restored as it is.
    saved.margin = std::min(p, 0);
    if (m.floatRange) {
        // Units are kept no lower than the range's minimum.
        saved.f = static_cast<float>(std::max<double>(m.minF, UnitsAt(extent, p, m.maxF - m.minF)));
    } else {
        saved.i = std::max(
            m.minI, PixelMath::Round(UnitsAt(extent, p, static_cast<double>(m.maxI) - m.minI)));
    }
}

// The pixel offset into the plot extent of what SaveOrigin kept.
double OriginPixels(const AxisData& m, int extent, const PlotFrame::SavedOrigin& saved) {
    if (m.floatRange) {
        return PixelsAt(extent, m.maxF - m.minF, saved.f);
    }
    return PixelsAt(extent, static_cast<double>(m.maxI) - m.minI, saved.i);
}

// The position to restore: a point in the margin at its own pixels.
int OriginPosition(int origin, int n, const PlotFrame::SavedOrigin& saved) {
    return saved.margin < 0 ? origin + saved.margin : OffsetToPosition(origin, n);
}

}  // namespace

// a and b are offsets into the view's client area. Subtracting the margins makes p count from
// plotRect's left or top edge. LayoutChildren passes 0, 0, the top-left corner shown.
void PlotFrame::SaveViewOrigin(int a, int b) {
    if (!view) {
        return;
    }
    SaveOrigin(xModel, plotRect.width, view->scrollX - leftMargin + a, savedX);
    SaveOrigin(yModel, plotRect.height, view->scrollY - topMargin + b, savedY);
}

void PlotFrame::RestoreViewOrigin() {
    if (!view) {
        return;
    }
    // Turns the saved values back into pixels at the current plotRect, so the same axis values
    // return to the corner after a resize.
    int nx = PixelMath::Round(OriginPixels(xModel, plotRect.width, savedX));
    double py = OriginPixels(yModel, plotRect.height, savedY);
    // A float y range truncates, the others round.
    int ny = yModel.floatRange ? PixelMath::Truncate(py) : PixelMath::Round(py);
    int x = OriginPosition(plotRect.x, nx, savedX);
    int y = OriginPosition(plotRect.y, ny, savedY);
    xAxis->Scroll(x, xAxis->scrollY, false);
    yAxis->Scroll(yAxis->scrollX, y, false);
    view->Scroll(x, y, false);
}

void PlotFrame::SetMaxZoom(double x, double y) {
    // All three windows get the same limits, so their zoom factors cannot drift apart.
    for (scrlBase* window : {static_cast<scrlBase*>(view), static_cast<scrlBase*>(xAxis),
                             static_cast<scrlBase*>(yAxis)}) {
        if (window) {
            window->maxZoomX = x;
            window->maxZoomY = y;
        }
    }
}

void PlotFrame::ZoomToRange(int first, int last) {
    if (!view) {
        return;
    }
    // Equal bounds zoom as far as a range of one unit.
    int span = last - first == 0 ? 1 : last - first;
    // maxI 1000 with first 100 and last 300 gives 1000/200 = 5, less 1%, so 4.95, which leaves the
    // range slightly narrower than the plot. Equal bounds zoom to maxI.
    double f = static_cast<double>(xModel.maxI) / span;
    f = std::max(1.0, f - f / 100);
    SetZoomXOf(f);
    // plotRect must match the new zoom before ValueToX can place first.
    FinishZoom(false);
    bool valid;
    int c = ValueToX(0, first, valid);
    // first's column ends up 3 px from the left edge. An out-of-range first scrolls to -4.
    int x = valid ? c - 3 : -4;
    xAxis->Scroll(x, xAxis->scrollY, true);
    view->Scroll(x, view->scrollY, true);
    UpdateScrollbars();
}

// ------------------------------------------------------------------ cursor

void PlotFrame::ResetCursor() {
    // -1 means no cursor; the view repaint removes the line.
    cursorPos = -1;
    cursorDrawn = -1;
    if (view) {
        view->Refresh();
    }
}

void PlotFrame::SetCursorPos(int x) {
    // Unchanged positions are ignored, and so are positions during a mouse capture on the view,
    // such as a drag.
    if (!view || x == cursorPos || view->HasCapture()) {
        return;
    }
    cursorPos = x;
    view->DrawCursor(x);
}

// ------------------------------------------------------------------ layout

void PlotFrame::OnSize(wxSizeEvent&) {
    // The children live in the client area; with a border the event's
    // window size is larger than that.
    LayoutChildren();
}

// With a 400 by 300 client and the defaults (bar 13, y axis 34 wide, margins 8 and 12, x axis 11,
// header 18), the view sits at (35, 18) with size 346 by 248. The x axis goes at row 266 and the
// scroll bar with the x zoom buttons at row 279.
void PlotFrame::LayoutChildren() {
    wxSize client = GetClientSize();
    int b = barSize;
    int s = b + 1;
    auto place = [](wxWindow* window, int x, int y, int w, int h) {
        if (window) {
            window->SetSize(x, y, std::max(w, 0), std::max(h, 0), wxSIZE_ALLOW_MINUS_ONE);
        }
    };
    // The corner value is saved before any size changes and restored after UpdatePlotRect, so a
    // resize keeps the same data at the top left.
    SaveViewOrigin(0, 0);
    int viewX = yAxisLeft + yAxisWidth + 1;
    int vw = client.x - rightMargin - b - (yAxisLeft + yAxisWidth) + 1;
    int vh = client.y - bottomMargin - xAxisHeight - b - headerHeight + 2;
    if (view) {
        // Frozen until the end, so no child paints a half-placed layout.
        view->Freeze();
        place(view, viewX, headerHeight, vw, vh);
        // The vertical bar stops 2*b short of the view's bottom, which leaves room for the two y
        // zoom buttons below it.
        place(vScroll, viewX + vw, headerHeight, s, vh - 2 * b);
        // The buttons keep their fixed frame size of b by b.
        place(zoomInY, viewX + vw + 1, headerHeight + vh - 2 * b - 3, b, b);
        place(zoomOutY, viewX + vw + 1, b + headerHeight + vh - 2 * b - 1, b, b);
    }
    if (yAxis) {
        yAxis->Freeze();
        place(yAxis, yAxisLeft, headerHeight, yAxisWidth + 1, vh);
    }
    if (xAxis) {
        xAxis->Freeze();
        int axisY = client.y + 2 - bottomMargin - xAxisHeight - b;
        place(xAxis, viewX, axisY, vw, xAxisHeight + 1);
        int barY = axisY + xAxisHeight + 2;
        place(hScroll, viewX, barY, vw - b, s);
        place(zoomOutX, yAxisLeft + yAxisWidth + vw - b, barY, b, b);
        place(zoomInX, yAxisLeft + yAxisWidth + vw + 2, barY, b, b);
    }
    if (view) {
        // Virtual sizes first, then plotRect, scroll and bars, in that order, since each step
        // reads the one before.
        xAxis->UpdateVirtualSize(-1, -1, false);
        yAxis->UpdateVirtualSize(-1, -1, false);
        view->UpdateVirtualSize(-1, -1, false);
        UpdatePlotRect();
        RestoreViewOrigin();
        UpdateScrollbars();
        view->Thaw();
        yAxis->Thaw();
        xAxis->Thaw();
        // Redraws the header and hands focus to the view.
        RefreshHeader(true);
    }
}

// ------------------------------------------------------------ header strip

void PlotFrame::RefreshHeader(bool focusView) {
    // Focus in a window that is not active would raise it, and before the
    // window is realised the toolkit aborts.
    auto* top = dynamic_cast<wxTopLevelWindowBase*>(wxGetTopLevelParent(this));
    // Focus moves only when the top-level window exists, is not being deleted and is active.
    if (focusView && view && top && !top->IsBeingDeleted() && top->IsActive()) {
        view->SetFocus();
    }
    // Covers the header rows plus one extra row.
    RefreshRect(wxRect(0, 0, GetClientSize().x, headerHeight + 1));
}

// Boxes run left to right from the y axis's right edge, text width + 5 wide with 1 px between
// them, centred in the header. Every curve gets a box, so a grouped curve after the first leaves
// an empty slot that DrawLegend does not fill.
void PlotFrame::LayoutLegend() {
    wxClientDC dc(this);
    dc.SetFont(font);
    int x = yAxisLeft + yAxisWidth;
    for (Curve* curve : curves) {
        wxCoord tw, th;
        dc.GetTextExtent(curve->name, &tw, &th);
        curve->legendRect = wxRect(x, (headerHeight - th - 2) / 2, tw + 5, th + 2);
        x += tw + 6;
    }
}

bool PlotFrame::HeaderHasFocus() const {
    // The title turns bold while the view or either scroll bar has focus.
    wxWindow* focus = FindFocus();
    return focus && (focus == view || focus == hScroll || focus == vScroll);
}

void PlotFrame::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    // Fills the whole panel; the children then paint over their own areas.
    dc.DrawRectangle(0, 0, client.x, client.y);
    wxFont titleFont = font;
    if (HeaderHasFocus()) {
        titleFont.SetWeight(wxFONTWEIGHT_BOLD);
    }
    dc.SetFont(titleFont);
    wxCoord tw, th;
    dc.GetTextExtent(title, &tw, &th);
    dc.SetTextForeground(titleColour);
    // The title is right-aligned 3 px from the edge and centred in the header.
    dc.DrawText(title, client.x - tw - 3, (headerHeight - th) / 2);
    DrawLegend(dc);
}

void PlotFrame::DrawLegend(wxDC& dc) {
    dc.SetFont(font);
    wxArrayInt drawnGroups;
    // The first curve of each group in list order stands for the whole group: its colour, name and
    // visibility set the group's single box.
    for (Curve* curve : curves) {
        if (curve->group != -1) {
            if (drawnGroups.Index(curve->group) != wxNOT_FOUND) {
                continue;
            }
            drawnGroups.Add(curve->group);
        }
        dc.SetPen(wxPen(curve->colour));
        if (curve->visible) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetTextForeground(GetForegroundColour());
        } else {
            dc.SetBrush(wxBrush(wxColour(kLegendFillGrey, kLegendFillGrey, kLegendFillGrey)));
            dc.SetTextForeground(wxColour(kLegendTextGrey, kLegendTextGrey, kLegendTextGrey));
        }
        dc.DrawRoundedRectangle(curve->legendRect, 3.0);
        dc.DrawText(curve->name, curve->legendRect.x + 3, curve->legendRect.y + 1);
    }
}

// ------------------------------------------------------------ legend input

Curve* PlotFrame::LegendHit(const wxPoint& point, int* index) {
    // index is written only on a hit, so callers read it only when a curve comes back.
    int i = 0;
    for (Curve* curve : curves) {
        if (curve->legendRect.Contains(point)) {
            *index = i;
            return curve;
        }
        ++i;
    }
    return nullptr;
}

Curve* PlotFrame::CurveAt(int index) {
    // Menu ids and stale indices pass through here, so the index is checked against the list
    // first.
    if (index < 0 || index >= static_cast<int>(curves.GetCount())) {
        return nullptr;
    }
    return curves.Item(index)->GetData();
}

void PlotFrame::ToggleCurve(Curve* curve) {
    if (curve->group == -1) {
        curve->visible = !curve->visible;
        return;
    }
    // Each group member flips its own flag, so members that differed still differ afterwards.
    for (Curve* member : curves) {
        if (member->group == curve->group) {
            member->visible = !member->visible;
        }
    }
}

void PlotFrame::OnLeftDown(wxMouseEvent& event) {
    // Any click first focuses the view; a legend box toggles only while legendClick is set.
    RefreshHeader(true);
    int index;
    Curve* curve = LegendHit(event.GetPosition(), &index);
    if (legendClick && curve) {
        ToggleCurve(curve);
        Refresh();
    }
}

wxMenu* PlotFrame::CreateLegendMenu(int index) {
    if (!CurveAt(index)) {
        return nullptr;
    }
    menuCurve = index;
    // Up to kLastShowId, the index itself is the Show id and index + kPropertiesOffset the
    // Properties id. Later curves share the extra ids, and menuCurve records which curve the menu
    // is for.
    bool reserved = index <= kLastShowId;
    wxMenu* menu = new wxMenu;
    wxMenuItem* show = menu->AppendCheckItem(reserved ? index : kExtraShowId, _("Show"));
    show->Check(CurveAt(index)->visible);
    if (propertiesItem) {
        menu->AppendSeparator();
        menu->Append(reserved ? index + kPropertiesOffset : kExtraPropertiesId, _("Properties..."));
    }
    return menu;
}

void PlotFrame::OnRightDown(wxMouseEvent& event) {
    if (!contextMenu) {
        return;
    }
    RefreshHeader(true);
    int index;
    Curve* curve = LegendHit(event.GetPosition(), &index);
    if (!curve) {
        return;
    }
    wxMenu* menu = CreateLegendMenu(index);
    // The menu opens under the legend box; PopupMenu returns only once it closes, so deleting it
    // afterwards is in order.
    PopupMenu(menu, curve->legendRect.x, curve->legendRect.y + curve->legendRect.height - 1);
    delete menu;
    // Repaints in case Show changed a curve's visibility.
    Refresh();
}

void PlotFrame::OnShowCurve(wxCommandEvent& event) {
    int id = event.GetId();
    // The extra id carries no index, so the curve saved when the menu opened is used.
    Curve* curve = CurveAt(id == kExtraShowId ? menuCurve : id);
    if (curve) {
        ToggleCurve(curve);
        Refresh();
    }
}

void PlotFrame::OnCurvePropertiesMenu(wxCommandEvent& event) {
    int id = event.GetId();
    // Ids below the offset belong to no curve.
    int index = id == kExtraPropertiesId ? menuCurve : id - kPropertiesOffset;
    if (Curve* curve = CurveAt(index)) {
        OnCurveProperties(curve);
    }
}

// ------------------------------------------------------------ other events

void PlotFrame::OnKeyDown(wxKeyEvent&) {
    // Consumed: keys must not reach the dialog's default handling.
}

void PlotFrame::OnSetFocus(wxFocusEvent&) {
    // Focus given to the panel passes on to the view.
    RefreshHeader(true);
}

void PlotFrame::OnEraseBackground(wxEraseEvent&) {
    // The paint handler covers the whole window.
}

void PlotFrame::OnHScroll(wxScrollEvent& event) {
    // The bar's position is in virtual pixels, the same unit as scrollX, and it moves the strip
    // and the view together.
    xAxis->Scroll(event.GetPosition(), xAxis->scrollY, true);
    view->Scroll(event.GetPosition(), view->scrollY, true);
}

void PlotFrame::OnVScroll(wxScrollEvent& event) {
    yAxis->Scroll(yAxis->scrollX, event.GetPosition(), true);
    view->Scroll(view->scrollX, event.GetPosition(), true);
}

void PlotFrame::OnZoomButton(wxCommandEvent& event) {
    // Each button runs one zoom step; the step methods return early when there is no data.
    switch (event.GetId()) {
        case kZoomInXId:
            ZoomInX();
            break;
        case kZoomOutXId:
            ZoomOutX();
            break;
        case kZoomInYId:
            ZoomInY();
            break;
        case kZoomOutYId:
            ZoomOutY();
            break;
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(PlotFrame, wxPanel)
    EVT_LEFT_DOWN(PlotFrame::OnLeftDown)
    EVT_RIGHT_DOWN(PlotFrame::OnRightDown)
    EVT_KEY_DOWN(PlotFrame::OnKeyDown)
    EVT_PAINT(PlotFrame::OnPaint)
    EVT_SET_FOCUS(PlotFrame::OnSetFocus)
    EVT_SIZE(PlotFrame::OnSize)
    EVT_COMMAND_SCROLL(PlotFrame::kHScrollId, PlotFrame::OnHScroll)
    EVT_COMMAND_SCROLL(PlotFrame::kVScrollId, PlotFrame::OnVScroll)
    EVT_MENU_RANGE(0, PlotFrame::kLastShowId, PlotFrame::OnShowCurve)
    EVT_MENU(PlotFrame::kExtraShowId, PlotFrame::OnShowCurve)
    EVT_MENU_RANGE(0, PlotFrame::kLastPropertiesId, PlotFrame::OnCurvePropertiesMenu)
    EVT_MENU(PlotFrame::kExtraPropertiesId, PlotFrame::OnCurvePropertiesMenu)
    EVT_SKIN_BUTTON_CLICKED(PlotFrame::kZoomInXId, PlotFrame::OnZoomButton)
    EVT_SKIN_BUTTON_CLICKED(PlotFrame::kZoomOutXId, PlotFrame::OnZoomButton)
    EVT_SKIN_BUTTON_CLICKED(PlotFrame::kZoomInYId, PlotFrame::OnZoomButton)
    EVT_SKIN_BUTTON_CLICKED(PlotFrame::kZoomOutYId, PlotFrame::OnZoomButton)
    EVT_ERASE_BACKGROUND(PlotFrame::OnEraseBackground)
wxEND_EVENT_TABLE()
