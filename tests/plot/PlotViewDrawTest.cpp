// What the drawing area paints: the reduced curves against every point drawn,
// point marks, non-finite values, each curve's own length, grid, reference,
// level line, markers and the selected range.
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "GuiTest.h"
#include "PlotFixture.h"
#include "PlotView.h"

namespace {

// A pixel counts as curve red when red is high and green and blue are low, so slightly shaded red
// pixels still match while the grid, range and background colours do not.
bool IsRed(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

// Exact match on all three channels; the grid, reference, level and range checks expect these
// colours to land on the sampled pixel unchanged.
bool IsColour(const wxImage& image, int x, int y, const wxColour& c) {
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() &&
           image.GetBlue(x, y) == c.Blue();
}

// Top and bottom red row per column, -1 where a column has none.
std::vector<std::pair<int, int>> RedExtents(const wxImage& image) {
    // One pair per column, both -1 until a red pixel is found; because the scan runs down from the
    // top, first is the topmost red row and second the bottommost. For example, red at rows 40 and
    // 90 only gives {40, 90}.
    std::vector<std::pair<int, int>> extents(image.GetWidth(), {-1, -1});
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (IsRed(image, x, y)) {
                if (extents[x].first == -1) {
                    extents[x].first = y;
                }
                extents[x].second = y;
            }
        }
    }
    return extents;
}

// The break stops at the first matching pixel, so a column counts once however many of its pixels
// pass the test.
int CountColumnsWith(const wxImage& image, bool (*test)(const wxImage&, int, int)) {
    int n = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (test(image, x, y)) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Pure black is the colour PointMarksOnlyWhereUnitsAreWideEnough counts as point marks.
bool IsBlack(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

// Builds a 600 by 200 pane with its view. Row and Column turn data values into view pixels by
// taking the scroll offset off the pane coordinates, so the checks still hold after a zoom or
// scroll.
class PlotDraw : public PlotFixture {
  protected:
    void Make() {
        MakePaneWithView(wxSize(600, 200));
        pane->xAutoStep = false;  // no grid unless a test asks for one
    }
    wxImage Shot() { return CaptureWindow(pane->view); }
    // Axis 1 is the value axis and axis 0 the unit axis; valid is not checked, so callers pass
    // values inside the range.
    int Row(float v) {
        bool valid;
        return pane->ValueToY(1, v, valid) - pane->view->scrollY;
    }
    int Column(int v) {
        bool valid;
        return pane->ValueToX(0, v, valid) - pane->view->scrollX;
    }
    // Kept in the fixture so the data lives as long as the test; NonFiniteValuesAndDbConversion
    // relies on a later assign changing what the next Shot draws.
    std::vector<float> values;
};

// Every point of the curve as one polyline, the picture the reduction must
// keep, drawn over the window with the same kind of surface.
wxImage DrawEveryPoint(PlotFrame* pane, const std::vector<float>& values) {
    PlotView* view = pane->view;
    wxSize size = view->GetClientSize();
    wxClientDC dc(view);
    dc.SetBrush(wxBrush(view->GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), size);
    // The device origin is shifted by the scroll, so a point at pane x lands at view column x -
    // scrollX, the same mapping Column uses.
    dc.SetDeviceOrigin(-view->scrollX, -view->scrollY);
    // Antialiasing is off so the reference has hard edges for the per-column extents to compare
    // against.
    dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
    // Every point whose segments can reach the visible columns.
    std::vector<wxPoint> points;
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool valid;
        wxPoint p(pane->ValueToX(0, static_cast<int>(i), valid),
                  pane->ValueToY(1, values[i], valid));
        // Points from one pixel left of the view to its right edge are kept. The first kept point
        // pulls in its left neighbour so the segment entering the view is drawn, and the first
        // point past the right edge ends the line with the segment leaving it. For example, at
        // scrollX 1000 and width 600, x 1599 is kept and x 1601 ends the walk.
        if (p.x >= view->scrollX - 1 && p.x <= view->scrollX + size.x) {
            if (points.empty() && i > 0) {
                points.emplace_back(pane->ValueToX(0, static_cast<int>(i - 1), valid),
                                    pane->ValueToY(1, values[i - 1], valid));
            }
            points.push_back(p);
        } else if (!points.empty() && p.x > view->scrollX + size.x) {
            points.push_back(p);
            break;
        }
    }
    wxPen pen(*wxRED, 1);  // the curves' pen
    // Bevel joins and butt caps keep the reference's corners and ends from adding pixels beyond
    // its segments.
    pen.SetJoin(wxJOIN_BEVEL);
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
    dc.DrawLines(static_cast<int>(points.size()), points.data());
    // The screen is grabbed, so the result is what the client DC drew over the window.
    return GrabScreen(view);
}

TEST_F(PlotDraw, ReducedCurveHasTheExtentOfEveryPointDrawn) {
    Make();
    unsigned seed = 12345;
    values.resize(100000);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A linear congruential step gives repeatable noise: bits from 16 up, taken mod 2000 and
        // divided by 100, give 0 to 19.99 below a slow sine. Neighbouring points therefore differ,
        // and many of them fall in each column.
        seed = seed * 1103515245 + 12345;
        float noise = static_cast<float>((seed >> 16) % 2000) / 100.0f;
        values[i] = -50.0f + 25.0f * std::sin(i / 3000.0f) - noise;
    }
    AddData(values);
    struct {
        double zoom;
        int scroll;
    } views[] = {{1, 0}, {50, 15000}, {7.3, 1234}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.zoom);
        pane->Zoom(0, 2, v.zoom, false);
        pane->ScrollTo(v.scroll, 0, true);
        wxImage shotImage = Shot();
        wxImage fullImage = DrawEveryPoint(pane, values);
        auto drawn = RedExtents(shotImage);
        auto expected = RedExtents(fullImage);
        int columnsWithCurve = 0;
        for (std::size_t x = 0; x < drawn.size(); ++x) {
            // Each column's top and bottom red rows must equal those of the full polyline, so the
            // reduction may drop points but never change a column's vertical extent.
            EXPECT_EQ(drawn[x], expected[x]) << "column " << x;
            columnsWithCurve += expected[x].first != -1;
        }
        // More than 580 columns must carry the curve, so the comparison cannot pass on two nearly
        // empty pictures.
        EXPECT_GT(columnsWithCurve, 580);
    }
}

TEST_F(PlotDraw, PointMarksOnlyWhereUnitsAreWideEnough) {
    Make();
    values.assign(600, -48.0f);
    AddData(values);
    // At zoom 1 there are 600 points over 584 columns and no marks. At zoom 8 each unit spans
    // about 7.8 pixels and black marks must fill over 150 columns. Clearing pointMarks removes
    // them again.
    EXPECT_EQ(CountColumnsWith(Shot(), IsBlack), 0);
    pane->Zoom(0, 2, 8.0, true);
    EXPECT_GT(CountColumnsWith(Shot(), IsBlack), 150);
    pane->pointMarks = false;
    EXPECT_EQ(CountColumnsWith(Shot(), IsBlack), 0);
}

TEST_F(PlotDraw, SparsePointsOfASmoothPaneAreJoinedBySpline) {
    Make();
    // Alternating values make every inner point a sharp peak, so straight lines reach -20 exactly
    // at the peak while a spline bends away from it.
    values = {-80.0f, -20.0f, -80.0f, -20.0f, -80.0f, -20.0f};
    AddData(values);
    pane->pointMarks = false;
    auto topRow = [&](const wxImage& image, int x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (IsRed(image, x, y)) {
                return y;
            }
        }
        return -1;
    };
    wxImage lines = Shot();
    pane->smooth = true;
    wxImage spline = Shot();
    int peak = Column(3);
    EXPECT_EQ(topRow(lines, peak), Row(-20.0f));
    // The spline rounds the peak off, but stays between the points' rows.
    EXPECT_GT(topRow(spline, peak), Row(-20.0f) + 3);
    // Rows grow downward: a top row above Row(-20) + 3 lies below the peak, and a top row under
    // Row(-50) lies above the midway value.
    EXPECT_LT(topRow(spline, peak), Row(-50.0f));
}

TEST_F(PlotDraw, CurvesWithXPositions) {
    Make();
    pane->SetAxisRangeInt(0, 0, 100, false);
    int xs[4] = {0, 10, 60, 100};
    // The last y is NaN, so nothing may join 60 to 100, while the flat stretch from 10 to 60 must
    // be drawn both straight and smoothed.
    float ys[4] = {-10.0f, -50.0f, -50.0f, std::nanf("")};
    pane->AddCurveXY(4, xs, ys, "xy", *wxRED);
    wxImage image = Shot();
    EXPECT_TRUE(IsRed(image, Column(30), Row(-50.0f)));   // flat from 10 to 60
    EXPECT_FALSE(IsRed(image, Column(80), Row(-50.0f)));  // NaN left out
    pane->smooth = true;
    image = Shot();
    EXPECT_TRUE(IsRed(image, Column(30), Row(-50.0f)));
    // The curve's arrays are locals of this test and are cleared before they go out of scope.
    pane->ClearCurves();
}

TEST_F(PlotDraw, NonFiniteValuesAndDbConversion) {
    Make();
    const float inf = std::numeric_limits<float>::infinity();
    values.assign(600, -30.0f);
    for (int i = 100; i < 200; ++i) {
        values[i] = -inf;  // silent loudness windows
    }
    values[300] = std::nanf("");
    AddData(values);
    wxImage image = Shot();
    // The last row inside the plot rectangle: minus infinity is expected to be drawn there rather
    // than left out.
    int bottom = pane->plotRect.y + pane->plotRect.height - 1;
    EXPECT_TRUE(IsRed(image, Column(150), bottom));
    EXPECT_TRUE(IsRed(image, Column(300), Row(-30.0f)));  // the line passes over the gap
    // With linearToDb, values are read as linear amplitudes: 0 lands on the bottom row like minus
    // infinity, and 0.1 gives 20 * log10(0.1) = -20 dB.
    pane->linearToDb = true;
    values.assign(600, 0.0f);
    image = Shot();
    EXPECT_TRUE(IsRed(image, Column(300), bottom));
    values.assign(600, 0.1f);  // -20 dB
    image = Shot();
    EXPECT_TRUE(IsRed(image, Column(300), Row(-20.0f)));
}

TEST_F(PlotDraw, XRangeStartingAfterTheFirstPoint) {
    Make();
    values.assign(100000, -30.0f);
    AddData(values);
    pane->SetAxisRangeInt(0, 1000, 90000, false);  // dense: many points per column
    wxImage image = Shot();
    // The range starts at unit 1000, and the curve must start at that column even though earlier
    // points exist.
    EXPECT_TRUE(IsRed(image, Column(1000), Row(-30.0f)));
    EXPECT_TRUE(IsRed(image, Column(50000), Row(-30.0f)));
    pane->SetAxisRangeInt(0, 1000, 1100, false);  // sparse
    image = Shot();
    EXPECT_TRUE(IsRed(image, Column(1050), Row(-30.0f)));
}

TEST_F(PlotDraw, EachCurveUsesItsOwnLength) {
    Make();
    values.assign(600, -30.0f);
    std::vector<float> shorter(10, -60.0f);
    AddData(values);
    // The second curve holds only 10 points, so blue must show at unit 5 and be gone by unit 20,
    // while the red curve still spans all 600 units.
    pane->AddCurve(10, shorter.data(), "short", *wxBLUE, 1, 600);
    wxImage image = Shot();
    auto blue = [&](int x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (IsColour(image, x, y, *wxBLUE)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(blue(Column(5)));
    EXPECT_FALSE(blue(Column(20)));
    EXPECT_TRUE(IsRed(image, Column(300), Row(-30.0f)));
}

TEST_F(PlotDraw, ReferenceGridLineAndLevelLine) {
    Make();
    // The value-axis ticks: -9 is expected in refColour while refShown is set and in gridColour
    // once it is cleared; the others are in gridColour.
    for (float v : {0.0f, -9.0f, -30.0f, -60.0f}) {
        pane->AddTickFloat(1, v);
    }
    wxImage image = Shot();
    EXPECT_TRUE(IsColour(image, 300, Row(-9.0f), pane->refColour));
    EXPECT_TRUE(IsColour(image, 300, Row(-30.0f), pane->gridColour));
    pane->refShown = false;
    image = Shot();
    EXPECT_TRUE(IsColour(image, 300, Row(-9.0f), pane->gridColour));
    // The level line shows only with levelShown set; a solid style puts levelColour on the sampled
    // pixel at column 300 with no dash gap.
    pane->levelShown = true;
    pane->levelValue = -45.0f;
    pane->levelStyle = wxPENSTYLE_SOLID;
    image = Shot();
    EXPECT_TRUE(IsColour(image, 300, Row(-45.0f), pane->levelColour));
}

TEST_F(PlotDraw, GridByListKeepsAMinimumDistance) {
    Make();
    pane->SetAxisRangeInt(0, 0, 584, false);
    for (int i = 0; i <= 584; ++i) {
        pane->AddTickInt(0, i);  // one per pixel
    }
    // With one tick per pixel and distance 30, a line is drawn only 30 or more pixels after the
    // last one drawn: 8, 38, and so on up to 578, which is 20 lines.
    pane->minXLabelDistance = 30;
    wxImage image = Shot();
    int lines = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        lines += IsColour(image, x, 100, pane->gridColour);
    }
    EXPECT_EQ(lines, 20);  // at 8, 38, ..., 578
    // A line on the view's first column is drawn too.
    values.assign(585, -96.0f);
    pane->AddCurve(585, values.data(), "c", *wxRED);
    // At zoom 2 the grid lines scroll with the view. Scrolling by the first line found right of
    // column 100 brings that line to column 0, which must be painted.
    pane->Zoom(0, 2, 2.0, true);
    image = Shot();
    int line = 100;
    while (line < image.GetWidth() && !IsColour(image, line, 100, pane->gridColour)) {
        ++line;
    }
    ASSERT_LT(line, image.GetWidth());
    pane->ScrollTo(line, 0, true);
    image = Shot();
    EXPECT_TRUE(IsColour(image, 0, 100, pane->gridColour));
}

TEST_F(PlotDraw, GridByListInAnyOrderStandsWhereTheWalkPutsIt) {
    // Lines where walking the list entry by entry puts them: ascending lists
    // (which are searched instead of walked) and others alike.
    // One unit per pixel: some neighbours lie exactly the distance apart.
    const std::vector<int> ascending = {-20, -5,  0,   0,   3,   7,   10,  12,  13,
                                        20,  30,  40,  41,  90,  150, 151, 160, 300,
                                        301, 302, 310, 580, 584, 600, 700};
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    std::vector<int> mixed = {300, 0, 584, 13, 12, 700, 90, -5, 41, 151};
    const struct {
        const std::vector<int>& positions;
        int distance;
    } cases[] = {{ascending, 10},  {ascending, 30}, {ascending, 0},
                 {descending, 10}, {mixed, 10},     {mixed, 60}};
    Make();
    pane->SetAxisRangeInt(0, 0, 584, false);
    for (const auto& c : cases) {
        pane->ClearXTicks();
        for (int pos : c.positions) {
            pane->AddTickInt(0, pos);
        }
        pane->minXLabelDistance = c.distance;
        std::vector<int> expected;
        // The expected lines replay the walk. An entry closer than distance to the last drawn line
        // is skipped. An entry outside the range is not drawn and resets last to -1, so the next
        // entry is drawn whatever its distance.
        int last = -1;
        for (int pos : c.positions) {
            bool valid;
            int column = pane->ValueToX(0, pos, valid);
            if (last != -1 && std::abs(column - last) < c.distance) {
                continue;
            }
            if (valid) {
                expected.push_back(Column(pos));
            }
            last = valid ? column : -1;
        }
        // The picture shows each column once whatever order the entries came in, so the expected
        // columns are sorted and deduplicated; the two 0 entries give one line.
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        wxImage image = Shot();
        std::vector<int> lines;
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (IsColour(image, x, 100, pane->gridColour)) {
                lines.push_back(x);
            }
        }
        EXPECT_EQ(lines, expected) << c.positions.front() << " first, distance " << c.distance;
    }
}

TEST_F(PlotDraw, MarkersAndSelectedRange) {
    Make();
    values.assign(600, -90.0f);
    Curve* curve = AddData(values);
    pane->AddMarker(0, 250, curve);
    pane->rangeStart = 400;
    pane->rangeEnd = 500;
    pane->rangeColour = wxColour(0, 0, 128);
    wxImage image = Shot();
    int markerRed = 0;
    // The marker at unit 250 is dotted, so only some of the top 150 rows are red; more than 30
    // shows it is drawn.
    for (int y = 0; y < 150; ++y) {
        markerRed += IsRed(image, Column(250), y);
    }
    EXPECT_GT(markerRed, 30);  // dotted
    EXPECT_TRUE(IsColour(image, Column(450), 50, pane->rangeColour));
    EXPECT_FALSE(IsColour(image, Column(350), 50, pane->rangeColour));
    EXPECT_TRUE(IsRed(image, Column(450), Row(-90.0f)));  // the curve lies over the range
    // Hiding the curve must hide its marker too; two neighbouring rows are checked so that a gap
    // between dots cannot make the check pass.
    curve->visible = false;
    image = Shot();
    EXPECT_FALSE(IsRed(image, Column(250), 50) || IsRed(image, Column(250), 51));
    pane->rangeEnd = 5000;  // beyond the x range: shown up to its end
    image = Shot();
    EXPECT_TRUE(IsColour(image, Column(550), 50, pane->rangeColour));
    EXPECT_FALSE(IsColour(image, Column(350), 50, pane->rangeColour));
    // Column(600) is the end of the unit range; two pixels past it, the range band must not reach.
    EXPECT_FALSE(IsColour(image, Column(600) + 2, 50, pane->rangeColour));
}

TEST_F(PlotDraw, DegenerateRangesPaint) {
    Make();
    values.assign(50, -10.0f);
    AddData(values);
    // Each case has an empty or single-valued range, or a log unit axis that starts at 0. Each
    // shot only has to finish, so nothing is asserted.
    struct {
        int minI, maxI;
        float minF, maxF;
        bool log;
    } cases[] = {
        {0, 0, -96, 0, false}, {0, 50, -5, -5, false}, {0, 50, -96, 0, true}, {5, 5, 0, 0, true}};
    for (const auto& c : cases) {
        pane->SetAxisRangeInt(0, c.minI, c.maxI, c.log);
        pane->SetAxisRangeFloat(1, c.minF, c.maxF, false);
        pane->AddTickFloat(1, -5.0f);
        pane->xAutoStep = true;
        Shot();
        pane->xAutoStep = false;
        pane->xLabelsByFormat = true;
        pane->xLabelStep = 0;  // would never end
        Shot();
        pane->xLabelsByFormat = false;
    }
    // A zoom to a range of a single unit, 7 to 7, must still paint.
    pane->ZoomToRange(7, 7);
    Shot();
}

}  // namespace
