/*
 * Paints the x-axis strip from the owner pane's x model in one of three ways. It can draw labels
 * from the pane's formatter at a fixed step, automatic ticks and labels spaced by the label width,
 * or the model's own label and tick lists thinned to the plot width. Columns come from the owner's
 * ValueToX, so marks line up with the view, which shares this strip's horizontal scroll and zoom.
 * A click or focus here hands focus to the pane's view. Float x ranges draw no marks.
 */
#include "AxisX.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <vector>

#include "AxisThinning.h"
#include "PlotFrame.h"
#include "PlotGeometry.h"

wxIMPLEMENT_DYNAMIC_CLASS(AxisX, scrlBase);

AxisX::AxisX() : owner(nullptr) {}

AxisX::AxisX(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : scrlBase(parent, id, pos, size, style), owner(nullptr) {}

void AxisX::FocusView() {
    if (owner) {
        owner->RefreshHeader(true);
    }
}

void AxisX::OnLeftDown(wxMouseEvent&) {
    FocusView();
}

void AxisX::OnSetFocus(wxFocusEvent&) {
    FocusView();
}

// Counts a column only strictly inside the visible span, leaving out the first and last client
// columns.
bool AxisX::Visible(int c) const {
    return scrollX < c && c < scrollX + GetClientSize().x - 1;
}

void AxisX::DrawLabel(wxDC& dc, int c, const wxString& text) {
    // Centred on column c, two pixels below the strip's scrolled top.
    dc.DrawText(text, c - dc.GetTextExtent(text).x / 2, scrollY + 2);
}

void AxisX::DrawTick(wxDC& dc, int c) {
    dc.DrawLine(c, 0, c, 3);
}

void AxisX::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PrepareDC(dc);
    // A strip whose pane has gone draws nothing from it.
    if (!owner) {
        return;
    }
    dc.SetBrush(wxBrush(owner->frameColour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    wxSize virt = GetVirtualSize();
    // Filling from the scroll origin covers the whole visible part.
    dc.DrawRectangle(scrollX, scrollY, virt.x, virt.y);
    if (owner->plotRect.width <= 1) {
        return;
    }
    dc.SetPen(wxPen(owner->axisColour, 1, wxPENSTYLE_SOLID));
    dc.SetFont(owner->font);
    dc.SetTextForeground(owner->GetForegroundColour());
    if (owner->xModel.floatRange) {
        return;
    }
    if (owner->xLabelsByFormat) {
        DrawByFormat(dc);
    } else if (owner->xAutoStep) {
        DrawAutoStep(dc);
    } else {
        DrawLists(dc);
    }
}

void AxisX::DrawByFormat(wxDC& dc) {
    const AxisData& x = owner->xModel;
    long long range = static_cast<long long>(x.maxI) - x.minI;
    // A step of 0 would never end.
    int step = std::max(1, owner->xLabelStep);
    wxString text;
    bool valid;
    // The loop reaches maxI when the step divides the range: 0..10 with step 2 gives 0, 2, ...,
    // 10, and then 12 < 12 fails. A last value past maxI, such as 10 for 0..9, fails ValueToX's
    // range check. long long keeps v from overflowing near the int limits.
    for (long long v = x.minI; v - x.minI < range + step; v += step) {
        int c = owner->ValueToX(0, static_cast<int>(v), valid);
        if (valid && Visible(c) && owner->FormatXLabel(static_cast<int>(v), text)) {
            DrawLabel(dc, c, text);
        }
    }
}

void AxisX::DrawAutoStep(wxDC& dc) {
    const AxisData& x = owner->xModel;
    long long range = static_cast<long long>(x.maxI) - x.minI;
    wxString text;
    owner->FormatXLabel(x.maxI, text);
    // The width of maxI's label sets the spacing.
    int tw = dc.GetTextExtent(text).x;
    bool valid;
    // u is the pixel width of five x units at the current zoom.
    int u = 5 * (owner->ValueToX(0, x.minI + 1, valid) - owner->ValueToX(0, x.minI, valid));
    int step = AxisThinning::AutoStep(static_cast<int>(range), tw, owner->plotRect.width);
    int every = AxisThinning::AutoEvery(tw, u);
    // k counts steps: each step gets a tick, and a label goes on the first step and then every
    // every-th one, so with every at 5 the labels fall on steps 0, 5 and 10.
    int k = 0;
    // Offsets stop short of the range, so maxI itself gets no tick.
    for (long long offset = 0; offset < range; offset += step) {
        int value = static_cast<int>(x.minI + offset);
        int c = owner->ValueToX(0, value, valid);
        if (valid && Visible(c)) {
            DrawTick(dc, c);
            if (k == 0) {
                owner->FormatXLabel(value, text);
                DrawLabel(dc, c, text);
            }
        }
        if (++k == every) {
            k = 0;
        }
    }
}

void AxisX::DrawLists(wxDC& dc) {
    const AxisData& x = owner->xModel;
    int width = owner->plotRect.width;
    int labelEvery =
        AxisThinning::XLabelEvery(dc.GetTextExtent(x.longestLabel).x, dc.GetTextExtent("0").x,
                                  static_cast<int>(x.labels.GetCount()), width);
    int tickSkip = AxisThinning::XTickSkip(static_cast<int>(x.ticks.GetCount()), width);
    // Only the entries that the thinning keeps are looked at.
    std::size_t labelStep = std::max(1, labelEvery);
    // tickSkip ticks are passed over after each drawn one. 400 ticks over 300 px give a skip of 2,
    // so a stride of 3.
    std::size_t tickStep = static_cast<std::size_t>(tickSkip) + 1;
    bool valid;
    for (std::size_t i = 0; i < x.labels.GetCount(); i += labelStep) {
        const TicEntry* entry = x.labels[i];
        int c = owner->ValueToX(0, entry->pos, valid);
        if (valid && Visible(c)) {
            DrawLabel(dc, c, entry->label);
        }
    }
    int right = scrollX + GetClientSize().x - 1;
    // One pair of end points per tick, from row 0 to row 3.
    std::vector<wxPoint> ends;
    for (std::size_t i = 0; i < x.ticks.GetCount(); i += tickStep) {
        int c = owner->ValueToX(0, x.ticks[i]->pos, valid);
        // Ticks left of the view would only be clipped.
        if (valid && c >= scrollX && c < right) {
            ends.emplace_back(c, 0);
            ends.emplace_back(c, 3);
        }
    }
    // One stroke: hundreds of ticks one by one cost more than the labels.
    DrawSegments(dc, ends);
}

// clang-format off
wxBEGIN_EVENT_TABLE(AxisX, scrlBase)
    EVT_LEFT_DOWN(AxisX::OnLeftDown)
    EVT_SET_FOCUS(AxisX::OnSetFocus)
    EVT_PAINT(AxisX::OnPaint)
wxEND_EVENT_TABLE()
