// Mouse input of the drawing area: zoom band, range selection, wheel, middle
// button, panning, hover tool-tips, and the cursor line that moves without a
// repaint.
#include <wx/tooltip.h>

#include "AxisX.h"
#include "AxisY.h"
#include "GuiTest.h"
#include "PlotCursors.h"
#include "PlotFixture.h"
#include "PlotView.h"

namespace {

// The tip text is the pane position as x/y, so HoverTipComesFromThePane can check which position
// the view hands to the pane.
class TipPane : public PlotFrame {
  public:
    wxString GetToolTipText(int x, int y) override { return wxString::Format("%d/%d", x, y); }
};

class PlotInput : public PlotFixture {
  protected:
    // A flat curve of n points at -40. With 600 pixels and the 8-pixel margins the band tests
    // show, the plot is 584 pixels wide.
    void Make(int n = 1000) {
        MakePaneWithView(wxSize(600, 200), new TipPane);
        values.assign(n, -40.0f);
        AddData(values);
        Settle();
        view = pane->view;
    }
    // Events go straight to the view's handler without a real pointer, so the handlers run before
    // this returns; m_wheelRotation is set directly and matters only to wheel events.
    void Mouse(wxEventType type, int x, int y, bool shift = false, int rotation = 0) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetShiftDown(shift);
        event.m_wheelRotation = rotation;
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    }
    // Press, one motion and release on row 100. The band includes both ends, so Drag(100, 102) is
    // 3 pixels wide.
    void Drag(int from, int to, bool shift = false) {
        Mouse(wxEVT_LEFT_DOWN, from, 100, shift);
        Mouse(wxEVT_MOTION, to, 100, shift);
        Mouse(wxEVT_LEFT_UP, to, 100, shift);
    }
    std::vector<float> values;
    PlotView* view = nullptr;
};

TEST_F(PlotInput, BandOfThreePixelsZoomsTwoDoesNot) {
    Make();
    Drag(100, 101);  // band width 2
    EXPECT_EQ(view->zoomX, 1.0);
    EXPECT_FALSE(view->HasCapture());
    // The zoom is the view width over the band width: 600 / 3 = 200, and the axis strip gets the
    // same factor.
    Drag(100, 102);  // band width 3
    EXPECT_DOUBLE_EQ(view->zoomX, 200.0);
    EXPECT_DOUBLE_EQ(pane->xAxis->zoomX, 200.0);
    EXPECT_EQ(view->zoomY, 1.0);
    EXPECT_EQ(view->dragMode, PlotView::kNoDrag);
    // The band's left edge becomes the visible left edge.
    double unit = (view->scrollX - pane->leftMargin) * 1000.0 / pane->plotRect.width;
    EXPECT_NEAR(unit, (100 - 8) * 1000.0 / 584, 1.0);
    Drag(100, 103);
    EXPECT_DOUBLE_EQ(view->zoomX, 500.0);
}

TEST_F(PlotInput, BandIsDrawnOverTheViewAndLeavesNoTrace) {
    Make();
    CaptureWindow(view);
    wxImage before = GrabScreen(view);
    auto changed = [&](const wxImage& now, int x) {
        for (int y = 0; y < now.GetHeight(); ++y) {
            if (now.GetRed(x, y) != before.GetRed(x, y)) {
                return true;
            }
        }
        return false;
    };
    Mouse(wxEVT_LEFT_DOWN, 100, 100);
    Mouse(wxEVT_MOTION, 300, 100);
    PumpFor(30);
    wxImage during = GrabScreen(view);
    EXPECT_TRUE(changed(during, 100));  // the band's dotted edges
    EXPECT_TRUE(changed(during, 300));
    Mouse(wxEVT_MOTION, 200, 100);  // moving it restores what it covered
    PumpFor(30);
    during = GrabScreen(view);
    EXPECT_FALSE(changed(during, 300));
    EXPECT_TRUE(changed(during, 200));
    Mouse(wxEVT_MOTION, 101, 100);  // too small to zoom
    Mouse(wxEVT_LEFT_UP, 101, 100);
    PumpFor(50);
    wxImage after = GrabScreen(view);
    EXPECT_EQ(view->zoomX, 1.0);
    // After a release too small to zoom, the band's edges must be gone without any zoom forcing a
    // full repaint.
    EXPECT_FALSE(changed(after, 100));
    EXPECT_FALSE(changed(after, 101));
}

TEST_F(PlotInput, PressDuringAPanDoesNotCaptureTwice) {
    Make();
    // A left press while the right button pans must not capture the mouse a second time; after
    // both releases no capture may remain.
    Mouse(wxEVT_RIGHT_DOWN, 300, 100);
    Mouse(wxEVT_LEFT_DOWN, 310, 100);
    Mouse(wxEVT_LEFT_UP, 310, 100);
    Mouse(wxEVT_RIGHT_UP, 310, 100);
    EXPECT_FALSE(view->HasCapture());
}

TEST_F(PlotInput, BandZoomsVerticallyWhenAsked) {
    Make();
    pane->yDragZoom = true;
    Mouse(wxEVT_LEFT_DOWN, 100, 50);
    Mouse(wxEVT_MOTION, 399, 149);
    // The band from 100,50 to 399,149, both ends included, is 300 by 100, so the zoom is 600 / 300
    // = 2 across and 200 / 100 = 2 down, and the vertical scrollbar appears.
    EXPECT_EQ(view->band, wxRect(100, 50, 300, 100));
    Mouse(wxEVT_LEFT_UP, 399, 149);
    EXPECT_DOUBLE_EQ(view->zoomX, 2.0);
    EXPECT_DOUBLE_EQ(view->zoomY, 2.0);
    EXPECT_DOUBLE_EQ(pane->yAxis->zoomY, 2.0);
    EXPECT_TRUE(pane->vScroll->IsShown());
}

TEST_F(PlotInput, BandStaysInsideTheMargin) {
    Make();
    Mouse(wxEVT_LEFT_DOWN, 50, 100);
    // Dragging left into the margin clamps the band's left edge to leftMargin and its width to
    // what lies up to the press at 50; dragging past the right side clamps its right edge to 600.
    Mouse(wxEVT_MOTION, 2, 100);
    EXPECT_EQ(view->band.x, pane->leftMargin);
    EXPECT_EQ(view->band.width, 50 - pane->leftMargin + 1);
    Mouse(wxEVT_MOTION, 900, 100);
    EXPECT_EQ(view->band.x + view->band.width, 600);
    Mouse(wxEVT_LEFT_UP, 900, 100);
}

TEST_F(PlotInput, BandPressedInsideTheMarginZooms) {
    Make();
    pane->yDragZoom = true;
    Mouse(wxEVT_LEFT_DOWN, 3, 2);
    Mouse(wxEVT_MOTION, 300, 100);
    // The band starts at the plot rectangle and keeps its far corner.
    EXPECT_EQ(view->band, wxRect(8, 5, 300 - 8 + 1, 100 - 5 + 1));
    Mouse(wxEVT_LEFT_UP, 300, 100);
    // 600 / 293 and 200 / 96 come from the band's width and height.
    EXPECT_DOUBLE_EQ(view->zoomX, 600.0 / 293);
    EXPECT_DOUBLE_EQ(view->zoomY, 200.0 / 96);
}

TEST_F(PlotInput, ShiftDragSelectsARangeAndPostsIt) {
    Make();
    Drag(100, 200, true);
    EXPECT_EQ(view->zoomX, 1.0);
    EXPECT_EQ(pane->rangeStart, 158);  // 1000 / (584 / 92), rounded
    EXPECT_EQ(pane->rangeEnd, 329);    // 1000 / (584 / 192), rounded
    // The selection is posted, so rangeEvents only changes once the event loop runs.
    EXPECT_TRUE(PumpUntil([&] { return rangeEvents == 1; }, 1000));
    // In rangeMode a plain drag selects too; starting near the right edge and ending past it
    // clamps the end to the 1000 units.
    pane->rangeMode = true;
    Drag(590, 700);
    EXPECT_EQ(pane->rangeEnd, 1000);  // never beyond the range
    EXPECT_TRUE(PumpUntil([&] { return rangeEvents == 2; }, 1000));
}

TEST_F(PlotInput, WheelAndMiddleButton) {
    Make();
    Mouse(wxEVT_MOUSEWHEEL, 300, 100, false, 0);  // rotation 0 zooms in
    EXPECT_DOUBLE_EQ(view->zoomX, 1.0 + pane->GetZoomStepX());
    Mouse(wxEVT_MOUSEWHEEL, 300, 100, false, 120);
    EXPECT_GT(view->zoomX, 1.0 + pane->GetZoomStepX());
    // Two steps out undo both steps in, returning to exactly 1.
    Mouse(wxEVT_MOUSEWHEEL, 300, 100, false, -120);
    Mouse(wxEVT_MOUSEWHEEL, 300, 100, false, -120);
    EXPECT_EQ(view->zoomX, 1.0);
    pane->Zoom(2, 2, 6.0, true);
    pane->ScrollTo(900, 300, true);
    // A middle press resets both zooms and the scroll at once.
    Mouse(wxEVT_MIDDLE_DOWN, 300, 100);
    EXPECT_EQ(view->zoomX, 1.0);
    EXPECT_EQ(view->zoomY, 1.0);
    EXPECT_EQ(view->GetViewStart(), wxPoint(0, 0));
    EXPECT_EQ(pane->xAxis->scrollX, 0);
}

TEST_F(PlotInput, RightDragPans) {
    Make();
    pane->Zoom(2, 2, 4.0, true);
    Mouse(wxEVT_RIGHT_DOWN, 300, 100);
    EXPECT_EQ(view->dragMode, PlotView::kPanDrag);
    // The view follows the pointer: moving 100 left and 40 up scrolls 100 right and 40 down, and
    // the horizontal thumb moves with it.
    Mouse(wxEVT_MOTION, 200, 60);
    EXPECT_EQ(view->GetViewStart(), wxPoint(100, 40));
    EXPECT_EQ(pane->yAxis->scrollY, 40);
    EXPECT_EQ(pane->hScroll->GetThumbPosition(), 100);
    Mouse(wxEVT_MOTION, 150, 60, true);  // Shift: horizontal only
    EXPECT_EQ(view->GetViewStart(), wxPoint(150, 40));
    Mouse(wxEVT_RIGHT_UP, 150, 60);
    EXPECT_EQ(view->dragMode, PlotView::kNoDrag);
    EXPECT_FALSE(view->HasCapture());
}

TEST_F(PlotInput, CursorsOfTheDragsAndTheHover) {
    Make();
    EXPECT_TRUE(PlotCursors::Crosshair().IsOk());
    EXPECT_TRUE(PlotCursors::Magnifier().IsOk());
    EXPECT_TRUE(PlotCursors::Hand().IsOk());
    pane->hoverTips = true;
    Mouse(wxEVT_MOTION, 100, 60);
    EXPECT_TRUE(view->GetCursor().IsSameAs(PlotCursors::Crosshair()));
    Mouse(wxEVT_LEFT_DOWN, 100, 60);
    EXPECT_TRUE(view->GetCursor().IsSameAs(PlotCursors::Magnifier()));
    Mouse(wxEVT_LEFT_UP, 100, 60);
    Mouse(wxEVT_RIGHT_DOWN, 100, 60);
    EXPECT_TRUE(view->GetCursor().IsSameAs(PlotCursors::Hand()));
    Mouse(wxEVT_RIGHT_UP, 100, 60);
    // Once the pan ends, the view has no cursor of its own.
    EXPECT_FALSE(view->GetCursor().IsOk());
}

TEST_F(PlotInput, EmptyPaneStartsNoDrag) {
    MakePaneWithView(wxSize(600, 200));
    view = pane->view;
    // With no data, neither button starts a drag or captures the mouse.
    Mouse(wxEVT_LEFT_DOWN, 100, 100);
    Mouse(wxEVT_RIGHT_DOWN, 100, 100);
    EXPECT_EQ(view->dragMode, PlotView::kNoDrag);
    EXPECT_FALSE(view->HasCapture());
}

TEST_F(PlotInput, HoverTipComesFromThePane) {
    Make();
    pane->hoverTips = true;
    pane->Zoom(2, 2, 4.0, true);
    pane->ScrollTo(300, 50, true);
    Mouse(wxEVT_MOTION, 100, 60);
    // The pane gets x measured from the plot's left edge plus the scroll, 300 + 100 - 8, and y
    // with the scroll added and no margin taken off, 50 + 60.
    EXPECT_EQ(view->GetToolTipText(), wxString::Format("%d/%d", 300 + 100 - 8, 50 + 60));
    pane->ScrollTo(0, 0, true);
    Mouse(wxEVT_MOTION, 2, 2);  // outside the plot rectangle
    EXPECT_EQ(view->GetToolTipText(), "");
    pane->hoverTips = false;
    Mouse(wxEVT_MOTION, 100, 60);
    EXPECT_EQ(view->GetToolTipText(), "");
}

TEST_F(PlotInput, CursorMovesWithoutRepaint) {
    Make(600);
    CaptureWindow(view);
    int paints = 0;
    // Counts paints; Skip still lets the view paint as usual.
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        ++paints;
        e.Skip();
    });
    wxImage before = GrabScreen(view);
    bool valid;
    int a = pane->ValueToX(0, 100, valid);
    int b = pane->ValueToX(0, 400, valid);
    // The cursor line shows as pixels whose red and green are 255 minus their earlier values;
    // comparing with before works whatever lies under the line.
    auto inverted = [&](const wxImage& now, int x, int y) {
        return now.GetRed(x, y) == 255 - before.GetRed(x, y) &&
               now.GetGreen(x, y) == 255 - before.GetGreen(x, y);
    };
    auto same = [&](const wxImage& now, int x, int y) {
        return now.GetRed(x, y) == before.GetRed(x, y) &&
               now.GetGreen(x, y) == before.GetGreen(x, y);
    };
    pane->SetCursorPos(100);
    PumpFor(30);
    wxImage now = GrabScreen(view);
    EXPECT_TRUE(inverted(now, a, 50));
    // The column to the right is unchanged, so the line is one pixel wide.
    EXPECT_TRUE(same(now, a + 1, 50));
    pane->SetCursorPos(400);
    PumpFor(30);
    now = GrabScreen(view);
    EXPECT_TRUE(same(now, a, 50));
    EXPECT_TRUE(inverted(now, b, 50));
    pane->SetCursorPos(5000);  // outside the range: the line stays
    PumpFor(30);
    now = GrabScreen(view);
    EXPECT_TRUE(inverted(now, b, 50));
    // No paint ran during any of the moves, and cursorDrawn stays 400 because 5000 is never drawn.
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(pane->cursorDrawn, 400);
    // A repaint keeps the line where it is, so the next move leaves no trace.
    now = CaptureWindow(view);
    EXPECT_TRUE(inverted(now, b, 50));
    pane->SetCursorPos(100);
    PumpFor(30);
    now = GrabScreen(view);
    EXPECT_TRUE(same(now, b, 50));
    EXPECT_TRUE(inverted(now, a, 50));
    pane->ResetCursor();
    now = CaptureWindow(view);
    EXPECT_TRUE(same(now, a, 50));
    EXPECT_EQ(pane->cursorPos, -1);
}

TEST_F(PlotInput, CursorOfAHiddenPaneAppearsWhenShown) {
    Make(600);
    wxImage before = CaptureWindow(view);
    pane->Hide();
    PumpFor(30);
    // A cursor set while the pane is hidden must be drawn once it is shown; the next move then has
    // to remove it, so it must be recorded as drawn.
    pane->SetCursorPos(200);
    pane->Show();
    wxImage shown = CaptureWindow(view);
    bool valid;
    int c = pane->ValueToX(0, 200, valid);
    EXPECT_EQ(shown.GetRed(c, 50), 255 - before.GetRed(c, 50));
    pane->SetCursorPos(300);
    PumpFor(30);
    wxImage moved = GrabScreen(view);
    EXPECT_EQ(moved.GetRed(c, 50), before.GetRed(c, 50));
}

TEST_F(PlotInput, ClickOnAStripFocusesTheView) {
    Make();
    frame->Raise();
    PumpFor(100);
    pane->hScroll->SetFocus();
    // A press on either axis strip moves focus to the view, even away from the scrollbar;
    // PumpUntil allows for the focus change to arrive later.
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(pane->xAxis);
    pane->xAxis->GetEventHandler()->ProcessEvent(event);
    PumpFor(50);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == view; }, 1000));
    pane->hScroll->SetFocus();
    event.SetEventObject(pane->yAxis);
    pane->yAxis->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == view; }, 1000));
}

}  // namespace
