#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

class zrbFader;

// The knob of a fader: a child window showing the knob image and, when the
// fader's groups are enabled, a marker in the group's colour. A plain
// window, as the toolkit's static bitmap gets no paint events here.
class FaderBtn : public wxWindow {
  public:
    FaderBtn(zrbFader* owner, wxWindowID id, const wxBitmap& image);

    void SetBitmap(const wxBitmap& image);

    zrbFader* fader;
    wxColour groupColour;

  private:
    void OnLeftDown(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxBitmap bitmap;

    wxDECLARE_EVENT_TABLE();
};
