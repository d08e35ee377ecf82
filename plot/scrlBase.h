#pragma once

#include <wx/window.h>

// Window base of a plot pane's drawing area and axis strips: a virtual area
// of the client size times a zoom factor per axis, and a scroll position into
// it. It owns no scroll bars; the pane moves its windows together.
class scrlBase : public wxWindow {
  public:
    scrlBase();
    scrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void Reset();
    void PrepareDC(wxDC& dc) override;
    virtual void Scroll(int x, int y, bool refresh);
    void SetZoom(double f, bool refresh);
    void SetZoomX(double f, bool refresh);
    void SetZoomY(double f, bool refresh);
    virtual void UpdateVirtualSize(int w, int h, bool refresh);
    wxPoint GetViewStart() const { return wxPoint(scrollX, scrollY); }

    int scrollX;
    int scrollY;
    double zoomX;
    double zoomY;
    double maxZoomX;
    double maxZoomY;

  protected:
    // Called after a zoom factor changed the virtual size.
    virtual void OnZoomChanged() {}

  private:
    void Init();
    void ApplyZoomToVirtualSize(bool refresh);
    static double ClampZoom(double f, double limit);
    void OnEraseBackground(wxEraseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(scrlBase);
    wxDECLARE_EVENT_TABLE();
};
