#pragma once

#include "scrlBase.h"

class PlotFrame;

// The x-axis strip under a pane's drawing area: labels and tick marks from
// the pane's x model, scrolled and zoomed horizontally with the view.
class AxisX : public scrlBase {
  public:
    AxisX();
    AxisX(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = 0);

    void ClearOwner() { owner = nullptr; }

    PlotFrame* owner;

  private:
    void DrawLabel(wxDC& dc, int c, const wxString& text);
    void DrawTick(wxDC& dc, int c);
    void DrawByFormat(wxDC& dc);
    void DrawAutoStep(wxDC& dc);
    void DrawLists(wxDC& dc);
    bool Visible(int c) const;

    void OnPaint(wxPaintEvent& event);
    void FocusView();
    void OnLeftDown(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    wxDECLARE_DYNAMIC_CLASS(AxisX);
    wxDECLARE_EVENT_TABLE();
};
