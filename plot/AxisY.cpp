/*
 * Paints the y-axis strip from the owner pane's y model. Labels are right-aligned against the view
 * and short ticks sit at its edge, at rows from the owner's ValueToY. Only float y ranges get
 * marks. Labels and ticks are thinned with one stride taken from the text height, so a pane that
 * keeps the same entries in both lists gets a tick beside each label. A click or focus here hands
 * focus to the pane's view.
 */
#include "AxisY.h"

#include <wx/dcbuffer.h>

#include "AxisThinning.h"
#include "PlotFrame.h"

wxIMPLEMENT_DYNAMIC_CLASS(AxisY, scrlBase);

AxisY::AxisY() : owner(nullptr) {}

AxisY::AxisY(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : scrlBase(parent, id, pos, size, style), owner(nullptr) {}

void AxisY::FocusView() {
    if (owner) {
        owner->RefreshHeader(true);
    }
}

void AxisY::OnLeftDown(wxMouseEvent&) {
    FocusView();
}

void AxisY::OnSetFocus(wxFocusEvent&) {
    FocusView();
}

void AxisY::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PrepareDC(dc);
    if (!owner) {
        return;
    }
    wxSize virt = GetVirtualSize();
    dc.SetBrush(wxBrush(owner->frameColour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(scrollX, scrollY, virt.x, virt.y);
    if (owner->plotRect.height <= 1) {
        return;
    }
    dc.SetPen(wxPen(owner->axisColour, 1, wxPENSTYLE_SOLID));
    dc.SetFont(owner->font);
    dc.SetTextForeground(owner->GetForegroundColour());
    const AxisData& y = owner->yModel;
    if (!y.floatRange) {
        return;
    }
    wxCoord w, h, descent;
    // The line height is the text height of digits plus their descent plus one pixel.
    dc.GetTextExtent("123", &w, &h, &descent);
    int every = AxisThinning::YEvery(owner->plotRect.height, h + descent + 1,
                                     static_cast<int>(y.labels.GetCount()));
    // Rows at or below the client's bottom edge, in scrolled coordinates, are skipped.
    int bottom = GetClientSize().y + scrollY;
    bool valid;
    AxisThinning::ForEachY(y.labels, y, every, [&](const TicEntry* entry) {
        int r = owner->ValueToY(1, entry->value, valid);
        if (r < bottom) {
            wxSize extent = dc.GetTextExtent(entry->label);
            dc.DrawText(entry->label, virt.x - extent.x - 5, r - extent.y / 2);
        }
    });
    AxisThinning::ForEachY(y.ticks, y, every, [&](const TicEntry* entry) {
        int r = owner->ValueToY(1, entry->value, valid);
        if (r < bottom) {
            dc.DrawLine(scrollX + virt.x - 4, r, scrollX + virt.x - 1, r);
        }
    });
}

// clang-format off
wxBEGIN_EVENT_TABLE(AxisY, scrlBase)
    EVT_LEFT_DOWN(AxisY::OnLeftDown)
    EVT_SET_FOCUS(AxisY::OnSetFocus)
    EVT_PAINT(AxisY::OnPaint)
wxEND_EVENT_TABLE()
