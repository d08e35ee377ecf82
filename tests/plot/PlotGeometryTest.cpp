// Point list helpers: the per-column reduction, the envelope and the cosine
// interpolation.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "ColumnReducer.h"
#include "PlotGeometry.h"

namespace {

std::vector<wxPoint> Reduce(const std::vector<wxPoint>& in) {
    std::vector<wxPoint> out;
    ColumnReducer reducer(out);
    for (const wxPoint& p : in) {
        reducer.Add(p.x, p.y);
    }
    reducer.Finish();
    return out;
}

}  // namespace

TEST(ColumnReducer, KeepsFirstExtremesAndLastPerColumn) {
    std::vector<wxPoint> out = Reduce({{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 3}, {2, 7}, {2, 7}});
    std::vector<wxPoint> expected = {{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 3}, {2, 7}};
    EXPECT_EQ(out, expected);
    // The minimum before the maximum keeps that order.
    out = Reduce({{4, 5}, {4, 1}, {4, 9}, {4, 6}});
    expected = {{4, 5}, {4, 1}, {4, 9}, {4, 6}};
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(Reduce({}).empty());
}

TEST(Envelope, TwoPointsPerRunOfEqualX) {
    std::vector<wxPoint> points = {{0, 5}, {0, 9}, {0, 1}, {1, 3}, {1, 3}, {2, 4}, {2, 8}};
    Envelope(points);
    std::vector<wxPoint> expected = {{0, 9}, {0, 1}, {1, 3}, {2, 8}, {2, 4}};
    EXPECT_EQ(points, expected);
}

TEST(CosinePolyline, DrawsEasedSegmentsEndingAQuarterEarly) {
    wxBitmap bitmap(60, 60);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    DrawCosinePolyline(dc, {{0, 0}, {40, 40}}, 4);
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    // t = 0.25 gives (10, 5): the curve starts flat.
    EXPECT_LT(image.GetRed(10, 5), 128);
    EXPECT_GT(image.GetRed(10, 10), 200);
    // The last drawn point is t = 0.75: (30, 34); nothing beyond it.
    EXPECT_LT(image.GetRed(30, 34), 128);
    EXPECT_GT(image.GetRed(38, 39), 200);
}
