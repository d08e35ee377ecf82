/*
 * Tests AudioParser's analysis of real files written by AudioFixture. It covers block sizing,
 * per-block peak and RMS levels, loudness windows, stereo weight and correlation, maxima and where
 * they occur, progress callbacks, refused files, and the format and duration texts. Most
 * expectations are exact, compared by float bit pattern, against either hand-traced numbers or
 * ReferenceAnalysis, which runs the same measurements over the raw samples. Parameterised suites
 * repeat the checks across sample rates, channel layouts and file formats. Each test builds its
 * own fixture and parser.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <ostream>

#include "AnalysisFeedback.h"
#include "AudioFixture.h"
#include "AudioParser.h"
#include "ReferenceAnalysis.h"

namespace {

// The level a silent block measures. SilentMonoFile checks that it equals Db(6.3e-8).
const float kSilentDb = -144.01318359375f;

// Counts each callback so tests can check how often the analysis reports its start, progress, end
// and a refused channel count.
struct CountingFeedback : AnalysisFeedback {
    void Begin() override { ++begins; }
    void Advance() override { ++advances; }
    void Finish() override { ++finishes; }
    void RefuseChannels() override { ++refusals; }
    int begins = 0;
    int advances = 0;
    int finishes = 0;
    int refusals = 0;
};

// log10 is taken in double, narrowed, then multiplied in float; the exact expectations below are
// built this way.
float Db(double value) {
    return 20.0f * static_cast<float>(std::log10(value));
}

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Checks only as many entries as expected holds, stopping at the first mismatch and reporting its
// index and both values.
void ExpectSameFloats(const float* actual, const std::vector<float>& expected, const char* what) {
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(Bits(actual[i]), Bits(expected[i]))
            << what << "[" << i << "]: " << actual[i] << " != " << expected[i];
    }
}

// Runs the analysis with a default AnalysisFeedback, for tests that do not look at progress.
int Analyse(AudioParser& parser, const std::string& path, int blockMs, int windowMs) {
    AnalysisFeedback silent;
    return parser.AnalyseFile(wxString::FromUTF8(path), silent, blockMs, windowMs);
}

}  // namespace

TEST(AudioParserTest, BlockFramesAtEveryRateAndBlockLength) {
    const int rates[] = {8000,  11025, 16000, 22050, 24000, 32000,
                         44100, 48000, 88200, 96000, 192000};
    const int lengths[] = {10, 20, 30, 40, 50, 100, 150, 200, 400};
    for (int rate : rates) {
        for (int ms : lengths) {
            // The expectation truncates: 11025 Hz at 10 ms gives 110 frames, not 110.25.
            EXPECT_EQ(AudioParser::BlockFrames(rate, ms), rate * ms / 1000) << rate << " " << ms;
        }
    }
    EXPECT_EQ(AudioParser::BlockFrames(44100, 10), 441);
    EXPECT_EQ(AudioParser::BlockFrames(48000, 10), 480);
    // 1050 Hz at 100 ms gives 104, one below the integer quotient 105, and the test pins that
    // value.
    EXPECT_EQ(AudioParser::BlockFrames(1050, 100), 104);
    EXPECT_EQ(AudioParser::BlockFrames(100, 10), 1);
    // No frames per block, or one block beyond all sense: refused.
    EXPECT_EQ(AudioParser::BlockFrames(99, 10), 0);
    EXPECT_EQ(AudioParser::BlockFrames(0, 10), 0);
    EXPECT_EQ(AudioParser::BlockFrames(-44100, 10), 0);
    EXPECT_EQ(AudioParser::BlockFrames(2000000000, 400), 0);
}

TEST(AudioParserTest, EmptyEngine) {
    AudioParser parser;
    EXPECT_FALSE(parser.analysed);
    EXPECT_EQ(parser.blockCount, 0);
    // A fresh parser has one block per window and no arrays until an analysis allocates them.
    EXPECT_EQ(parser.blocksPerWindow, 1);
    EXPECT_EQ(parser.channelData[0].peakDb, nullptr);
    EXPECT_STREQ(parser.GetClassInfo()->GetClassName(), L"AudioParser");
    // The class is registered with wx RTTI, so it can be created by name and cast back.
    wxObject* created = wxCreateDynamicObject("AudioParser");
    ASSERT_NE(created, nullptr);
    EXPECT_NE(wxDynamicCast(created, AudioParser), nullptr);
    delete created;
}

TEST(AudioParserTest, ShortLastBlockIsMeasuredOverItsOwnFrames) {
    AudioFixture fixture;
    // 1000 frames at 44100 Hz in 441-frame blocks split as 441 + 441 + 118. Frames 882 to 999 are
    // exactly the last block, all at 0.25.
    std::vector<float> samples(1000, 0.125f);
    std::fill(samples.begin() + 882, samples.end(), 0.25f);
    samples[0] = 1.0f;
    AudioParser parser;
    ASSERT_EQ(Analyse(parser, fixture.Write("short.wav", samples, 1, 44100), 10, 400), 0);
    EXPECT_TRUE(parser.analysed);
    EXPECT_EQ(parser.blockCount, 3);
    EXPECT_EQ(parser.framesDone, 1000);
    EXPECT_EQ(parser.blocksPerWindow, 40);
    EXPECT_EQ(parser.loudnessCount, 1);
    EXPECT_EQ(parser.channelData[0].peakDb[0], 0.0f);  // full scale
    EXPECT_EQ(parser.channelData[0].peakDb[1], Db(0.125));
    EXPECT_EQ(parser.channelData[0].rmsDb[1], Db(0.125));
    EXPECT_EQ(parser.channelData[0].peakDb[2], Db(0.25));
    // The RMS of a constant equals the constant only when divided by the block's own 118 frames.
    // Dividing by 441 would give 0.25 × √(118/441).
    EXPECT_EQ(parser.channelData[0].rmsDb[2], Db(0.25));
    EXPECT_EQ(parser.maxPeak[0], 1.0);
    EXPECT_EQ(parser.maxPeakFrame[0], 0);
    // Block 0's RMS, one 1.0 among 440 samples of 0.125, is √((1 + 440 × 0.015625) / 441) ≈ 0.134,
    // below 0.25, so block 2 holds the maximum.
    EXPECT_EQ(parser.maxRms[0], 0.25);
    EXPECT_EQ(parser.maxRmsBlock[0], 2);
}

TEST(AudioParserTest, LoudnessWindowsOfWholeBlocksAndAShortLastOne) {
    AudioFixture fixture;
    // 100 blocks of 50 ms at 8 kHz, windows of 1200 ms.
    const std::vector<float> samples = AudioFixture::Noise(40000, 7);
    AudioParser parser;
    ASSERT_EQ(Analyse(parser, fixture.Write("windows.wav", samples, 1, 8000), 50, 1200), 0);
    // A 50 ms block is 400 frames, and 1200 / 50 = 24 blocks per window. So 24 × 4 + 4 blocks make
    // 5 windows, the last one short.
    EXPECT_EQ(parser.blocksPerWindow, 24);
    EXPECT_EQ(parser.blockCount, 100);
    EXPECT_EQ(parser.loudnessCount, 5);
    const ReferenceAnalysis expected(samples, 1, 400, 24, KWeighting::ForRate(8000));
    ASSERT_EQ(expected.loudness.size(), 5u);
    ExpectSameFloats(parser.channelData[0].loudDb, expected.loudness, "loudness");
    // In mono, the second channel's loudness array holds the same values as the first.
    ExpectSameFloats(parser.channelData[1].loudDb, expected.loudness, "second loudness");
}

struct ReferenceCase {
    int channels;
    int rate;
    int blockMs;
    int windowMs;
    int frames;
};

// Names the case in gtest output instead of printing a byte dump.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.channels << " ch, " << c.rate << " Hz, " << c.blockMs << "/" << c.windowMs << " ms, "
         << c.frames << " frames";
}

class AudioParserReferenceTest : public testing::TestWithParam<ReferenceCase> {};

// Every array and maximum, bit for bit, against the plain computation.
TEST_P(AudioParserReferenceTest, MatchesThePlainComputation) {
    const ReferenceCase& c = GetParam();
    std::vector<float> left = AudioFixture::Noise(c.frames, 11, 0.7);
    const std::vector<float> tone = AudioFixture::Sine(997.0, c.rate, c.frames, 0.3);
    for (int i = 0; i < c.frames; ++i) {
        // Noise drops to a tenth for the second half of every 5000 frames, and a 997 Hz tone is
        // added, so levels change from block to block.
        left[i] = left[i] * (i % 5000 < 2500 ? 1.0f : 0.1f) + tone[i];
    }
    std::vector<float> samples = left;
    if (c.channels == 2) {
        std::vector<float> right = AudioFixture::Noise(c.frames, 12, 0.2);
        for (int i = 0; i < c.frames; ++i) {
            // Right contains part of left, so the channels are correlated but not identical.
            right[i] += 0.6f * left[i];
        }
        samples = AudioFixture::Interleave(left, right);
    }
    AudioFixture fixture;
    AudioParser parser;
    ASSERT_EQ(Analyse(parser, fixture.Write("noise.wav", samples, c.channels, c.rate), c.blockMs,
                      c.windowMs),
              0);
    const int blockFrames = AudioParser::BlockFrames(c.rate, c.blockMs);
    // The reference gets the parser's own block size and windowMs / blockMs blocks per window.
    const ReferenceAnalysis expected(samples, c.channels, blockFrames, c.windowMs / c.blockMs,
                                     KWeighting::ForRate(c.rate));
    ASSERT_EQ(parser.blockCount, expected.blockCount);
    ASSERT_EQ(parser.loudnessCount, static_cast<int>(expected.loudness.size()));
    for (int ch = 0; ch < c.channels; ++ch) {
        ExpectSameFloats(parser.channelData[ch].peakDb, expected.peakDb[ch], "peakDb");
        ExpectSameFloats(parser.channelData[ch].rmsDb, expected.rmsDb[ch], "rmsDb");
        EXPECT_EQ(parser.maxPeak[ch], expected.maxPeak[ch]);
        EXPECT_EQ(parser.maxPeakFrame[ch], expected.maxPeakFrame[ch]);
        EXPECT_EQ(parser.maxRms[ch], expected.maxRms[ch]);
        EXPECT_EQ(parser.maxRmsBlock[ch], expected.maxRmsBlock[ch]);
        // The filter to the last bit of its double-precision state.
        EXPECT_EQ(parser.shelfState1[ch], expected.state[ch][0]);
        EXPECT_EQ(parser.shelfState2[ch], expected.state[ch][1]);
        EXPECT_EQ(parser.highPassState1[ch], expected.state[ch][2]);
        EXPECT_EQ(parser.highPassState2[ch], expected.state[ch][3]);
    }
    ExpectSameFloats(parser.channelData[0].loudDb, expected.loudness, "loudness");
    ExpectSameFloats(parser.channelData[1].loudDb, expected.loudness, "second loudness");
    if (c.channels == 2) {
        ExpectSameFloats(parser.stereoWeight, expected.stereoWeight, "stereoWeight");
        ExpectSameFloats(parser.correlation, expected.correlation, "correlation");
        EXPECT_EQ(Bits(parser.stereoWeightMean), Bits(expected.stereoWeightMean));
        EXPECT_EQ(Bits(parser.correlationMean), Bits(expected.correlationMean));
    }
}

// Frame counts that are not whole blocks leave a short last block. For example, 48000 × 3 + 123
// frames in 480-frame blocks leave 123 frames over. The last case has one block per window and a
// 38407-frame last block.
INSTANTIATE_TEST_SUITE_P(RatesAndLayouts, AudioParserReferenceTest,
                         testing::Values(ReferenceCase{2, 48000, 10, 400, 48000 * 3 + 123},
                                         ReferenceCase{2, 44100, 20, 1200, 44100 * 4},
                                         ReferenceCase{2, 32000, 100, 3000, 32000 * 7 + 5},
                                         ReferenceCase{2, 8000, 10, 400, 8000 * 2 + 79},
                                         ReferenceCase{1, 22050, 50, 600, 22050 * 3 + 1},
                                         ReferenceCase{1, 96000, 10, 1800, 96000 * 2},
                                         ReferenceCase{2, 192000, 400, 400, 192000 + 7}));

TEST(AudioParserTest, SilentMonoFile) {
    AudioFixture fixture;
    AudioParser parser;
    ASSERT_EQ(
        Analyse(parser, fixture.Write("silent.wav", std::vector<float>(1000), 1, 44100), 10, 20),
        0);
    // 1000 frames in 441-frame blocks make 3 blocks. A 20 ms window holds 2 blocks, so the windows
    // are 2 + 1 blocks.
    ASSERT_EQ(parser.blockCount, 3);
    EXPECT_EQ(parser.blocksPerWindow, 2);
    ASSERT_EQ(parser.loudnessCount, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parser.channelData[0].peakDb[i], kSilentDb);
        EXPECT_EQ(parser.channelData[0].rmsDb[i], kSilentDb);
        // A mono file still has stereo arrays, all zero.
        EXPECT_EQ(parser.stereoWeight[i], 0.0f);
        EXPECT_EQ(parser.correlation[i], 0.0f);
    }
    EXPECT_EQ(Db(6.3e-8), kSilentDb);
    for (int i = 0; i < 2; ++i) {
        // Silent windows measure -INFINITY, not the block floor kSilentDb.
        EXPECT_EQ(parser.channelData[0].loudDb[i], -INFINITY);
        EXPECT_EQ(parser.channelData[1].loudDb[i], -INFINITY);
    }
    // Entries the analysis never sets are zero.
    EXPECT_EQ(parser.channelData[0].loudDb[2], 0.0f);
    EXPECT_EQ(parser.channelData[1].loudDb[2], 0.0f);
    EXPECT_EQ(parser.channelData[1].peakDb, nullptr);
    // No sample rises above zero, so the maxima and their positions stay at 0.
    EXPECT_EQ(parser.maxPeak[0], 0.0);
    EXPECT_EQ(parser.maxPeakFrame[0], 0);
    EXPECT_EQ(parser.maxRms[0], 0.0);
    EXPECT_EQ(parser.maxRmsBlock[0], 0);
    EXPECT_EQ(parser.stereoWeightMean, 0.0f);
    EXPECT_EQ(parser.correlationMean, 0.0f);
}

TEST(AudioParserTest, StereoWeightAndCorrelationOfSilentAndOneSidedBlocks) {
    AudioFixture fixture;
    const int block = 441;
    // Four 441-frame blocks per side, all zero until filled below.
    std::vector<float> left(4 * block), right(4 * block);
    // Block 0 silent on both sides; block 1 right only; block 2 silent
    // again; block 3 the same on both sides, left louder.
    std::fill(right.begin() + block, right.begin() + 2 * block, 0.5f);
    std::fill(left.begin() + 3 * block, left.end(), 0.5f);
    std::fill(right.begin() + 3 * block, right.end(), 0.25f);
    AudioParser parser;
    ASSERT_EQ(
        Analyse(parser, fixture.Write("sides.wav", AudioFixture::Interleave(left, right), 2, 44100),
                10, 400),
        0);
    ASSERT_EQ(parser.blockCount, 4);
    // With both sides silent, correlation is 1 and weight is 0.
    EXPECT_EQ(parser.correlation[0], 1.0f);
    EXPECT_EQ(parser.stereoWeight[0], 0.0f);
    EXPECT_EQ(parser.correlation[1], 0.0f);
    const float inverse = 1 / 0.5f;
    // The expected weight is traced as (0.5 − 6.3e-8) / 0.5 in long double, then narrowed: the
    // silent left side enters as 6.3e-8, which leaves the weight just below 1. A positive weight
    // means the right side is louder.
    const float justBelowOne = static_cast<float>(0.5L * inverse - 6.3e-8 * inverse);
    EXPECT_EQ(parser.stereoWeight[1], justBelowOne);
    EXPECT_LT(parser.stereoWeight[1], 1.0f);
    EXPECT_GT(parser.stereoWeight[1], 0.9999998f);
    // Block 2 is silent in the file just as block 0 is, yet its correlation is pinned at 0, not 1.
    EXPECT_EQ(parser.correlation[2], 0.0f);
    EXPECT_EQ(parser.stereoWeight[2], 0.0f);
    EXPECT_EQ(parser.correlation[3], 1.0f);
    // Left 0.5 and right 0.25 give (0.25 − 0.5) / 0.5 = -0.5; a negative weight means the left
    // side is louder.
    EXPECT_EQ(parser.stereoWeight[3], -0.5f);
    EXPECT_EQ(parser.stereoWeightMean, (0.0f + justBelowOne + 0.0f - 0.5f) / 4);
    // Correlations of 1, 0, 0 and 1 average to 0.5.
    EXPECT_EQ(parser.correlationMean, 0.5f);
    // Right first reaches its peak of 0.5 at the first frame of block 1.
    EXPECT_EQ(parser.maxPeakFrame[1], block);
    EXPECT_EQ(parser.maxRmsBlock[0], 3);
}

TEST(AudioParserTest, OppositeChannelsCorrelateMinusOne) {
    AudioFixture fixture;
    // 4800 frames at 48000 Hz make ten 480-frame blocks.
    const std::vector<float> left = AudioFixture::Sine(440.0, 48000, 4800, 0.5);
    std::vector<float> right(left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        right[i] = -left[i];
    }
    AudioParser parser;
    ASSERT_EQ(
        Analyse(parser,
                fixture.Write("opposite.wav", AudioFixture::Interleave(left, right), 2, 48000), 10,
                400),
        0);
    for (int i = 0; i < parser.blockCount; ++i) {
        EXPECT_EQ(parser.correlation[i], -1.0f) << i;
        // Equal levels on both sides give a weight of 0 even though the signs are opposite.
        EXPECT_EQ(parser.stereoWeight[i], 0.0f) << i;
    }
}

TEST(AudioParserTest, EqualMaximaKeepTheEarlierOne) {
    AudioFixture fixture;
    const int block = 480;
    std::vector<float> loud = AudioFixture::Noise(block, 3, 0.5);
    // 0.75 is above every noise sample, whose amplitude is 0.5, so it is the peak. It occurs at
    // frames 5, 100, 965 and 1060.
    loud[5] = loud[100] = 0.75f;
    std::vector<float> samples(loud);
    const std::vector<float> quiet = AudioFixture::Noise(block, 4, 0.1);
    samples.insert(samples.end(), quiet.begin(), quiet.end());
    samples.insert(samples.end(), loud.begin(), loud.end());
    AudioParser parser;
    ASSERT_EQ(Analyse(parser, fixture.Write("equal.wav", samples, 1, 48000), 10, 400), 0);
    EXPECT_EQ(parser.maxPeak[0], 0.75);
    // The first occurrence is kept; a later equal peak does not replace it.
    EXPECT_EQ(parser.maxPeakFrame[0], 5);
    EXPECT_EQ(parser.channelData[0].rmsDb[0], parser.channelData[0].rmsDb[2]);
    // Blocks 0 and 2 hold the same samples and so have equal RMS; the earlier block is kept.
    EXPECT_EQ(parser.maxRmsBlock[0], 0);
}

struct FormatCase {
    int format;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.text;
}

class AudioParserFormatTest : public testing::TestWithParam<FormatCase> {};

// Half scale and full scale come back exactly from every sample format.
TEST_P(AudioParserFormatTest, ReadsLevelsExactly) {
    const FormatCase& c = GetParam();
    const int block = 441;
    AudioFixture fixture;
    std::string path;
    // Float formats get float samples. Integer formats get full-range ints, where 1 << 30 is half
    // of the 2^31 full scale and INT_MIN is -1.0.
    if ((c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) {
        std::vector<float> samples(2 * block);
        for (int i = 0; i < block; ++i) {
            samples[i] = i % 2 == 0 ? 0.5f : -0.5f;
        }
        // Frame 441 + 17 = 458 holds full scale, so block 1 peaks at 0 dB there.
        samples[block + 17] = -1.0f;
        path = fixture.Write("format", samples, 1, 44100, c.format);
    } else {
        std::vector<int> samples(2 * block);
        for (int i = 0; i < block; ++i) {
            samples[i] = i % 2 == 0 ? 1 << 30 : -(1 << 30);
        }
        samples[block + 17] = INT_MIN;
        path = fixture.WriteInt("format", samples, 1, 44100, c.format);
    }
    ASSERT_FALSE(path.empty());
    AudioParser parser;
    ASSERT_EQ(Analyse(parser, path, 10, 400), 0);
    ASSERT_EQ(parser.blockCount, 2);
    EXPECT_EQ(parser.channelData[0].peakDb[0], Db(0.5));
    EXPECT_EQ(parser.channelData[0].rmsDb[0], Db(0.5));
    EXPECT_EQ(parser.channelData[0].peakDb[1], 0.0f);
    EXPECT_EQ(parser.maxPeak[0], 1.0);
    EXPECT_EQ(parser.maxPeakFrame[0], block + 17);
    // The text is the major format's name and the subtype's name joined by ", ".
    EXPECT_EQ(parser.GetFormatText(), wxString(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    WavAndAiff, AudioParserFormatTest,
    testing::Values(
        FormatCase{SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "WAV (Microsoft), Unsigned 8 bit PCM"},
        FormatCase{SF_FORMAT_WAV | SF_FORMAT_PCM_16, "WAV (Microsoft), Signed 16 bit PCM"},
        FormatCase{SF_FORMAT_WAV | SF_FORMAT_PCM_24, "WAV (Microsoft), Signed 24 bit PCM"},
        FormatCase{SF_FORMAT_WAV | SF_FORMAT_PCM_32, "WAV (Microsoft), Signed 32 bit PCM"},
        FormatCase{SF_FORMAT_WAV | SF_FORMAT_FLOAT, "WAV (Microsoft), 32 bit float"},
        FormatCase{SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, "AIFF (Apple/SGI), Signed 8 bit PCM"},
        FormatCase{SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "AIFF (Apple/SGI), Signed 16 bit PCM"},
        FormatCase{SF_FORMAT_AIFF | SF_FORMAT_PCM_24, "AIFF (Apple/SGI), Signed 24 bit PCM"},
        FormatCase{SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "AIFF (Apple/SGI), 32 bit float"}));

TEST(AudioParserTest, FormatTextBelongsToEachEngine) {
    AudioParser wav, aiff, unknown;
    wav.fileInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    aiff.fileInfo.format = SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
    // A major format and a subtype that have no names, used to show the fallback text.
    unknown.fileInfo.format = 0x7f0000 | 0x7f;
    const wxString& first = wav.GetFormatText();
    const wxString& second = aiff.GetFormatText();
    // The addresses differ, so each parser holds its own text; querying the second does not change
    // what the first reference shows.
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first, "WAV (Microsoft), Signed 16 bit PCM");
    EXPECT_EQ(second, "AIFF (Apple/SGI), 32 bit float");
    // Neither part has a name, so only the separator is left.
    EXPECT_EQ(unknown.GetFormatText(), ", ");
    // Only the low byte names the subtype and the third byte the format.
    AudioParser wide;
    // Bits outside the low byte and the third byte are set here, and they must be ignored.
    wide.fileInfo.format = 0x5000000 | SF_FORMAT_AIFF | 0x300 | SF_FORMAT_PCM_24;
    EXPECT_EQ(wide.GetFormatText(), "AIFF (Apple/SGI), Signed 24 bit PCM");
}

TEST(AudioParserTest, DurationText) {
    struct {
        sf_count_t frames;
        int rate;
        const char* text;
    } const cases[] = {
        {44100, 44100, "0:01.000"}, {8169525, 44100, "3:05.250"},       {0, 48000, "0:00.000"},
        {47999, 48000, "0:00.999"}, {48000 * 3600, 48000, "60:00.000"}, {1000, 0, "--:--.---"},
        {-5, 48000, "--:--.---"},   {INT64_MAX, 1, "--:--.---"}};
    // Minutes are not folded into hours: 48000 × 3600 frames give 60:00.000. Milliseconds
    // truncate: 47999 / 48000 gives 0:00.999. 8169525 / 44100 = 185.25 s gives 3:05.250. A zero
    // rate, a negative frame count or a duration too large to show gives dashes.
    for (const auto& c : cases) {
        AudioParser parser;
        parser.fileInfo.frames = c.frames;
        parser.fileInfo.samplerate = c.rate;
        EXPECT_EQ(parser.GetDurationText(), c.text) << c.frames << " / " << c.rate;
    }
}

TEST(AudioParserTest, ProgressIsThrottledToAboutAHundredSteps) {
    // 80 frames per block at 8 kHz and 10 ms.
    const struct {
        int blocks;
        int advances;
    } cases[] = {{1, 1}, {50, 1}, {99, 1}, {100, 99}, {199, 198}, {250, 124}};
    // The table fits one advance every blocks / 100 blocks, counted over all but the last block
    // (250 blocks: step 2, 249 / 2 = 124), and a single advance below 100 blocks.
    AudioFixture fixture;
    for (const auto& c : cases) {
        AudioParser parser;
        CountingFeedback feedback;
        // At 80 frames per block, 80 × blocks frames give exactly that many blocks.
        const std::string path =
            fixture.Write("progress.wav", AudioFixture::Noise(80 * c.blocks, 1), 1, 8000);
        ASSERT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), feedback, 10, 400), 0);
        EXPECT_EQ(parser.blockCount, c.blocks);
        // Begin and Finish are called once each, whatever the length.
        EXPECT_EQ(feedback.begins, 1);
        EXPECT_EQ(feedback.advances, c.advances) << c.blocks;
        EXPECT_EQ(feedback.finishes, 1);
    }
}

TEST(AudioParserTest, RefusedFilesKeepThePreviousResults) {
    AudioFixture fixture;
    AudioParser parser;
    // The first analysis covers 1000 frames at 44100 Hz in 10 ms blocks, 3 blocks.
    ASSERT_EQ(Analyse(parser, fixture.Write("first.wav", AudioFixture::Noise(1000, 2), 1, 44100),
                      10, 400),
              0);
    const float firstPeak = parser.channelData[0].peakDb[1];
    const std::string three = fixture.Write("three.wav", AudioFixture::Noise(3000, 2), 3, 44100);
    ASSERT_FALSE(three.empty());
    // Written through the fixture to get a path in its folder, then overwritten with bytes that
    // are not a valid file.
    const std::string garbage = fixture.Write("garbage.wav", {}, 1, 44100);
    FILE* file = fopen(garbage.c_str(), "wb");
    fputs("RIFF nonsense", file);
    fclose(file);
    for (const std::string& path : {three, garbage, fixture.Path("missing.wav")}) {
        CountingFeedback feedback;
        EXPECT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), feedback, 20, 1200), -1) << path;
        // Only the three-channel file reaches the channel check; the others fail when opened and
        // report nothing.
        EXPECT_EQ(feedback.refusals, path == three ? 1 : 0);
        EXPECT_EQ(feedback.begins, 0);
        EXPECT_EQ(parser.blocksPerWindow, 60);  // set whatever the outcome
        EXPECT_TRUE(parser.analysed);
        // The refusals left the mono analysis in place.
        EXPECT_EQ(parser.fileInfo.channels, 1);
        EXPECT_EQ(parser.blockCount, 3);
        EXPECT_EQ(parser.channelData[0].peakDb[1], firstPeak);
    }
}

TEST(AudioParserTest, NonAsciiPathOpensInTheCLocale) {
    AudioFixture fixture;
    const std::string path =
        fixture.Write("Prüfton ♪ Ωmega.wav", AudioFixture::Noise(500, 5), 1, 44100);
    ASSERT_FALSE(path.empty());
    // Copied into a string because the pointer setlocale returns may be overwritten by later
    // setlocale calls.
    const std::string previous = setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        setlocale(LC_ALL, locale);
        AudioParser parser;
        EXPECT_EQ(Analyse(parser, path, 10, 400), 0) << locale;
        EXPECT_EQ(parser.blockCount, 2) << locale;
    }
    // Restores the locale that was current when the test started.
    setlocale(LC_ALL, previous.c_str());
}

TEST(AudioParserTest, FullScaleSquareReadsZeroDb) {
    AudioFixture fixture;
    const int frames = 4800;
    std::vector<int> pcm(2 * frames);
    std::vector<float> floats(2 * frames);
    for (int i = 0; i < 2 * frames; ++i) {
        // i runs over interleaved samples, so i / 2 is the frame. Each period is 24 frames high
        // then 24 low, 48 frames, and a 480-frame block holds ten periods.
        const bool high = (i / 2) % 48 < 24;
        pcm[i] = high ? INT_MAX : INT_MIN;
        floats[i] = high ? 1.0f : -1.0f;
    }
    const std::string paths[] = {
        fixture.Write("square-float.wav", floats, 2, 48000),
        fixture.WriteInt("square-16.wav", pcm, 2, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16)};
    // In 16 bits only the negative half reaches full scale.
    const int firstFullScale[] = {0, 24};
    for (int p = 0; p < 2; ++p) {
        const std::string& path = paths[p];
        AudioParser parser;
        ASSERT_EQ(Analyse(parser, path, 10, 400), 0) << path;
        ASSERT_EQ(parser.blockCount, 10);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(parser.maxPeak[c], 1.0);
            EXPECT_EQ(parser.maxPeakFrame[c], firstFullScale[p]);
            // Every 480-frame block contains low frames, so each block's peak reads 0 dB in both
            // files.
            for (int i = 0; i < parser.blockCount; ++i) {
                EXPECT_EQ(parser.channelData[c].peakDb[i], 0.0f) << path << " " << i;
            }
        }
        // Both channels carry the same square, so correlation is 1 and weight is 0.
        EXPECT_EQ(parser.correlation[3], 1.0f);
        EXPECT_EQ(parser.stereoWeight[3], 0.0f);
    }
    // The float square is full scale in RMS too.
    AudioParser parser;
    ASSERT_EQ(Analyse(parser, paths[0], 10, 400), 0);
    // The RMS of ±1.0 is exactly 1.0. The 16-bit file's positive half falls short of full scale,
    // so only the float file is checked.
    EXPECT_EQ(parser.channelData[0].rmsDb[5], 0.0f);
    EXPECT_EQ(parser.maxRms[1], 1.0);
    // Every block is the same, so the first block keeps the maximum.
    EXPECT_EQ(parser.maxRmsBlock[1], 0);
}

// Levels far outside single precision's normal range, as float files carry
// in the tails of rendered fades: the stereo values stay exact instead of
// becoming NaN from an underflowed root or an overflowed reciprocal.
TEST(AudioParserTest, StereoValuesOfLevelsBeyondSinglePrecision) {
    // Worked weights: 2^-90 against 0.75 × 2^-90 gives (0.75 − 1) / 1 = -0.25. For 2^-140 against
    // 2^-138, the right side is four times louder, so (4 − 1) / 4 = 0.75, and the opposite signs
    // make correlation -1. Squares of 2^-100 underflow single precision, and a sum of 480 squares
    // of 2^62, about 2^133, overflows it.
    const struct {
        float left;
        float right;
        float weight;
        float correlation;
    } cases[] = {
        {std::ldexp(1.0f, -100), std::ldexp(1.0f, -100), 0.0f, 1.0f},
        {std::ldexp(1.0f, -100), -std::ldexp(1.0f, -100), 0.0f, -1.0f},
        {std::ldexp(1.0f, -90), std::ldexp(0.75f, -90), -0.25f, 1.0f},
        {std::ldexp(1.0f, -133), std::ldexp(1.0f, -134), -0.5f, 1.0f},
        {-std::ldexp(1.0f, -140), std::ldexp(1.0f, -138), 0.75f, -1.0f},
        {std::ldexp(1.0f, 62), std::ldexp(1.0f, 62), 0.0f, 1.0f},
    };
    AudioFixture fixture;
    const int block = 480;
    for (const auto& c : cases) {
        // Every frame of both blocks holds the same value, so each block's stereo values equal the
        // case's.
        std::vector<float> left(2 * block, c.left), right(2 * block, c.right);
        AudioParser parser;
        ASSERT_EQ(
            Analyse(parser,
                    fixture.Write("tiny.wav", AudioFixture::Interleave(left, right), 2, 48000), 10,
                    400),
            0);
        ASSERT_EQ(parser.blockCount, 2);
        ASSERT_EQ(parser.maxPeak[0], std::fabs(c.left));  // the file kept the values
        ASSERT_EQ(parser.maxPeak[1], std::fabs(c.right));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(parser.stereoWeight[i], c.weight) << c.left << " " << c.right;
            EXPECT_EQ(parser.correlation[i], c.correlation) << c.left << " " << c.right;
        }
        EXPECT_EQ(parser.stereoWeightMean, c.weight);
        EXPECT_EQ(parser.correlationMean, c.correlation);
    }
}
