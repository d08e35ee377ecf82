// Child geometry of a pane, at the main window's pane size and a plain one,
// on the first layout and after resizing.
#include "AxisX.h"
#include "AxisY.h"
#include "GuiTest.h"
#include "PlotFixture.h"
#include "PlotView.h"
#include "zrbButton.h"

namespace {

using PlotLayout = PlotFixture;

// Everything follows from the client size.
void ExpectLayout(PlotFrame* pane) {
    wxSize c = pane->GetClientSize();
    SCOPED_TRACE(testing::Message() << "client " << c.x << "x" << c.y);
    // Here vw and vh are the view size. The y axis takes 35 pixels on the left, the header 18 on
    // top, and the x axis, scrollbar and margins the rest. For example, a client size of 654 by
    // 252 gives 600 by 200.
    int vw = c.x - 54, vh = c.y - 52;
    EXPECT_EQ(pane->view->GetRect(), wxRect(35, 18, vw, vh));
    EXPECT_EQ(pane->yAxis->GetRect(), wxRect(0, 18, 35, vh));
    // The x axis strip is 12 pixels high and sits 34 pixels above the bottom of the client area.
    EXPECT_EQ(pane->xAxis->GetRect(), wxRect(35, c.y - 34, vw, 12));
    // Both scrollbars are 14 pixels thick. The horizontal bar is 13 pixels narrower than the view,
    // and the vertical bar is 26 pixels shorter.
    EXPECT_EQ(pane->hScroll->GetRect(), wxRect(35, c.y - 21, vw - 13, 14));
    EXPECT_EQ(pane->vScroll->GetRect(), wxRect(35 + vw, 18, 14, vh - 26));
    EXPECT_EQ(pane->view->GetVirtualSize(), wxSize(vw, vh));
    // The plot area is inset 8 pixels left and right and 5 pixels top and bottom inside the view.
    EXPECT_EQ(pane->plotRect, wxRect(8, 5, vw - 16, vh - 10));
    // The zoom buttons keep their fixed frame size of 13 by 13.
    EXPECT_EQ(pane->zoomInY->GetRect(), wxRect(36 + vw, 18 + vh - 26 - 3, 13, 13));
    EXPECT_EQ(pane->zoomOutY->GetRect(), wxRect(36 + vw, 13 + 18 + vh - 26 - 1, 13, 13));
    EXPECT_EQ(pane->zoomOutX->GetRect(), wxRect(34 + vw - 13, c.y - 21, 13, 13));
    EXPECT_EQ(pane->zoomInX->GetRect(), wxRect(36 + vw, c.y - 21, 13, 13));
}

TEST_F(PlotLayout, MainWindowPaneWithSunkenBorder) {
    MakePane(wxSize(300, 150), true);
    // The sunken border shrinks the client size, which is why ExpectLayout works from the client
    // size.
    EXPECT_LT(pane->GetClientSize().x, 300);  // the border takes its share
    ExpectLayout(pane);
    // Without data, neither scrollbar is shown.
    EXPECT_FALSE(pane->hScroll->IsShown());
    EXPECT_FALSE(pane->vScroll->IsShown());
}

TEST_F(PlotLayout, PlainSizeAndResizes) {
    MakePane(wxSize(654, 252));
    EXPECT_EQ(pane->view->GetSize(), wxSize(600, 200));
    ExpectLayout(pane);
    // The last size repeats the first, so a shrink after a grow must lay out the same as the first
    // time.
    for (wxSize size : {wxSize(300, 150), wxSize(1000, 400), wxSize(300, 150)}) {
        pane->SetSize(size);
        PumpFor(30);
        ExpectLayout(pane);
    }
}

TEST_F(PlotLayout, ZoomButtonsShowWithDataAndClick) {
    MakePane(wxSize(654, 252));
    zrbButton* buttons[] = {pane->zoomInX, pane->zoomOutX, pane->zoomInY, pane->zoomOutY};
    // The ids are 12007 to 12010 in the order zoomInX, zoomOutX, zoomInY, zoomOutY.
    int ids[] = {12007, 12008, 12009, 12010};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->GetId(), ids[i]);
        EXPECT_FALSE(buttons[i]->IsShown());
        EXPECT_TRUE(buttons[i]->autoRepeat);
        EXPECT_FALSE(buttons[i]->focusable);
    }
    // Pressing where a hidden button lies does nothing.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(pane->zoomInX->GetPosition() + wxPoint(6, 6));
    pane->GetEventHandler()->ProcessEvent(press);
    PumpFor(30);
    std::vector<float> v(1000, -20.0f);
    // The first curve shows all four buttons.
    AddData(v);
    for (zrbButton* button : buttons) {
        EXPECT_TRUE(button->IsShown());
    }
    // Down and up go straight to the button's handler at (6, 6) in button coordinates.
    auto click = [&](zrbButton* button) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(6, 6));
        button->GetEventHandler()->ProcessEvent(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(6, 6));
        button->GetEventHandler()->ProcessEvent(up);
        PumpFor(30);
    };
    double step = pane->GetZoomStepX();
    click(pane->zoomInX);
    // X zoom changes by GetZoomStepX per click. Y zoom changes by 1, from 1 to 2 and back.
    EXPECT_DOUBLE_EQ(pane->view->zoomX, 1 + step);
    click(pane->zoomOutX);
    EXPECT_DOUBLE_EQ(pane->view->zoomX, 1);
    click(pane->zoomInY);
    EXPECT_DOUBLE_EQ(pane->view->zoomY, 2);
    click(pane->zoomOutY);
    EXPECT_DOUBLE_EQ(pane->view->zoomY, 1);
    pane->ClearCurves();
    EXPECT_TRUE(pane->zoomInX->IsShown());  // the data length stays
}

TEST_F(PlotLayout, TinyPaneDoesNotBreak) {
    MakePane(wxSize(20, 20));
    // A 20 by 20 pane is smaller than its 54 by 52 margins, so the view gets no area. The steps
    // below must still run without failing.
    EXPECT_EQ(pane->view->GetSize(), wxSize(0, 0));
    std::vector<float> v(100, -10.0f);
    AddData(v);
    pane->Zoom(2, 2, 5.0, true);
    pane->ZoomInX();
    pane->view->Update();
    PumpFor(30);
}

TEST_F(PlotLayout, ChildrenAndIds) {
    MakePane(wxSize(400, 200));
    // The five children have the fixed ids 12000 to 12004.
    EXPECT_EQ(pane->view->GetId(), 12000);
    EXPECT_EQ(pane->xAxis->GetId(), 12001);
    EXPECT_EQ(pane->yAxis->GetId(), 12002);
    EXPECT_EQ(pane->hScroll->GetId(), 12003);
    EXPECT_EQ(pane->vScroll->GetId(), 12004);
    EXPECT_EQ(pane->view->owner, pane);
    EXPECT_EQ(pane->view->GetBackgroundColour(), wxColour(222, 222, 222));
    EXPECT_EQ(pane->xAxis->GetBackgroundColour(), pane->frameColour);
    EXPECT_EQ(pane->GetName(), "panel");
}

}  // namespace
