// Zoom modes, zoom steps, limits, scrolling, the scroll event and keeping
// the visible origin across a resize.
#include "AxisX.h"
#include "AxisY.h"
#include "GuiTest.h"
#include "PlotFixture.h"
#include "PlotView.h"

namespace {

class PlotZoom : public PlotFixture {};

TEST_F(PlotZoom, EmptyPaneIgnoresZoomAndPostsNoScrollEvent) {
    MakePaneWithView(wxSize(500, 200));
    // Zooming axes 0, 1 and 2 on a pane with no data leaves both zoom factors at 1.
    for (int axis : {0, 1, 2}) {
        pane->Zoom(axis, 2, 4.0, true);
    }
    pane->ZoomInX();
    pane->ZoomInY();
    EXPECT_EQ(pane->view->zoomX, 1.0);
    EXPECT_EQ(pane->view->zoomY, 1.0);
    pane->ScrollTo(10, 10, true);
    pane->SetSize(700, 300);
    PumpFor(50);
    // Scrolling and resizing with no data post no scroll event either.
    EXPECT_TRUE(scrolled.empty());
}

TEST_F(PlotZoom, ZoomModes) {
    MakeFlatPane(1000);
    pane->Zoom(2, 2, 30.0, true);
    EXPECT_EQ(pane->view->zoomX, 30.0);
    // The request is 30 for both axes. X takes 30, while Y stops at 20, the same limit the ZoomInY
    // loop reaches below.
    EXPECT_EQ(pane->view->zoomY, 20.0);
    EXPECT_EQ(pane->xAxis->zoomX, 30.0);
    EXPECT_EQ(pane->yAxis->zoomY, 20.0);
    // The plot area is 500 * 30 pixels less the two 8-pixel margins, which is 14984.
    EXPECT_EQ(pane->plotRect.width, 500 * 30 - 16);
    EXPECT_TRUE(pane->hScroll->IsShown());
    EXPECT_TRUE(pane->vScroll->IsShown());
    pane->ScrollTo(3000, 400, false);
    pane->Zoom(1, 1, 1.0, true);
    EXPECT_EQ(pane->view->zoomY, 1.0);
    // Resetting Y zoom returns the vertical scroll to 0 and leaves the horizontal scroll at 3000.
    EXPECT_EQ(pane->view->scrollY, 0);
    EXPECT_EQ(pane->view->scrollX, 3000);
    EXPECT_FALSE(pane->vScroll->IsShown());
    pane->Zoom(0, 1, 1.0, true);
    EXPECT_EQ(pane->view->zoomX, 1.0);
    EXPECT_EQ(pane->view->scrollX, 0);
    pane->Zoom(0, 2, 0.2, true);
    // A factor below 1 is raised to 1.
    EXPECT_EQ(pane->view->zoomX, 1.0);
    pane->Zoom(0, 0, 1.0, true);  // fit: one pixel per unit
    EXPECT_EQ(pane->view->GetVirtualSize().x, 1000);
    // The steps are: zoom both axes without the last flag, then reset both with it. The reset must
    // restore the 500 by 200 view at the origin.
    pane->Zoom(2, 2, 4.0, false);
    pane->Zoom(2, 1, 1.0, true);
    EXPECT_EQ(pane->view->GetVirtualSize(), wxSize(500, 200));
    EXPECT_EQ(pane->view->GetViewStart(), wxPoint(0, 0));
}

TEST_F(PlotZoom, ScrollBarsFollowTheView) {
    MakeFlatPane(1000);
    pane->Zoom(0, 2, 4.0, true);
    pane->ScrollTo(700, 0, true);
    // At zoom 4, the 500-pixel view gives a range of 2000. Thumb and page are each one view width.
    EXPECT_EQ(pane->hScroll->GetRange(), 2000);
    EXPECT_EQ(pane->hScroll->GetThumbSize(), 500);
    EXPECT_EQ(pane->hScroll->GetPageSize(), 500);
    pane->UpdateScrollbars();
    EXPECT_EQ(pane->hScroll->GetThumbPosition(), 700);
    // A thumb drag to 1200 must scroll the view and the x axis strip together.
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, PlotFrame::kHScrollId, 1200, wxHORIZONTAL);
    event.SetEventObject(pane->hScroll);
    pane->hScroll->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(pane->view->scrollX, 1200);
    EXPECT_EQ(pane->xAxis->scrollX, 1200);
}

TEST_F(PlotZoom, ZoomStepSizes) {
    MakeFlatPane(1000);
    // With 1000 units, each X step is 5: 1 goes to 6, and two steps out return to 1 without going
    // below it. Y steps by 1 and stops at 20.
    EXPECT_DOUBLE_EQ(pane->GetZoomStepX(), 5.0);
    pane->ZoomInX();
    EXPECT_DOUBLE_EQ(pane->view->zoomX, 6.0);
    EXPECT_DOUBLE_EQ(pane->xAxis->zoomX, 6.0);
    pane->ZoomOutX();
    pane->ZoomOutX();
    EXPECT_DOUBLE_EQ(pane->view->zoomX, 1.0);
    pane->ZoomInY();
    pane->ZoomInY();
    EXPECT_DOUBLE_EQ(pane->view->zoomY, 3.0);
    EXPECT_DOUBLE_EQ(pane->yAxis->zoomY, 3.0);
    pane->ZoomOutY();
    EXPECT_DOUBLE_EQ(pane->view->zoomY, 2.0);
    for (int i = 0; i < 30; ++i) {
        pane->ZoomInY();
    }
    EXPECT_DOUBLE_EQ(pane->view->zoomY, 20.0);
    // The first pane is destroyed here and the pointers are reset. The fixture's own TearDown then
    // handles the second pane.
    TearDown();
    frame = nullptr;
    pane = nullptr;
    MakeFlatPane(100000);
    // With 100000 units the X step is 1, and 600 steps stop at the limit of 500.
    EXPECT_DOUBLE_EQ(pane->GetZoomStepX(), 1.0);
    for (int i = 0; i < 600; ++i) {
        pane->ZoomInX();
    }
    EXPECT_DOUBLE_EQ(pane->view->zoomX, 500.0);
}

TEST_F(PlotZoom, StepKeepsLeftEdgeOrCentre) {
    MakeFlatPane(1000);
    pane->Zoom(0, 2, 4.0, true);
    pane->ScrollTo(8, 0, true);
    pane->ZoomInX();
    EXPECT_EQ(pane->view->scrollX, 8);  // within the margin: the left edge stays
    pane->ScrollTo(1000, 0, true);
    int cw = pane->view->GetClientSize().x;
    // The centre of the visible part is taken as a fraction of the virtual width. After the zoom
    // it must stay within one virtual pixel of where it was.
    double centre = (1000.0 + cw / 2) / pane->view->GetVirtualSize().x;
    pane->ZoomInX();
    double after = (pane->view->scrollX + cw / 2.0) / pane->view->GetVirtualSize().x;
    EXPECT_NEAR(after, centre, 1.0 / pane->view->GetVirtualSize().x);
    EXPECT_EQ(pane->xAxis->scrollX, pane->view->scrollX);
}

TEST_F(PlotZoom, ScrollEventCarriesTheLeftEdgeInThePlot) {
    MakeFlatPane(1000);
    pane->Zoom(0, 2, 4.0, true);
    Settle();
    pane->ScrollTo(500, 0, true);
    pane->ScrollTo(3, 0, true);
    PumpFor(30);
    ASSERT_GE(scrolled.size(), 2u);
    // The event carries the scroll position less the 8-pixel left margin: 500 gives 492, and 3
    // gives 0.
    EXPECT_EQ(scrolled[scrolled.size() - 2], 500 - 8);
    EXPECT_EQ(scrolled.back(), 0);  // never below 0
    Settle();
    pane->ZoomInX();  // a zoom at the left edge changes the visible range too
    PumpFor(30);
    EXPECT_FALSE(scrolled.empty());
    Settle();
    // A resize changes the visible range, so it posts an event as well.
    pane->SetSize(800, 300);
    PumpFor(50);
    EXPECT_FALSE(scrolled.empty());
}

TEST_F(PlotZoom, ResizeKeepsTheVisibleOrigin) {
    MakeFlatPane(10000);
    pane->Zoom(0, 2, 10.0, true);
    pane->ScrollTo(2000, 0, true);
    auto leftUnit = [&] {
        // This converts the left edge into data units: (scrollX - leftMargin) * 10000 /
        // plotRect.width. A resize must move it by less than one unit.
        return (pane->view->scrollX - pane->leftMargin) * 10000.0 / pane->plotRect.width;
    };
    double before = leftUnit();
    pane->SetSize(900, 300);
    PumpFor(50);
    EXPECT_NEAR(leftUnit(), before, 1.0);
    EXPECT_EQ(pane->xAxis->scrollX, pane->view->scrollX);
}

TEST_F(PlotZoom, ZoomToRange) {
    MakeFlatPane(1000);
    pane->ZoomToRange(100, 200);
    EXPECT_DOUBLE_EQ(pane->view->zoomX, 9.9);
    bool valid;
    // After zooming to a range, the start of that range sits 3 pixels right of the view's left
    // edge.
    EXPECT_EQ(pane->view->scrollX, pane->ValueToX(0, 100, valid) - 3);
    pane->ZoomToRange(300, 300);  // equal bounds: as far as one unit
    EXPECT_DOUBLE_EQ(pane->view->zoomX, 500.0);
    pane->ZoomToRange(5000, 6000);  // outside the range
    // A range beyond the data scrolls back to the start.
    EXPECT_EQ(pane->view->scrollX, 0);
}

TEST_F(PlotZoom, MaxZoomAndCopyView) {
    MakeFlatPane(1000);
    // The limits cap X at 8 and Y at 2, so a request of 30 for both axes lands at 8 and 2.
    pane->SetMaxZoom(8, 2);
    pane->Zoom(2, 2, 30.0, true);
    EXPECT_EQ(pane->view->zoomX, 8.0);
    EXPECT_EQ(pane->yAxis->zoomY, 2.0);
    pane->ScrollTo(900, 100, true);
    PlotFrame* other = new PlotFrame(holder, wxID_ANY, wxPoint(0, 300), pane->GetSize());
    // CopyView must carry over the zoom, the view start, the axis scroll, the virtual size and the
    // plot rectangle.
    other->CopyView(pane);
    EXPECT_EQ(other->view->zoomX, 8.0);
    EXPECT_EQ(other->view->GetViewStart(), pane->view->GetViewStart());
    EXPECT_EQ(other->xAxis->scrollX, 900);
    EXPECT_EQ(other->view->GetVirtualSize(), pane->view->GetVirtualSize());
    EXPECT_EQ(other->plotRect, pane->plotRect);
}

}  // namespace
