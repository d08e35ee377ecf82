#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>

#include "AxisData.h"
#include "Curve.h"
#include "CurveList.h"
#include "PlotView.h"  // the pane's events

class AxisX;
class AxisY;
class zrbButton;

// One plot pane: curves, two axis models, zoom and scroll state, a playback
// cursor, a legend header, and the child windows that show them. Users set
// most settings by writing the public members.
class PlotFrame : public wxPanel {
  public:
    enum ChildId {
        kViewId = 12000,
        kXAxisId = 12001,
        kYAxisId = 12002,
        kHScrollId = 12003,
        kVScrollId = 12004,
        kZoomInXId = 12007,
        kZoomOutXId = 12008,
        kZoomInYId = 12009,
        kZoomOutYId = 12010,
    };
    // Legend menu: "Show" of curve i is id i, "Properties..." id i + 20, for
    // the first 17 curves; later curves use the two extra ids.
    enum MenuId {
        kLastShowId = 16,
        kPropertiesOffset = 20,
        kLastPropertiesId = 36,
        kExtraShowId = 37,
        kExtraPropertiesId = 38,
    };

    PlotFrame();
    PlotFrame(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~PlotFrame() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Text of the x label at value; with xLabelsByFormat a false result
    // suppresses the label and its grid line.
    virtual bool FormatXLabel(int value, wxString& text);
    // The legend menu's "Properties..." item.
    virtual void OnCurveProperties(Curve* curve);
    // Hover text; x from the plot rectangle's left edge, y a virtual row.
    virtual wxString GetToolTipText(int x, int y);
    using wxPanel::GetToolTipText;

    // Axis model; axis 0 is x, any other value y.
    void SetAxisRangeInt(int axis, int min, int max, bool log);
    void SetAxisRangeFloat(int axis, float min, float max, bool log);
    void AddTickInt(int axis, int pos);
    void AddTickFloat(int axis, float value);
    void AddTickLabelInt(int axis, int pos, const wxString& text);
    void AddTickLabelFloat(int axis, float value, const wxString& text);
    void AddMarker(int axis, int pos, Curve* curve);
    void ClearXTicks();
    void ClearYTicks();
    // The x labels and ticks of another pane, whose entries both panes then
    // share until one of them changes its lists; the markers stay.
    void ShareXTicks(const PlotFrame& other);

    // Values to the drawing area's virtual pixels.
    int ValueToX(int axis, int value, bool& valid) const;
    int ValueToY(int axis, float value, bool& valid) const;

    // Curves point at arrays the caller owns; the last curve added sets
    // dataLength (lengthOverride when not 0, else count).
    Curve* AddCurve(int count, float* values, const wxString& name, const wxColour& colour,
                    int xStep = 1, int lengthOverride = 0, int group = -1);
    Curve* AddCurveXY(int count, int* xPositions, float* values, const wxString& name,
                      const wxColour& colour, int xStep = 1, int lengthOverride = 0,
                      int group = -1);
    void ClearCurves();
    void RemoveCurve(const wxString& name);
    void RemoveCurve(Curve* curve);
    Curve* FindCurve(const wxString& name);
    void ShowCurve(const wxString& name, bool show);
    int CollectGroup(int group, CurveList& list);
    void UpdateZoomButtons();

    // View state.
    void UpdatePlotRect();
    void SetVirtualSizes(int w, int h, bool refresh);
    void ScrollTo(int x, int y, bool refresh);
    void ScrollX(int x, bool refresh);
    void ScrollY(int y, bool refresh);
    void UpdateScrollbars();
    // axis 0 x, 1 y, 2 both; mode 0 fit to the data, 1 factor 1, 2 factor.
    void Zoom(int axis, int mode, double factor, bool refresh);
    void ZoomInX();
    void ZoomOutX();
    void ZoomInY();
    void ZoomOutY();
    void ZoomXKeepCentre(double f);
    void ZoomYKeepCentre(double f);
    void ZoomKeepCentre(int axis, double factor, bool refresh);
    void CopyView(PlotFrame* other);
    void SaveViewOrigin(int a, int b);
    void RestoreViewOrigin();
    void SetMaxZoom(double x, double y);
    double GetZoomStepX() const;
    void ZoomToRange(int first, int last);

    // Playback cursor, drawn as an inverted line without a repaint.
    void ResetCursor();
    void SetCursorPos(int x);

    void RefreshHeader(bool focusView);
    void LayoutLegend();
    // The legend menu of the curve at index (null when there is none).
    wxMenu* CreateLegendMenu(int index);

    AxisX* xAxis;
    AxisY* yAxis;
    PlotView* view;
    int yAxisLeft;
    int headerHeight;
    int rightMargin;
    int bottomMargin;
    int yAxisWidth;
    int xAxisHeight;
    int leftMargin;
    int topMargin;
    wxRect plotRect;
    int dataLength;
    wxColour frameColour;
    wxColour viewColour;
    wxColour axisColour;
    wxColour gridColour;
    wxColour markColour;
    wxColour titleColour;
    wxFont font;
    bool smooth;
    bool yDragZoom;
    bool xAutoStep;
    bool pointMarks;
    bool linearToDb;
    bool contextMenu;
    bool propertiesItem;
    bool hasXPositions;
    bool xLabelsByFormat;
    int xLabelStep;
    bool hoverTips;
    bool legendClick;
    int cursorPos;
    int cursorDrawn;
    int minXLabelDistance;
    AxisData xModel;
    AxisData yModel;
    CurveList curves;
    wxString title;
    struct SavedOrigin {
        int i = 0;
        float f = 0.0f;
        // Pixels before the plot rectangle of a point in its margin, else 0.
        int margin = 0;
    };
    SavedOrigin savedX;
    SavedOrigin savedY;
    wxScrollBar* hScroll;
    wxScrollBar* vScroll;
    int barSize;
    zrbButton* zoomInX;
    zrbButton* zoomOutX;
    zrbButton* zoomInY;
    zrbButton* zoomOutY;
    float zoomStep;
    wxColour levelColour;
    float levelValue;
    bool levelShown;
    int levelStyle;
    bool refShown;
    float refValue;
    wxColour refColour;
    int rangeStart;
    int rangeEnd;
    bool rangeMode;
    wxColour rangeColour;

  protected:
    wxSize DoGetBestSize() const override;

  private:
    void Init();
    // Whether the drawing area and both strips exist.
    bool HasChildren() const;
    void CreateChildren();
    void CreateZoomButtons();
    void LayoutChildren();
    AxisData& Model(int axis) { return axis == 0 ? xModel : yModel; }
    void AddEntry(AxisData& model, TicList& list, int pos, double value, const wxString& label,
                  Curve* curve);
    Curve* AppendCurve(Curve* curve, int lengthOverride);
    void DeleteMarkers();
    void ToggleCurve(Curve* curve);
    Curve* CurveAt(int index);
    Curve* LegendHit(const wxPoint& point, int* index);
    void SetZoomXOf(double f);
    void SetZoomYOf(double f);
    void KeepCentreX(double f);
    void KeepCentreY(double f);
    void FinishZoom(bool refresh);
    void ZoomStepX(double f);
    void ZoomStepY(double f);
    void DrawLegend(wxDC& dc);
    bool HeaderHasFocus() const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnHScroll(wxScrollEvent& event);
    void OnVScroll(wxScrollEvent& event);
    void OnShowCurve(wxCommandEvent& event);
    void OnCurvePropertiesMenu(wxCommandEvent& event);
    void OnZoomButton(wxCommandEvent& event);

    int menuCurve;  // index of the curve whose legend menu is open

    wxDECLARE_DYNAMIC_CLASS(PlotFrame);
    wxDECLARE_EVENT_TABLE();
};
