// The program's plot pane: the blocks it shows and its hover text.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "AppTestSupport.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "MyPlotFrame.h"
#include "PlotView.h"

namespace {

// A pane whose geometry the test sets: plot rectangle and view state.
void Place(MyPlotFrame* pane, int plotWidth, int scrollX, double zoomX) {
    pane->plotRect = wxRect(pane->leftMargin, 5, plotWidth, 200);
    pane->view->scrollX = scrollX;
    pane->view->zoomX = zoomX;
}

class PlotPaneTest : public testing::Test {
  protected:
    void SetUp() override {
        page = new KivMainPage(nullptr, KivMainPage::ID_DIALOG, "Korvant", wxDefaultPosition,
                               wxSize(400, 300), KivMainPage::kStyle);
        pane = page->plot1;
        pane->SetAxisRangeInt(0, 0, 1000, false);
        pane->SetAxisRangeFloat(1, -96.0f, 0.0f, false);
    }
    void TearDown() override {
        page->Destroy();
        PumpFor(20);
    }

    KivMainPage* page;
    MyPlotFrame* pane;
};

}  // namespace

TEST_F(PlotPaneTest, VisibleBlocksFollowScrollAndZoom) {
    const struct {
        int plotWidth, scrollX;
        double zoom;
        unsigned first, last;
    } cases[] = {
        {500, 0, 1.0, 0, 1000},      // the computed 1028 is limited to the range
        {1030, 500, 2.0, 471, 978},  // zoomed in and scrolled
        {1030, 20, 2.0, 0, 512},     // within the left margin counts as the start
        {1030, 31, 2.0, 16, 522},   {0, 0, 1.0, 0, 0},  // no plot area yet
    };
    for (const auto& c : cases) {
        Place(pane, c.plotWidth, c.scrollX, c.zoom);
        unsigned first = 99, last = 99;
        pane->GetVisibleBlocks(first, last);
        EXPECT_EQ(first, c.first) << c.plotWidth << " " << c.scrollX;
        EXPECT_EQ(last, c.last) << c.plotWidth << " " << c.scrollX;
    }
}

TEST_F(PlotPaneTest, HoverTextShowsValueAndTime) {
    page->mainParser.fileInfo.samplerate = 44100;
    page->shownValues.blockMs = 100;  // the block length of the results on screen
    Place(pane, 500, 0, 1.0);
    EXPECT_EQ(pane->GetToolTipText(250, 5), "") << "an empty pane has no text";
    pane->dataLength = 1000;
    // Block 500 of 100 ms starts at 50 s.
    EXPECT_EQ(pane->GetToolTipText(250, 5), "-0.0\n50.000");
    EXPECT_EQ(pane->GetToolTipText(250, 204), "-96.0\n50.000");
    EXPECT_EQ(pane->GetToolTipText(0, 104), "-48.0\n00.000");
    EXPECT_EQ(pane->GetToolTipText(500, 104), "-48.0\n1:40.000");
    // A band dragged into the left margin: the pointer is before the first block.
    EXPECT_EQ(pane->GetToolTipText(-15, 104), "-48.0\n00.000");
    // A row below the rectangle ends the search at the bottom.
    EXPECT_EQ(pane->GetToolTipText(250, 400), "-96.0\n50.000");
}

TEST(PlotPane, WithoutTheMainWindowItHasNoOwnerAndNoTime) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pane", wxDefaultPosition, wxSize(600, 300));
    auto* pane =
        new MyPlotFrame(frame, wxID_ANY, wxDefaultPosition, wxSize(584, 250), wxBORDER_SUNKEN);
    frame->Show();
    PumpFor(50);
    EXPECT_EQ(pane->owner, nullptr);
    EXPECT_EQ(pane->leftMargin, 15);
    EXPECT_EQ(pane->viewColour, wxColour(220, 220, 230));
    pane->SetAxisRangeInt(0, 0, 1000, false);
    pane->dataLength = 1000;
    pane->plotRect = wxRect(15, 5, 500, 200);
    EXPECT_EQ(pane->GetToolTipText(250, 5), "-0.0");

    // Created in two steps it is the same pane.
    auto* later = new MyPlotFrame;
    EXPECT_EQ(later->owner, nullptr);
    EXPECT_TRUE(
        later->Create(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 150), wxBORDER_SUNKEN));
    EXPECT_TRUE(later->hoverTips);
    EXPECT_TRUE(later->smooth);
    frame->Destroy();
    PumpFor(20);
}
