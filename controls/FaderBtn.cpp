#include "FaderBtn.h"

#include <wx/dcbuffer.h>
#include <wx/weakref.h>

#include "zrbFader.h"

// clang-format off
wxBEGIN_EVENT_TABLE(FaderBtn, wxWindow)
    EVT_LEFT_DOWN(FaderBtn::OnLeftDown)
    EVT_LEFT_DCLICK(FaderBtn::OnLeftDown)
    EVT_PAINT(FaderBtn::OnPaint)
wxEND_EVENT_TABLE()
// clang-format on

FaderBtn::FaderBtn(zrbFader* owner, wxWindowID id, const wxBitmap& image)
    : fader(owner), groupColour(0, 0, 0), bitmap(image) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize size = image.IsOk() ? image.GetSize() : wxSize(1, 1);
    Create(owner, id, wxDefaultPosition, size, 0, "staticBitmap");
}

void FaderBtn::SetBitmap(const wxBitmap& image) {
    bitmap = image;
    if (image.IsOk()) {
        SetSize(image.GetSize());
    }
    Refresh();
}

void FaderBtn::OnLeftDown(wxMouseEvent& event) {
    // The fader sees the press in its own coordinates, with the grab point's
    // offset from the knob's centre carried in x.
    wxMouseEvent forwarded(event);
    forwarded.m_x = event.GetY() - GetSize().y / 2;
    forwarded.m_y = event.GetY() + GetPosition().y;
    forwarded.SetId(GetId());
    forwarded.SetEventObject(this);
    // A change handler run at once may destroy the fader and this knob.
    wxWeakRef<zrbFader> alive(fader);
    fader->HandlePress(forwarded);
    if (alive && !fader->HasFocus()) {
        fader->SetFocus();
    }
}

void FaderBtn::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(fader->GetBackgroundColour()));
    dc.DrawRectangle(wxRect(size));
    if (bitmap.IsOk()) {
        dc.DrawBitmap(bitmap, 0, 0, true);
    }
    if (fader->groupsEnabled) {
        dc.SetPen(wxPen(groupColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(groupColour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(size.x / 2 - 2, size.y / 2 - 2, 5, 5);
        // The line from x = 1 up to w - 1, as a rectangle: crisp ends.
        dc.DrawRectangle(1, size.y / 2, size.x - 2, 1);
    }
}
