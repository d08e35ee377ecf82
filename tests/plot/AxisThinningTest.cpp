// How many labels, ticks and grid lines the axes keep.
#include <gtest/gtest.h>

#include "AxisThinning.h"

TEST(AxisThinning, YEveryInFloatingPoint) {
    struct {
        int height, lineHeight, count, every;
    } cases[] = {
        {150, 12, 30, 2},  // an int quotient would divide by 0 here
        {190, 10, 97, 5}, {500, 10, 10, 1}, {0, 12, 30, 1 << 28},
        {150, 12, 0, 1},  {150, 0, 30, 1},  {-10, 12, 30, 1},
    };
    // A zero height gives a huge divisor (1 << 28), which keeps nothing but the first entry. A
    // zero count, a zero line height or a negative height gives 1, which keeps everything.
    for (const auto& c : cases) {
        EXPECT_EQ(AxisThinning::YEvery(c.height, c.lineHeight, c.count), c.every)
            << c.height << " " << c.lineHeight << " " << c.count;
    }
}

TEST(AxisThinning, XListsAndAutoStep) {
    EXPECT_EQ(AxisThinning::XLabelEvery(20, 5, 100, 1000), 2);
    // A zero width leaves the label spacing at 1 instead of dividing by it.
    EXPECT_EQ(AxisThinning::XLabelEvery(20, 5, 100, 0), 1);
    EXPECT_EQ(AxisThinning::XTickSkip(2000, 1000), 4);
    // With zero width, no ticks are skipped.
    EXPECT_EQ(AxisThinning::XTickSkip(2000, 0), 0);
    EXPECT_EQ(AxisThinning::AutoStep(360000, 40, 984), 2926);
    // A zero range or zero width falls back to a step of 1.
    EXPECT_EQ(AxisThinning::AutoStep(0, 40, 984), 1);
    EXPECT_EQ(AxisThinning::AutoStep(100, 40, 0), 1);
    EXPECT_EQ(AxisThinning::AutoEvery(20, 10), 10);
    // With zero for both inputs the result is 10; with zero and 100 it is 1.
    EXPECT_EQ(AxisThinning::AutoEvery(0, 0), 10);
    EXPECT_EQ(AxisThinning::AutoEvery(20, 100), 2);
    EXPECT_EQ(AxisThinning::AutoEvery(0, 100), 1);
}
