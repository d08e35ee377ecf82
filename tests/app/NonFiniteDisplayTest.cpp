// A float file holding NaN: the grid points to the sample with an infinite
// peak and the clip warning, and the stereo rows and the loudness stay
// numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "Curve.h"
#include "DisplayFixture.h"
#include "MyPlotFrame.h"

// The mono square carries one NaN at sample 30000; in the interleaved stereo, index 2·kRate+1 is
// the right channel of frame kRate.
TEST_F(DisplayTest, NonFiniteSamplesShowAsInfinitePeaksWithTheClipWarning) {
    std::vector<float> mono = Square(kRate, 0.25f);
    mono[30000] = NAN;
    std::vector<float> stereo =
        AudioFixture::Interleave(Square(2 * kRate, 0.5f), Square(2 * kRate, 0.25f));
    stereo[2 * kRate + 1] = NAN;  // right, at 1 s
    const struct {
        const char* name;
        std::vector<float> samples;
        int channels;
        // Each pair is column 0 and column 1 of one grid row counted from row 6: a Peak/RMS row
        // with its clip warning per channel, and two more rows for stereo.
        std::vector<std::pair<const char*, const char*>> rows;  // from row 6 on
    } cases[] = {
        {"one.wav",
         mono,
         1,
         {{"Peak: inf dB at 00.680,  RMS: -12.04 dB at 00.000", "Channel might clip!"}}},
        {"all.wav",
         std::vector<float>(kRate, NAN),
         1,
         {{"Peak: inf dB at 00.000,  RMS: -inf dB at 00.000", "Channel might clip!"}}},
        {"stereo.wav",
         stereo,
         2,
         {{"Peak: -6.02 dB at 00.000,  RMS: -6.02 dB at 00.000", ""},
          {"Peak: inf dB at 01.000,  RMS: -12.04 dB at 00.000", "Channel might clip!"},
          {"-0.50", "Weight tends to the left!"},
          {"1.00", ""}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Show(files.Write(c.name, c.samples, c.channels, kRate)), 0) << c.name;
        // The grid has six rows ahead of the case's rows, so the mono cases expect 7 rows and
        // stereo 10.
        ASSERT_EQ(page->grid->GetNumberRows(), 6 + static_cast<int>(c.rows.size())) << c.name;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const int row = 6 + static_cast<int>(i);
            EXPECT_EQ(page->grid->GetCellValue(row, 0).ToStdString(), c.rows[i].first)
                << c.name << " " << row;
            EXPECT_EQ(page->grid->GetCellValue(row, 1).ToStdString(), c.rows[i].second)
                << c.name << " " << row;
        }
        // Only NaN is rejected in plot2's curves; infinite values may pass.
        for (Curve* curve : Curves(page->plot2)) {
            for (int i = 0; i < curve->count; ++i) {
                EXPECT_FALSE(std::isnan(curve->values[i])) << c.name << " " << curve->name << i;
            }
        }
    }
}
