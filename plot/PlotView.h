#pragma once

#include <wx/event.h>
#include <wx/overlay.h>
#include <wx/timer.h>

#include <vector>

#include "TicList.h"
#include "scrlBase.h"

class Curve;
class PlotFrame;
class wxToolTip;

// Posted to the pane's parent: the view scrolled or changed its virtual size
// (integer: visible left edge as an offset into the plot rectangle), and a
// range was selected with a Shift drag (range in rangeStart, rangeEnd).
wxDECLARE_EVENT(wxEVT_PLOT_SCROLLED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_PLOT_RANGE_SELECTED, wxCommandEvent);
#define EVT_PLOT_SCROLLED(id, fn) \
    wx__DECLARE_EVT1(wxEVT_PLOT_SCROLLED, id, wxCommandEventHandler(fn))
#define EVT_PLOT_RANGE_SELECTED(id, fn) \
    wx__DECLARE_EVT1(wxEVT_PLOT_RANGE_SELECTED, id, wxCommandEventHandler(fn))

// The drawing area of a plot pane: paints the model of its owner pane and
// turns mouse input into zooming, range selection, panning and tool-tips.
class PlotView : public scrlBase {
  public:
    enum { kTimerId = 111 };
    enum DragMode { kNoDrag = 0, kBandDrag = 1, kPanDrag = 2 };

    PlotView();
    PlotView(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void UpdateVirtualSize(int w, int h, bool refresh) override;
    void Scroll(int x, int y, bool refresh) override;

    // Draws the visible part of the plot into any surface of the client's size.
    void DrawPlot(wxDC& dc);
    void DrawCursor(int x);
    void DrawBand(wxDC& dc);
    void DrawCurves(wxDC& dc);
    void DrawCurvesXY(wxDC& dc);
    void ClearBand();

    PlotFrame* owner;
    int pressX;
    int pressY;
    int dragX;
    int dragY;
    int dragMode;
    wxRect band;
    wxTimer timer;
    int autoScroll;
    int penWidth;
    wxOverlay overlay;

  protected:
    wxSize DoGetBestSize() const override;
    void OnZoomChanged() override;

  private:
    void Init();
    void PostScrolled();
    void PostToParent(wxEventType type);
    void SetTip(const wxString& text);
    bool Zoomable() const;
    // What a press of the left or right button does first; false when
    // there is nothing to drag.
    bool BeginPress();
    void DrawGrid(wxDC& dc);
    void DrawYGrid(wxDC& dc);
    void DrawXGrid(wxDC& dc);
    void DrawXLine(wxDC& dc, int c);
    void DrawLevelAndMarkers(wxDC& dc);
    void SetCurvePen(wxDC& dc, const Curve& curve);
    void DrawCurveLine(wxDC& dc, std::vector<wxPoint>& points, bool spline);
    void DrawInvertedLine(wxDC& dc, int c, int top, int bottom);
    float CurveValue(float v, bool clamp) const;
    int FirstIndexAtOrAfter(const Curve& curve, int column, int from) const;
    int CurveColumn(const Curve& curve, int index, bool& valid) const;
    int CurveRow(const Curve& curve, int index) const;
    void CollectPoints(const Curve& curve, int first, int end, std::vector<wxPoint>& points) const;
    void CollectColumns(const Curve& curve, int first, int end, std::vector<wxPoint>& points,
                        std::vector<wxPoint>& spans) const;
    void EraseBand();
    void SelectRange();
    void ZoomToBand();
    void UpdateBandX(int x);
    void UpdateBandY(int y);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);

    // What the grid lines from the x lists were computed from.
    struct ListGridKey {
        const TicList* list = nullptr;
        int revision = -1;
        std::size_t count = 0;
        wxRect plotRect;
        int minI = 0;
        int maxI = 0;
        bool logScale = false;
        int minDistance = 0;
        bool operator==(const ListGridKey& o) const {
            return list == o.list && revision == o.revision && count == o.count &&
                   plotRect == o.plotRect && minI == o.minI && maxI == o.maxI &&
                   logScale == o.logScale && minDistance == o.minDistance;
        }
    };
    const std::vector<int>& ListGridColumns();
    void AscendingGridColumns(const TicList& list);

    ListGridKey gridKey;
    std::vector<int> gridColumns;
    bool bandDrawn;  // the overlay holds a band on the screen
    wxToolTip* tip;  // owned by the window once attached

    wxDECLARE_DYNAMIC_CLASS(PlotView);
    wxDECLARE_EVENT_TABLE();
};
