// The pane's model: axis entries, curves and the value-to-pixel mapping.
#include <cmath>
#include <limits>

#include "PlotFixture.h"

namespace {

using PlotModel = PlotFixture;

TEST_F(PlotModel, DefaultsOfTheAxisModels) {
    // The pane is constructed but never created, so the defaults are read before any window
    // exists.
    PlotFrame bare;
    EXPECT_EQ(bare.xModel.floatRange, 0);
    // The x model starts as an integer range with a maximum of 200. The y model starts as a float
    // range with a minimum of -96.
    EXPECT_EQ(bare.xModel.maxI, 200);
    EXPECT_EQ(bare.yModel.floatRange, 1);
    EXPECT_EQ(bare.yModel.minF, -96.0);
    EXPECT_EQ(bare.font.GetPointSize(), 7);
    EXPECT_EQ(bare.levelStyle, wxPENSTYLE_DOT);
    EXPECT_EQ(bare.GetBestSize(), wxSize(50, 150));
}

TEST_F(PlotModel, TicksLabelsAndMarkers) {
    MakePane(wxSize(400, 200));
    pane->AddTickLabelInt(0, 0, "0:00");
    pane->AddTickLabelInt(0, 10, "10:00.000");
    pane->AddTickLabelInt(0, 20, "1:00");
    pane->AddTickInt(0, 5);
    pane->AddTickLabelFloat(1, -3.5f, "-3.5");
    pane->AddTickLabelInt(1, 4, "a much longer y label");
    // "10:00.000" has the most characters of the three x labels.
    EXPECT_EQ(pane->xModel.longestLabel, "10:00.000");
    EXPECT_EQ(pane->yModel.longestLabel, "");
    EXPECT_EQ(pane->xModel.labels.GetCount(), 3u);
    EXPECT_EQ(pane->yModel.labels.GetFirst()->GetData()->value, -3.5);
    std::vector<float> v(10, -10.0f);
    Curve* curve = AddData(v);
    pane->AddMarker(0, 3, curve);
    // Clearing the y ticks leaves the x model's marker in place.
    pane->ClearYTicks();
    EXPECT_TRUE(pane->yModel.labels.IsEmpty());
    EXPECT_EQ(pane->xModel.markers.GetCount(), 1u);
    // ClearXTicks empties the labels, ticks and markers, and resets the longest label.
    pane->ClearXTicks();
    EXPECT_TRUE(pane->xModel.labels.IsEmpty());
    EXPECT_TRUE(pane->xModel.ticks.IsEmpty());
    EXPECT_TRUE(pane->xModel.markers.IsEmpty());
    EXPECT_EQ(pane->xModel.longestLabel, "");
}

TEST_F(PlotModel, CurvesSetTheDataLength) {
    MakePane(wxSize(400, 200));
    std::vector<float> a(100), b(30);
    pane->AddCurve(100, a.data(), "A", *wxRED);
    EXPECT_EQ(pane->dataLength, 100);
    pane->AddCurve(30, b.data(), "B", *wxBLUE, 3, 100);
    EXPECT_EQ(pane->dataLength, 100);
    pane->AddCurve(30, b.data(), "C", *wxBLUE);
    // A plain curve of 30 values sets the length to 30, even after a longer curve.
    EXPECT_EQ(pane->dataLength, 30);
    EXPECT_EQ(pane->FindCurve("B")->xStep, 3);
    pane->ShowCurve("B", false);
    EXPECT_FALSE(pane->FindCurve("B")->visible);
    pane->RemoveCurve("B");
    EXPECT_EQ(pane->FindCurve("B"), nullptr);
    EXPECT_EQ(pane->curves.GetCount(), 2u);
    // Removing a name that is not there must not fail.
    pane->RemoveCurve("no such curve");
    pane->ClearCurves();
    EXPECT_TRUE(pane->curves.IsEmpty());
    EXPECT_EQ(pane->dataLength, 30);  // kept until the next curve
    int xs[3] = {0, 5, 9};
    pane->AddCurveXY(3, xs, b.data(), "XY", *wxBLACK);
    EXPECT_TRUE(pane->hasXPositions);
    // The test compares pointers: the curve refers to the caller's array, so that array must
    // outlive the curve.
    EXPECT_EQ(pane->FindCurve("XY")->xPositions, xs);
}

TEST_F(PlotModel, CollectGroup) {
    MakePane(wxSize(400, 200));
    std::vector<float> v(10);
    // The last argument is the group. Curves a and c share group 1, so two are collected, in the
    // order they were added.
    pane->AddCurve(10, v.data(), "a", *wxRED, 1, 0, 1);
    pane->AddCurve(10, v.data(), "b", *wxRED, 1, 0, 2);
    pane->AddCurve(10, v.data(), "c", *wxRED, 1, 0, 1);
    CurveList list;
    EXPECT_EQ(pane->CollectGroup(1, list), 2);
    EXPECT_EQ(list.GetLast()->GetData()->name, "c");
}

TEST_F(PlotModel, ValueToX) {
    MakePane(wxSize(400, 200));
    // With the plot rectangle set directly, x = 8 + value * 500 / 1000. For example, 500 gives 258
    // and 1 gives 9.
    pane->plotRect = wxRect(8, 5, 500, 200);
    pane->SetAxisRangeInt(0, 0, 1000, false);
    struct {
        int value, x;
        bool valid;
    } cases[] = {{0, 8, true}, {1000, 508, true}, {500, 258, true},
                 {1, 9, true}, {1001, -1, false}, {-1, -1, false}};
    for (const auto& c : cases) {
        bool valid;
        EXPECT_EQ(pane->ValueToX(0, c.value, valid), c.x) << c.value;
        EXPECT_EQ(valid, c.valid) << c.value;
    }
    bool valid;
    pane->SetAxisRangeInt(1, 0, 10, false);
    // Axis 1 is checked against its own range of 0 to 10.
    EXPECT_EQ(pane->ValueToX(1, 11, valid), -1);
    EXPECT_FALSE(valid);
    // A range of one value and a log axis starting at 0 stay inside the rectangle.
    pane->SetAxisRangeInt(0, 0, 0, false);
    EXPECT_EQ(pane->ValueToX(0, 0, valid), 8);
    EXPECT_TRUE(valid);
    pane->SetAxisRangeInt(0, 0, 1000, true);
    for (int v : {0, 1, 10, 100, 1000}) {
        int x = pane->ValueToX(0, v, valid);
        EXPECT_GE(x, 8) << v;
        EXPECT_LE(x, 508) << v;
    }
    // On a log axis, 100 lies at log 100 / log 1000 = 2/3 of 500, about 333 pixels, so x is 8 +
    // 333 = 341.
    EXPECT_EQ(pane->ValueToX(0, 100, valid), 8 + 500 - 167);
    EXPECT_EQ(pane->ValueToX(0, 1000, valid), 508);
}

TEST_F(PlotModel, ValueToY) {
    MakePane(wxSize(400, 200));
    pane->plotRect = wxRect(8, 5, 500, 200);
    const float inf = std::numeric_limits<float>::infinity();
    struct {
        float value;
        int y;
    } cases[] = {{0.0f, 4}, {-96.0f, 204}, {-48.0f, 104}, {-0.001f, 5}, {-24.0f, 54}};
    for (const auto& c : cases) {
        bool valid = false;
        EXPECT_EQ(pane->ValueToY(1, c.value, valid), c.y) << c.value;
        EXPECT_TRUE(valid);
    }
    bool valid;
    // Axis 0 is an integer axis, so a float y request there gives -1.
    EXPECT_EQ(pane->ValueToY(0, -48.0f, valid), -1);
    // Values that cannot be mapped still give rows, never an overflow.
    EXPECT_EQ(pane->ValueToY(1, std::nanf(""), valid), 204);
    EXPECT_GT(pane->ValueToY(1, -inf, valid), 204);
    // Above the maximum stays at the top, never mirrored back into the plot
    // (+48 would land where -48 does).
    for (float above : {48.0f, 0.001f, 500.0f, inf}) {
        EXPECT_EQ(pane->ValueToY(1, above, valid), 4) << above;
    }
    // When the range is a single value, that value and anything above it map to the top row, and
    // anything below maps to the bottom row.
    pane->SetAxisRangeFloat(1, -3.0f, -3.0f, false);
    EXPECT_EQ(pane->ValueToY(1, -3.0f, valid), 4);
    EXPECT_EQ(pane->ValueToY(1, -5.0f, valid), 204);
    EXPECT_EQ(pane->ValueToY(1, 2.0f, valid), 4);
    pane->SetAxisRangeFloat(1, 1.0f, 1000.0f, true);
    EXPECT_EQ(pane->ValueToY(1, 1000.0f, valid), 5);
    EXPECT_EQ(pane->ValueToY(1, 1.0f, valid), 204);
    // The value 31.6 is about 10^1.5, halfway on a log scale from 1 to 1000, so it lands near the
    // middle row, 105.
    int middle = pane->ValueToY(1, 31.6f, valid);
    EXPECT_NEAR(middle, 105, 1);
}

}  // namespace
