#pragma once

#include "PlotFrame.h"

class KivMainPage;

// The main window's plot pane: its look, the hover text with value and
// time, and the range of blocks it shows.
class MyPlotFrame : public PlotFrame {
  public:
    MyPlotFrame();
    MyPlotFrame(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style);
    void ClearOwner() { owner = nullptr; }
    void GetVisibleBlocks(unsigned& first, unsigned& last);
    wxString GetToolTipText(int x, int y) override;

    KivMainPage* owner;

  private:
    void SetUp(wxWindow* parent);

    wxDECLARE_DYNAMIC_CLASS(MyPlotFrame);
    wxDECLARE_EVENT_TABLE();
};
