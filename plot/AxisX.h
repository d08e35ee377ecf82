#pragma once

#include <vector>

#include "TicEntry.h"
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
    // The list entries that the thinning keeps, and what they were kept for.
    struct Kept {
        int revision = -1;
        int labelEvery = 0;
        int tickEvery = 0;
        std::vector<const TicEntry*> labels;
        std::vector<const TicEntry*> ticks;
    };
    void UpdateKept(int labelEvery, int tickEvery);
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

    Kept kept;

    wxDECLARE_DYNAMIC_CLASS(AxisX);
    wxDECLARE_EVENT_TABLE();
};
