// Zoom limits, virtual size, scroll clamping and the shifted drawing origin.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <cmath>

#include "GuiTest.h"
#include "PlotFixture.h"
#include "scrlBase.h"

namespace {

// Paints a marker column at the virtual x it is told, after PrepareDC.
class Painted : public scrlBase {
  public:
    // Binds its own paint handler, so a test can count repaints and capture what was drawn.
    Painted(wxWindow* parent, wxSize size) : scrlBase(parent, wxID_ANY, wxPoint(0, 0), size) {
        Bind(wxEVT_PAINT, &Painted::OnPaint, this);
    }
    // Virtual x of the one-pixel black column that OnPaint draws; a test sets it before capturing
    // the window.
    int column = 0;
    // Counts paint events; a test zeroes it and pumps events to learn whether a call asked for a
    // repaint.
    int paints = 0;

  private:
    void OnPaint(wxPaintEvent&) {
        ++paints;
        wxPaintDC dc(this);
        PrepareDC(dc);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // PrepareDC shifts the origin by the scroll offset, so a white fill starting at (scrollX,
        // scrollY) covers what is visible, and the black column lands at window x = column −
        // scrollX.
        dc.DrawRectangle(scrollX, scrollY, 10000, 10000);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(column, scrollY, 1, 10000);
    }
};

class ScrlBaseTest : public testing::Test {
  protected:
    // Each test gets a fresh 500x300 frame holding a 300x100 window; pumping events for 50 ms lets
    // it be shown and first painted before the test body runs.
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "s", wxPoint(0, 0), wxSize(500, 300));
        // A lone child would be stretched over the frame.
        wxPanel* panel = new wxPanel(frame);
        window = new Painted(panel, wxSize(300, 100));
        frame->Show();
        PumpFor(50);
    }
    void TearDown() override { frame->Destroy(); }
    wxFrame* frame;
    Painted* window;
};

TEST_F(ScrlBaseTest, DefaultsAndWhiteBackground) {
    // Built without a parent, so its defaults are checked apart from the fixture window.
    scrlBase bare;
    EXPECT_EQ(bare.GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(bare.zoomX, 1.0);
    EXPECT_EQ(bare.maxZoomX, 500.0);
    EXPECT_EQ(bare.maxZoomY, 20.0);
    EXPECT_EQ(window->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    EXPECT_EQ(window->GetName(), "panel");
}

// Zoom X is capped at 500 and zoom Y at 20, and factors below 1, negative or NaN leave 1. For
// example, SetZoom(30) gives X 30 but Y 20.
TEST_F(ScrlBaseTest, ZoomFactorsAreClampedToTheirLimits) {
    enum Which { kX, kY, kBoth };
    struct Case {
        Which which;
        double f;
        double x, y;
    } cases[] = {
        {kX, 0.5, 1, 1},     {kX, 1000, 500, 1}, {kY, 50, 1, 20},
        {kBoth, 30, 30, 20}, {kBoth, -3, 1, 1},  {kBoth, std::nan(""), 1, 1},
    };
    for (const Case& c : cases) {
        window->Reset();
        if (c.which == kX) {
            window->SetZoomX(c.f, false);
        } else if (c.which == kY) {
            window->SetZoomY(c.f, false);
        } else {
            window->SetZoom(c.f, false);
        }
        EXPECT_EQ(window->zoomX, c.x) << c.f;
        EXPECT_EQ(window->zoomY, c.y) << c.f;
    }
}

// Virtual width is the client width times the zoom, truncated: 300 × 1.5 = 450, and 301 × 1.5 =
// 451.5 gives 451. A given width of 1000 gives 1500, while -1 takes the window's own size.
TEST_F(ScrlBaseTest, VirtualSizeIsTruncatedProduct) {
    window->SetZoomX(1.5, false);
    EXPECT_EQ(window->GetVirtualSize().x, 450);
    window->SetSize(301, 100);
    window->UpdateVirtualSize(-1, -1, false);
    EXPECT_EQ(window->GetVirtualSize().x, 451);
    window->UpdateVirtualSize(1000, -1, false);
    EXPECT_EQ(window->GetVirtualSize(), wxSize(1500, 100));
}

// Setting the same factor again must return early: the hand-set width of 999 survives and no paint
// arrives, even with refresh asked. Factor 3 recomputes 300 × 3 = 900 and repaints.
TEST_F(ScrlBaseTest, SameZoomChangesNothingAndDoesNotRefresh) {
    window->SetZoomX(2, false);
    window->SetVirtualSize(999, 100);
    PumpFor(50);
    window->paints = 0;
    window->SetZoomX(2, true);
    PumpFor(100);
    EXPECT_EQ(window->GetVirtualSize().x, 999);
    EXPECT_EQ(window->paints, 0);
    window->SetZoomX(3, true);
    PumpFor(100);
    EXPECT_EQ(window->GetVirtualSize().x, 900);
    EXPECT_GT(window->paints, 0);
}

// Scrolling clamps to the range from 0 to virtual size minus client size. Unzoomed that range is
// empty, so 50 becomes 0. At zoom 2 the area is 600x200, so 5000 clamps to 300 and 100.
TEST_F(ScrlBaseTest, ScrollIsClampedToTheVirtualArea) {
    window->Scroll(-5, -1, false);
    EXPECT_EQ(window->GetViewStart(), wxPoint(0, 0));
    window->Scroll(50, 0, false);
    EXPECT_EQ(window->scrollX, 0);  // not zoomed: nothing to scroll
    window->SetZoom(2, false);
    window->Scroll(5000, 5000, false);
    EXPECT_EQ(window->GetViewStart(), wxPoint(300, 100));
    window->Scroll(120, 7, false);
    EXPECT_EQ(window->GetViewStart(), wxPoint(120, 7));
}

// Zoom 3 makes the area 900 wide. Scrolled to 250, the column at virtual x 250 is drawn at window
// x 0, so pixel 0 reads red 0 (black) and pixel 1 reads 255 (white).
TEST_F(ScrlBaseTest, PrepareDcShiftsTheOrigin) {
    window->SetZoomX(3, false);
    window->Scroll(250, 0, false);
    window->column = 250;
    wxImage image = CaptureWindow(window);
    EXPECT_EQ(image.GetRed(0, 10), 0);
    EXPECT_EQ(image.GetRed(1, 10), 255);
}

}  // namespace
