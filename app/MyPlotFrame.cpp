#include "MyPlotFrame.h"

#include <wx/settings.h>

#include "KivMainPage.h"
#include "PlotView.h"

wxIMPLEMENT_DYNAMIC_CLASS(MyPlotFrame, PlotFrame);

wxBEGIN_EVENT_TABLE(MyPlotFrame, PlotFrame) wxEND_EVENT_TABLE()

namespace {
// Adding 0.5 and truncating toward zero.
int Rounded(double v) {
    return static_cast<int>(v + 0.5);
}

}  // namespace

MyPlotFrame::MyPlotFrame() : owner(nullptr) {}

MyPlotFrame::MyPlotFrame(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : owner(nullptr) {
    Create(parent, id, pos, size, style);
}

bool MyPlotFrame::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style) {
    PlotFrame::Create(parent, id, pos, size, style);
    SetUp(parent);
    return true;
}

void MyPlotFrame::SetUp(wxWindow* parent) {
    owner = parent && parent->IsKindOf(wxCLASSINFO(KivMainPage)) ? static_cast<KivMainPage*>(parent)
                                                                 : nullptr;
    leftMargin = 15;
    UpdatePlotRect();
    Refresh();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    frameColour = face;
    Refresh();
    xAutoStep = false;
    viewColour = wxColour(220, 220, 230);
    view->SetBackgroundColour(viewColour);
    Refresh();
    hoverTips = true;
    refShown = false;
    Refresh();
    SetBackgroundColour(face);
    smooth = true;
    pointMarks = false;
}

void MyPlotFrame::GetVisibleBlocks(unsigned& first, unsigned& last) {
    const double width = plotRect.width;
    const double range = xModel.maxI - xModel.minI;
    first = last = xModel.minI;
    if (width <= 0) {
        return;  // no plot area yet: nothing beyond the start is shown
    }
    const float zoom = static_cast<float>(view->zoomX);
    int d = view->scrollX - leftMargin;
    if (d < 0) {
        d = 0;
    }
    if (d > leftMargin) {
        first = xModel.minI + Rounded(range / (width / d));
    }
    const double right = d + (plotRect.x + width - 1) / zoom;
    int end = xModel.minI + Rounded(range / (width / right));
    last = static_cast<unsigned>(end > xModel.maxI ? xModel.maxI : end);
}

wxString MyPlotFrame::GetToolTipText(int x, int y) {
    // While the main window analyses, nothing may read its engine.
    if (dataLength == 0 || (owner && owner->IsAnalysing())) {
        return wxEmptyString;
    }
    const double range = xModel.maxI - xModel.minI;
    // A band dragged into the left margin points before the first block.
    const int block = plotRect.width > 0 && x > 0
                          ? xModel.minI + Rounded(range / (plotRect.width / static_cast<double>(x)))
                          : xModel.minI;
    const float minF = static_cast<float>(yModel.minF);
    const int bottom = plotRect.y + plotRect.height;
    float v = static_cast<float>(yModel.maxF);
    bool valid;
    while (minF < v) {
        const int row = ValueToY(1, v, valid);
        const float next = v - 0.001f;
        // Far from zero a float no longer moves by 0.001: stop rather than spin.
        if (row == y || row >= bottom || next == v) {
            break;
        }
        v = next;
    }
    // A pane outside the main window knows no block length: the value alone.
    if (!owner) {
        return wxString::Format("%2.1f", v);
    }
    return wxString::Format("%2.1f\n%s", v, owner->FormatBlockTime(block));
}
