#pragma once

#include "scrlBase.h"

class PlotFrame;

// The y-axis strip left of a pane's drawing area: labels and tick marks from
// the pane's y model, scrolled and zoomed vertically with the view.
class AxisY : public scrlBase {
  public:
    AxisY();
    AxisY(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = 0);

    void ClearOwner() { owner = nullptr; }

    PlotFrame* owner;

  private:
    void OnPaint(wxPaintEvent& event);
    void FocusView();
    void OnLeftDown(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    wxDECLARE_DYNAMIC_CLASS(AxisY);
    wxDECLARE_EVENT_TABLE();
};
