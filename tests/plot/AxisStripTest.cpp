// The axis strips paint labels and ticks from the pane's model, thinned.
#include <wx/dcclient.h>

#include "AxisThinning.h"
#include "AxisX.h"
#include "AxisY.h"
#include "GuiTest.h"
#include "PlotFixture.h"
#include "PlotView.h"

namespace {

// A pixel counts as dark only when all three channels are below 100, so the black ticks and labels
// count and the light background does not.
bool IsDark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
}

// Pixels of text or marks in the given rows.
int CountDarkColumns(const wxImage& image, int fromRow, int toRow) {
    // This counts columns, not pixels. The break after the first dark pixel makes each column add
    // at most one, and toRow is inclusive.
    int n = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = fromRow; y <= toRow; ++y) {
            if (IsDark(image, x, y)) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Separate groups of dark columns below the tick marks: one per label.
int CountRuns(const wxImage& image) {
    int runs = 0;
    bool previous = false;
    for (int x = 0; x < image.GetWidth(); ++x) {
        bool dark = false;
        // Rows 0 to 3 hold the tick marks, so the scan starts at row 4 and sees only labels.
        for (int y = 4; y < image.GetHeight(); ++y) {
            dark = dark || IsDark(image, x, y);
        }
        // A run starts at each dark column whose left neighbour was light. For example, the labels
        // "8" at two places give two runs.
        runs += dark && !previous;
        previous = dark;
    }
    return runs;
}

class EvenLabels : public PlotFrame {
  public:
    // Every label is a single bar, so each accepted label makes exactly one run. Only multiples of
    // 100 are accepted: with a step of 50 over 0 to 1000 there are 21 candidates and 11 are drawn.
    bool FormatXLabel(int value, wxString& text) override {
        text = "|";
        return value % 100 == 0;
    }
};

class AxisStrip : public PlotFixture {
  protected:
    // Black axis and foreground colours make the ticks and labels pass IsDark.
    void Make(PlotFrame* custom = nullptr) {
        MakePaneWithView(wxSize(600, 200), custom);
        pane->axisColour = *wxBLACK;
        pane->SetForegroundColour(*wxBLACK);
    }
};

TEST_F(AxisStrip, XTicksFromTheListAreThinned) {
    Make();
    // Without auto step, the pane draws the listed ticks.
    pane->xAutoStep = false;
    int width = pane->plotRect.width;  // 584
    // With 584 pixels this gives 292 ticks. A skip of 1 draws every second one, so about 146 dark
    // columns in row 1 are expected, give or take 2.
    int count = width / 2;             // one tick every 2 pixels: every second drawn
    pane->SetAxisRangeInt(0, 0, count, false);
    for (int i = 0; i < count; ++i) {
        pane->AddTickInt(0, i);
    }
    ASSERT_EQ(AxisThinning::XTickSkip(count, width), 1);
    wxImage image = CaptureWindow(pane->xAxis);
    int ticks = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        ticks += IsDark(image, x, 1);
    }
    EXPECT_NEAR(ticks, count / 2, 2);
}

TEST_F(AxisStrip, XLabelsFromTheListAreThinned) {
    Make();
    pane->xAutoStep = false;
    pane->SetAxisRangeInt(0, 0, 1000, false);
    // 101 labels at 0, 10, ..., 1000.
    for (int i = 0; i <= 1000; i += 10) {
        pane->AddTickLabelInt(0, i, "8");
    }
    // Beyond the range: never drawn, but it sets the spacing.
    pane->AddTickLabelInt(0, 5000, "8888888888888888");
    wxClientDC dc(pane->xAxis);
    dc.SetFont(pane->font);
    // The width of the longest label sets the spacing. 102 is the number of entries: the 101
    // labels plus the one beyond the range.
    int every = AxisThinning::XLabelEvery(dc.GetTextExtent(pane->xModel.longestLabel).x,
                                          dc.GetTextExtent("0").x, 102, pane->plotRect.width);
    ASSERT_GT(every, 2);
    // Label indices 0 to 100 are drawn at each multiple of every. For example, every = 4 draws 0,
    // 4, ..., 100, which is 26 runs.
    EXPECT_EQ(CountRuns(CaptureWindow(pane->xAxis)), 100 / every + 1);
}

TEST_F(AxisStrip, XLabelsByFormatHonourTheVirtual) {
    Make(new EvenLabels);
    pane->xLabelsByFormat = true;
    pane->xLabelStep = 50;
    pane->SetAxisRangeInt(0, 0, 1000, false);
    EXPECT_EQ(CountRuns(CaptureWindow(pane->xAxis)), 11);  // 0, 100, ..., 1000
}

TEST_F(AxisStrip, YLabelsAndTicksThinnedInRangeOnly) {
    Make();
    // The y axis runs from -30 to 0.
    pane->SetAxisRangeFloat(1, -30.0f, 0.0f, false);
    // One entry above the range, then 31 in it.
    pane->AddTickLabelFloat(1, 5.0f, "5");
    pane->AddTickFloat(1, 5.0f);
    for (int i = 0; i <= 30; ++i) {
        pane->AddTickLabelFloat(1, -i, "1");
        pane->AddTickFloat(1, -i);
    }
    wxImage image = CaptureWindow(pane->yAxis);
    // Ticks are read from the column two pixels in from the strip's right edge.
    int right = image.GetWidth() - 2;
    std::vector<int> rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        if (IsDark(image, right, y)) {
            rows.push_back(y);
        }
    }
    wxClientDC dc(pane->yAxis);
    dc.SetFont(pane->font);
    wxCoord w, h, descent;
    dc.GetTextExtent("123", &w, &h, &descent);
    // The count of 32 includes the entry above the range, because thinning is sized on all
    // entries.
    int every = AxisThinning::YEvery(pane->plotRect.height, h + descent + 1, 32);
    ASSERT_GT(every, 1);
    ASSERT_FALSE(rows.empty());
    bool valid;
    // The first in-range tick (0) is drawn: the one above the range does not count.
    EXPECT_EQ(rows.front(), std::max(0, pane->ValueToY(1, 0.0f, valid)));
    // Of the 31 in-range entries, every one at a multiple of every is drawn, which is ceil(31 /
    // every). For example, every = 3 gives 11 rows.
    EXPECT_EQ(static_cast<int>(rows.size()), (31 + every - 1) / every);
    EXPECT_EQ(rows[1], pane->ValueToY(1, -every, valid));
}

TEST_F(AxisStrip, AutoStepLabelsAndTicks) {
    Make();
    pane->SetAxisRangeInt(0, 0, 200, false);
    wxImage image = CaptureWindow(pane->xAxis);
    // With an integer range of 0 to 200 and auto step, both the tick rows (0 to 3) and the label
    // rows (4 to 11) must hold marks.
    EXPECT_GT(CountDarkColumns(image, 0, 3), 10);
    EXPECT_GT(CountDarkColumns(image, 4, 11), 10);
    pane->SetAxisRangeFloat(0, 0.0f, 1.0f, false);  // float x: background only
    image = CaptureWindow(pane->xAxis);
    EXPECT_EQ(CountDarkColumns(image, 0, 11), 0);
}

}  // namespace
