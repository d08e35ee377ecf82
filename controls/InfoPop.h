#pragma once

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/panel.h>

// A small borderless window of text lines, the first one a bold title,
// shown beside a choice box's list without taking the focus.
class InfoPop : public wxFrame {
  public:
    InfoPop();

    // Lines split at line feeds, empty ones dropped; the window takes the
    // size of the text. A text of no lines leaves the size as it is.
    void SetText(const wxString& text);
    // Top-left corner at a screen position, shown without activating.
    void ShowAt(int x, int y);

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnEraseBackground(wxEraseEvent& event);

    wxColour borderColour;
    int margin;
    bool boldTitle;
    wxColour titleColour;
    wxColour textColour;
    wxColour backColour;
    wxArrayString lines;
    wxPanel* panel;
    int lineHeight;

  private:
    void Init();
};
