// The whole-file stereo weight and correlation of hours of audio: the mean
// of the engine's own block values, not a sum that lost its small terms.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "AnalysisFeedback.h"
#include "AudioParser.h"
#include "FrameSource.h"

namespace {

// Hours of stereo frames made as they are read: the left channel noise or
// a constant, the right one a fixed share of it. The noise repeats after
// 65,536 frames (no whole number of blocks), so the reads stay cheap.
class PannedSource : public FrameSource {
  public:
    PannedSource(sf_count_t frames, bool noise, float left, float rightShare)
        : framesLeft(frames), period(2 * kPeriod) {
        std::uint64_t state = 1;
        for (int i = 0; i < kPeriod; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const float sample =
                noise ? left * (static_cast<float>(state >> 40) / (1 << 24) - 0.5f) : left;
            period[2 * i] = sample;
            period[2 * i + 1] = rightShare * sample;
        }
    }

    sf_count_t ReadFrames(float* buffer, sf_count_t frames) override {
        const sf_count_t count = std::min({frames, framesLeft, kPeriod - position});
        std::copy_n(period.begin() + 2 * position, 2 * count, buffer);
        position = (position + count) % kPeriod;
        framesLeft -= count;
        return count;
    }
    bool Failed() const override { return false; }

  private:
    static constexpr sf_count_t kPeriod = 65536;

    sf_count_t framesLeft;
    sf_count_t position = 0;
    std::vector<float> period;
};

SF_INFO Stereo(sf_count_t frames, int rate) {
    SF_INFO info = {};
    info.frames = frames;
    info.channels = 2;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    return info;
}

long double MeanOf(const float* values, int count) {
    long double sum = 0.0L;
    for (int i = 0; i < count; ++i) {
        sum += values[i];
    }
    return sum / count;
}

}  // namespace

// Two hours at 8 kHz, right = 0.7 x left: 720,000 blocks of 10 ms whose
// weights are all about -0.3. A single-precision sum read -0.297989.
TEST(WholeFileMeanTest, TwoHoursOfAFixedPan) {
    const sf_count_t frames = 2LL * 3600 * 8000;
    PannedSource source(frames, true, 1.0f, 0.7f);
    AudioParser parser;
    AnalysisFeedback silent;
    ASSERT_EQ(parser.AnalyseFrames(source, Stereo(frames, 8000), silent, 10, 3000), 0);
    ASSERT_EQ(parser.blockCount, 720000);
    const long double weight = MeanOf(parser.stereoWeight, parser.blockCount);
    const long double correlation = MeanOf(parser.correlation, parser.blockCount);
    EXPECT_EQ(wxString::Format("%f", static_cast<double>(weight)).ToStdString(), "-0.300000");
    EXPECT_EQ(wxString::Format("%f", parser.stereoWeightMean).ToStdString(), "-0.300000");
    EXPECT_NEAR(parser.stereoWeightMean, weight, 1e-7);
    EXPECT_NEAR(parser.correlationMean, correlation, 1e-7);
}

// An hour of blocks alike: the means are the block values themselves,
// exactly. A single-precision sum of a constant 0.9 read 0.9033.
TEST(WholeFileMeanTest, AnHourOfEqualBlocksMeansTheirValue) {
    // 100 Hz: one frame per block of 10 ms keeps the hour quick.
    const sf_count_t frames = 3600LL * 100;
    PannedSource source(frames, false, 0.05f, 10.0f);
    AudioParser parser;
    AnalysisFeedback silent;
    ASSERT_EQ(parser.AnalyseFrames(source, Stereo(frames, 100), silent, 10, 400), 0);
    ASSERT_EQ(parser.blockCount, frames);
    const float weight = parser.stereoWeight[0];
    EXPECT_NEAR(weight, 0.9f, 1e-6);
    EXPECT_EQ(parser.stereoWeight[parser.blockCount - 1], weight);
    EXPECT_EQ(parser.stereoWeightMean, weight);
    EXPECT_EQ(parser.correlationMean, parser.correlation[0]);
}
