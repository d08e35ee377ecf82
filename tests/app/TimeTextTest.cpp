// Time texts, frames per block and the bounds of stored analysis values.
#include <gtest/gtest.h>

#include <climits>

#include "AnalysisLimits.h"
#include "TimeText.h"

// 2645999 frames at 44100 is 59.99997 s, which truncates to 59 s and 999 ms with no minute field.
// 2646000 frames is exactly 60 s, giving "1:00.000". The short form drops the milliseconds, and a
// rate of zero or less gives dashes.
TEST(TimeText, FormatsFramesAsTimeTexts) {
    const struct {
        std::int64_t frames;
        int rate;
        bool shortForm;
        const char* text;
    } cases[] = {
        {0, 44100, false, "00.000"},
        {22050, 44100, false, "00.500"},
        {44100, 44100, false, "01.000"},
        {2645999, 44100, false, "59.999"},
        {2646000, 44100, false, "1:00.000"},
        {2645999, 44100, true, "59"},
        {2646000, 44100, true, "1:00"},
        {48000LL * 3600 * 10, 48000, false, "600:00.000"},
        // Beyond 32 bits of frames: 30 hours at 192 kHz.
        {192000LL * 3600 * 30 + 96000, 192000, false, "1800:00.500"},
        {123456, 0, false, "--:--.---"},
        {123456, -44100, true, "--:--.---"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFrameTime(c.frames, c.rate, c.shortForm), c.text)
            << c.frames << " at " << c.rate;
    }
}

TEST(TimeText, WritesWhatTheFormatsWrite) {
    // Negative frames too: the texts are those of "%d:%02d.%03d" and its
    // shorter forms.
    for (int rate : {44100, 48000, 7}) {
        // The odd step gives 41 frame counts per rate, most of them negative or not whole seconds.
        // frames * 1000 needs 64 bits.
        for (std::int64_t frames = -200000000; frames <= 200000000; frames += 9999991) {
            // Integer division truncates toward zero, so negative frames give negative parts. For
            // example, -200000000 frames at 44100 gives minutes -75, secs -35 and ms -147.
            const std::int64_t seconds = frames / rate;
            const int minutes = static_cast<int>(seconds / 60);
            const int secs = static_cast<int>(seconds % 60);
            const int ms = static_cast<int>(frames * 1000 / rate % 1000);
            EXPECT_EQ(FormatFrameTime(frames, rate, false),
                      minutes ? wxString::Format("%d:%02d.%03d", minutes, secs, ms)
                              : wxString::Format("%02d.%03d", secs, ms))
                << frames << " at " << rate;
            EXPECT_EQ(FormatFrameTime(frames, rate, true),
                      minutes ? wxString::Format("%d:%02d", minutes, secs)
                              : wxString::Format("%02d", secs))
                << frames << " at " << rate;
        }
    }
}

TEST(AnalysisLimits, OutOfRangeValuesFallBack) {
    const struct {
        int value;
        int expected;
    } cases[] = {{0, 400},
                 {-50, 400},
                 {1, 1},
                 {50, 50},
                 {kMaxBlockMs, kMaxBlockMs},
                 {kMaxBlockMs + 1, 400},
                 {INT_MAX, 400},
                 {INT_MIN, 400}};
    for (const auto& c : cases) {
        // A value is kept only from 1 to the maximum. Zero, negatives and anything above the
        // maximum fall back to 400, INT_MIN and INT_MAX included.
        EXPECT_EQ(SaneAnalysisValue(c.value, 400, kMaxBlockMs), c.expected) << c.value;
    }
    // Inside the bounds the averaging length in ms fits in int.
    EXPECT_LE(static_cast<long long>(kMaxAveragingSec) * 1000, INT_MAX);
}
