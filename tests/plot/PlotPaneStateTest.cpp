// What the view keeps across a relayout and a zoom step near its edges, the
// zoom band after a range selection (posted and real pointer events), and
// the pane's view operations before its children exist.
#include <wx/uiaction.h>

#include "AxisX.h"
#include "AxisY.h"
#include "GuiTest.h"
#include "PlotFixture.h"
#include "PlotView.h"
#include "XPointer.h"

namespace {

class PaneState : public PlotFixture {
  protected:
    // The size event a relayout brings, sent at once.
    void Relayout() {
        wxSizeEvent event(pane->GetSize(), pane->GetId());
        event.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(event);
    }
    wxPoint Scroll() const { return pane->view->GetViewStart(); }
};

// Scrolled to the left or top edge, or anywhere inside the margins, the view
// stays where it is; before, the origin came back one unit into the data.
TEST_F(PaneState, RelayoutKeepsAViewAtItsEdges) {
    MakeFlatPane(100);
    pane->yDragZoom = true;
    pane->Zoom(2, 2, 8.0, true);
    for (wxPoint at : {wxPoint(0, 0), wxPoint(3, 2), wxPoint(8, 5), wxPoint(0, 40)}) {
        pane->ScrollTo(at.x, at.y, true);
        ASSERT_EQ(Scroll(), at);
        Relayout();
        EXPECT_EQ(Scroll(), at);
        EXPECT_EQ(pane->xAxis->scrollX, at.x);
        EXPECT_EQ(pane->yAxis->scrollY, at.y);
    }
    // At 500 times the first unit is 2500 pixels wide and stays in view.
    pane->Zoom(0, 2, 500.0, true);
    pane->ScrollTo(0, 0, true);
    pane->SetSize(pane->GetSize() + wxSize(80, 0));
    PumpFor(50);
    EXPECT_EQ(Scroll().x, 0);
    bool valid;
    EXPECT_EQ(pane->ValueToX(0, 0, valid), pane->leftMargin);
}

// Zoomed back out to factor 1 from a step near the left (top) edge, the
// plot lies where an unzoomed plot lies, not shifted by the old scroll.
TEST_F(PaneState, ZoomingOutNearTheEdgeLeavesNoShift) {
    MakeFlatPane(1000);
    pane->yDragZoom = true;
    pane->Zoom(2, 2, 3.0, true);
    pane->ScrollTo(5, 4, true);
    while (pane->view->zoomX > 1.0) {
        pane->ZoomOutX();
    }
    while (pane->view->zoomY > 1.0) {
        pane->ZoomOutY();
    }
    EXPECT_EQ(Scroll(), wxPoint(0, 0));
    EXPECT_EQ(pane->xAxis->scrollX, 0);
    EXPECT_EQ(pane->yAxis->scrollY, 0);
    PumpFor(30);
    ASSERT_FALSE(scrolled.empty());
    EXPECT_EQ(scrolled.back(), 0);
}

// After a Shift selection a plain click is no drag: it zooms nothing.
TEST_F(PaneState, ClickAfterARangeSelectionZoomsNothing) {
    MakeFlatPane(1000);
    PlotView* view = pane->view;
    auto mouse = [&](wxEventType type, int x, bool shift) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, 100));
        event.SetShiftDown(shift);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, 100, true);
    mouse(wxEVT_MOTION, 200, true);
    mouse(wxEVT_LEFT_UP, 200, true);
    ASSERT_GT(pane->rangeEnd, pane->rangeStart);
    mouse(wxEVT_LEFT_DOWN, 300, false);
    mouse(wxEVT_LEFT_UP, 300, false);
    EXPECT_EQ(view->zoomX, 1.0);
    EXPECT_EQ(view->dragMode, PlotView::kNoDrag);
    // The same with the pointer and the Shift key of the X server.
    frame->Raise();
    PumpFor(50);
    wxUIActionSimulator keys;
    pane->rangeStart = pane->rangeEnd = 0;
    ASSERT_TRUE(XPointer::MoveTo(view, {100, 100}));
    keys.KeyDown(WXK_SHIFT);
    PumpFor(30);
    ASSERT_TRUE(XPointer::Press(view, {100, 100}));
    ASSERT_TRUE(XPointer::MoveTo(view, {150, 100}));
    ASSERT_TRUE(XPointer::Release(view, {200, 100}));
    keys.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(PumpUntil([&] { return pane->rangeEnd > pane->rangeStart; }))
        << "the real drag selected a range";
    ASSERT_TRUE(XPointer::Click(view, {300, 100}));
    EXPECT_TRUE(PumpUntil([&] { return view->dragMode == PlotView::kNoDrag; }));
    EXPECT_EQ(view->zoomX, 1.0);
    // A real zoom band still zooms.
    ASSERT_TRUE(XPointer::Press(view, {100, 100}));
    ASSERT_TRUE(XPointer::MoveTo(view, {150, 100}));
    ASSERT_TRUE(XPointer::Release(view, {200, 100}));
    EXPECT_TRUE(PumpUntil([&] { return view->zoomX > 1.0; }));
}

// A pane made by the default constructor has no children yet: its view
// operations do nothing.
TEST(PaneWithoutChildren, ViewOperationsDoNothing) {
    PlotFrame pane;
    pane.dataLength = 100;
    pane.SetVirtualSizes(400, 200, true);
    pane.ScrollTo(10, 10, true);
    pane.ScrollX(10, true);
    pane.ScrollY(10, true);
    pane.Zoom(0, 0, 1.0, true);
    pane.ZoomInX();
    pane.ZoomToRange(0, 10);
    pane.SaveViewOrigin(0, 0);
    pane.RestoreViewOrigin();
    pane.UpdateScrollbars();
    EXPECT_EQ(pane.view, nullptr);
    EXPECT_EQ(pane.plotRect, wxRect());
}

}  // namespace
