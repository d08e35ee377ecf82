/*
 * Builds the shown frame, the holder panel and the pane that each test uses, records the pane's
 * scroll and range-selection events through the holder, and tears it all down afterwards. MakePane
 * is the base. MakePaneWithView adds the 54 by 52 pixels the pane keeps around its drawing area,
 * and MakeFlatPane builds on it with a flat curve of n values. Settle pumps events and then clears
 * what was recorded, so a test sees only the events it causes itself. TearDown drops the curves
 * before destroying the frame, because the curves point into arrays the tests own.
 */
#include "PlotFixture.h"

#include "GuiTest.h"
#include "PlotView.h"

void PlotFixture::TearDown() {
    if (pane) {
        pane->ClearCurves();  // the tests' arrays are gone already
    }
    if (frame) {
        frame->Destroy();
        // Destroy on a top-level window is deferred, so events are pumped to let the frame go
        // before the next test.
        PumpFor(20);
    }
}

PlotFrame* PlotFixture::MakePane(wxSize size, bool sunken, PlotFrame* custom) {
    frame = new wxFrame(nullptr, wxID_ANY, "plot", wxPoint(0, 0), size + wxSize(100, 100));
    // A lone child would be stretched over the frame.
    holder = new wxPanel(frame);
    holder->Bind(wxEVT_PLOT_SCROLLED,
                 [this](wxCommandEvent& e) { scrolled.push_back(e.GetInt()); });
    holder->Bind(wxEVT_PLOT_RANGE_SELECTED, [this](wxCommandEvent&) { ++rangeEvents; });
    long style = sunken ? wxBORDER_SUNKEN | wxWANTS_CHARS : wxBORDER_NONE;
    pane = custom ? custom : new PlotFrame;
    pane->Create(holder, 10005, wxPoint(0, 0), size, style);
    frame->Show();
    Settle();
    return pane;
}

PlotFrame* PlotFixture::MakePaneWithView(wxSize viewSize, PlotFrame* custom) {
    // The pane surrounds the view with 54 pixels across and 52 down. A 600 by 200 view therefore
    // needs a 654 by 252 pane.
    return MakePane(viewSize + wxSize(54, 52), false, custom);
}

Curve* PlotFixture::AddData(std::vector<float>& values, const wxColour& colour) {
    pane->SetAxisRangeInt(0, 0, static_cast<int>(values.size()), false);
    return pane->AddCurve(static_cast<int>(values.size()), values.data(), "c", colour);
}

void PlotFixture::MakeFlatPane(int n) {
    MakePaneWithView(wxSize(500, 200));
    flat.assign(n, -20.0f);
    AddData(flat);
    Settle();
}

void PlotFixture::Settle() {
    PumpFor(60);
    // Events raised while building or adjusting the pane are discarded.
    scrolled.clear();
    rangeEvents = 0;
}
