// The moving average of the loudness curve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LoudnessSmoothing.h"

namespace {

float Db(double linear) {
    return static_cast<float>(20.0 * std::log10(linear));
}

}  // namespace

TEST(SmoothLoudness, AveragesAmplitudesWithTheCentreCountedTwice) {
    // Linear 1, 1, 4, 1, 1, 1 with h = 2: indices 0, 1 and 5 are edges.
    std::vector<float> v = {0.0f, 0.0f, Db(4.0), 0.0f, 0.0f, 0.0f};
    SmoothLoudness(6, v.data(), 2);
    EXPECT_NEAR(v[0], 0.0f, 1e-5);
    EXPECT_NEAR(v[1], 0.0f, 1e-5);
    EXPECT_NEAR(v[2], Db(2.5), 1e-5);  // (4 + 1 + 1 + 4) / 4, about 7.96 dB
    EXPECT_NEAR(v[3], Db(1.75), 1e-5);
    EXPECT_NEAR(v[4], 0.0f, 1e-5);  // N - h is not an edge
    EXPECT_NEAR(v[5], 0.0f, 1e-5);
    EXPECT_NEAR(v[2], 7.96f, 0.01f);
    EXPECT_NEAR(v[3], 4.86f, 0.01f);
}

TEST(SmoothLoudness, SilenceCountsAsZeroAndZeroWidthLeavesTheValues) {
    const float silent = -std::numeric_limits<float>::infinity();
    std::vector<float> v = {0.0f, 0.0f, silent, silent, 0.0f, 0.0f};
    SmoothLoudness(6, v.data(), 2);
    EXPECT_NEAR(v[2], Db(0.25), 1e-5);  // (0 + 0 + 1 + 0) / 4
    EXPECT_NEAR(v[3], Db(0.25), 1e-5);  // (0 + 1 + 0 + 0) / 4
    // All silent: the average stays minus infinity, as the values carry it.
    std::vector<float> quiet(8, silent);
    SmoothLoudness(8, quiet.data(), 2);
    for (float value : quiet) {
        EXPECT_EQ(value, silent);
    }
    // A width of 0 (3 s over 1800 or 3000 ms windows) divides by nothing.
    for (int h : {0, -1}) {
        std::vector<float> w = {-20.0f, -10.0f, -30.0f, -5.0f};
        SmoothLoudness(4, w.data(), h);
        EXPECT_EQ(w, (std::vector<float>{-20.0f, -10.0f, -30.0f, -5.0f})) << h;
    }
    SmoothLoudness(0, nullptr, 3);
}

TEST(SmoothCurve, WithoutDbAveragesTheValuesAsTheyAre) {
    std::vector<float> v = {1.0f, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f};
    SmoothCurve(6, v.data(), 2, false);
    EXPECT_EQ(v, (std::vector<float>{1.0f, 1.0f, 2.5f, 1.75f, 1.0f, 1.0f}));
    // A half width beyond the data leaves every value an edge.
    std::vector<float> shortCurve = {3.0f, -2.0f, 7.0f};
    SmoothCurve(3, shortCurve.data(), 5, false);
    EXPECT_EQ(shortCurve, (std::vector<float>{3.0f, -2.0f, 7.0f}));
}
