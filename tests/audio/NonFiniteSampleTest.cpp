// Float and double files can hold NaN and infinities: such a sample counts
// as silence in every sum and in the filter, and marks its block's peak as
// infinite, so the results stay finite and the place shows.
#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "AnalysisFeedback.h"
#include "AudioFixture.h"
#include "AudioParser.h"
#include "wxSerialize.h"

namespace {

// At 48000 Hz a 480-frame block lasts 10 ms. kFrames is 12 * 480 + 100 = 5860 frames, which gives
// twelve full blocks and a short thirteenth block of 100 frames.
const int kRate = 48000;
const int kBlock = 480;  // 10 ms
const int kFrames = 12 * kBlock + 100;

// Float results are compared through their bit patterns. With ==, a NaN in both results would
// still fail, and +0 and -0 would pass as equal. memcpy reads the bits without breaking aliasing
// rules.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// One poisoned file per case. The value is a float even for double files, and widening to double
// keeps NaN and the infinities.
struct NonFiniteCase {
    const char* name;
    int channels;
    int subtype;  // SF_FORMAT_FLOAT or SF_FORMAT_DOUBLE
    float value;
    // Where the value goes: frames of channel 0 and, for two channels, of
    // channel 1.
    std::vector<int> left;
    std::vector<int> right;
};

// Google Test prints the case's name in failure messages instead of a dump of the struct's bytes.
void PrintTo(const NonFiniteCase& c, std::ostream* out) {
    *out << c.name;
}

// The two channels get different Noise arguments, so they differ. A mixed-up channel would then
// change per-channel results and correlation.
std::vector<float> Signal(int channels) {
    const std::vector<float> left = AudioFixture::Noise(kFrames, 31, 0.6);
    return channels == 1 ? left
                         : AudioFixture::Interleave(left, AudioFixture::Noise(kFrames, 32, 0.3));
}

// Both files of a case go through the same settings, so any difference in the results can only
// come from the samples. Callers require the return value 0.
int Analyse(AudioParser& parser, const std::string& path) {
    AnalysisFeedback silent;
    // 40 ms windows: four blocks each.
    return parser.AnalyseFile(wxString::FromUTF8(path), silent, 10, 40);
}

}  // namespace

class NonFiniteSampleTest : public testing::TestWithParam<NonFiniteCase> {};

// Every result equals that of the same file with silence in place of the
// non-finite samples, to the bit, except the peaks of the blocks that hold
// one: those are infinite, and the channel's largest sample is the first of
// them.
TEST_P(NonFiniteSampleTest, CountsAsSilenceAndMarksItsBlock) {
    // The zeroed and poisoned signals are equal except at the marked samples. There the zeroed one
    // holds 0 and the poisoned one holds the value. Interleaved, stereo frame 3000 of channel 1 is
    // index 6001.
    const NonFiniteCase& c = GetParam();
    std::vector<float> zeroed = Signal(c.channels);
    std::vector<float> poisoned = zeroed;
    const std::vector<int>* frames[2] = {&c.left, &c.right};
    for (int ch = 0; ch < c.channels; ++ch) {
        for (int frame : *frames[ch]) {
            zeroed[frame * c.channels + ch] = 0.0f;
            poisoned[frame * c.channels + ch] = c.value;
        }
    }
    AudioFixture fixture;
    // Both files use the same subtype, so any conversion during the write affects them alike.
    const int format = SF_FORMAT_WAV | c.subtype;
    AudioParser expected, parser;
    ASSERT_EQ(Analyse(expected, fixture.Write("zeroed.wav", zeroed, c.channels, kRate, format)), 0);
    ASSERT_EQ(Analyse(parser, fixture.Write("poisoned.wav", poisoned, c.channels, kRate, format)),
              0);
    // 5860 frames make 12 full blocks plus one partial block, which gives 13 blocks.
    ASSERT_EQ(parser.blockCount, 13);
    ASSERT_EQ(parser.loudnessCount, 4);
    for (int ch = 0; ch < c.channels; ++ch) {
        const std::vector<int>& marked = *frames[ch];
        for (int i = 0; i < parser.blockCount; ++i) {
            // A frame's block is frame / kBlock. For example, 481 falls in block 1, 5000 in block
            // 10, and the last frame, 5859, in the short block 12.
            const bool holds = std::any_of(marked.begin(), marked.end(),
                                           [i](int frame) { return frame / kBlock == i; });
            EXPECT_EQ(parser.channelData[ch].peakDb[i],
                      holds ? INFINITY : expected.channelData[ch].peakDb[i])
                << "channel " << ch << " block " << i;
            // Equal rms bits mean a non-finite sample adds exactly what a 0 would.
            EXPECT_EQ(Bits(parser.channelData[ch].rmsDb[i]),
                      Bits(expected.channelData[ch].rmsDb[i]))
                << "channel " << ch << " block " << i;
        }
        // The peak is a magnitude, so minus infinity also yields +INFINITY. The peak frame is
        // marked[0] because each list is in rising order, so it holds the earliest poisoned frame.
        EXPECT_EQ(parser.maxPeak[ch], marked.empty() ? expected.maxPeak[ch] : INFINITY);
        EXPECT_EQ(parser.maxPeakFrame[ch], marked.empty() ? expected.maxPeakFrame[ch] : marked[0]);
        EXPECT_EQ(parser.maxRms[ch], expected.maxRms[ch]);
        EXPECT_EQ(parser.maxRmsBlock[ch], expected.maxRmsBlock[ch]);
        // The recursive filter state must match the zeroed run. If a NaN entered this state, it
        // would carry into every later output.
        EXPECT_EQ(parser.shelfState1[ch], expected.shelfState1[ch]);
        EXPECT_EQ(parser.shelfState2[ch], expected.shelfState2[ch]);
        EXPECT_EQ(parser.highPassState1[ch], expected.highPassState1[ch]);
        EXPECT_EQ(parser.highPassState2[ch], expected.highPassState2[ch]);
    }
    // Equal bits alone would also pass if both results held the same non-finite pattern, so
    // finiteness is checked separately.
    for (int i = 0; i < parser.loudnessCount; ++i) {
        EXPECT_TRUE(std::isfinite(parser.channelData[0].loudDb[i])) << i;
        EXPECT_EQ(Bits(parser.channelData[0].loudDb[i]), Bits(expected.channelData[0].loudDb[i]))
            << i;
        EXPECT_EQ(Bits(parser.channelData[1].loudDb[i]), Bits(expected.channelData[1].loudDb[i]))
            << i;
    }
    // Stereo weight and correlation exist only for two channels.
    if (c.channels == 2) {
        for (int i = 0; i < parser.blockCount; ++i) {
            EXPECT_EQ(Bits(parser.stereoWeight[i]), Bits(expected.stereoWeight[i])) << i;
            EXPECT_EQ(Bits(parser.correlation[i]), Bits(expected.correlation[i])) << i;
        }
        EXPECT_TRUE(std::isfinite(parser.stereoWeightMean));
        EXPECT_TRUE(std::isfinite(parser.correlationMean));
        EXPECT_EQ(Bits(parser.stereoWeightMean), Bits(expected.stereoWeightMean));
        EXPECT_EQ(Bits(parser.correlationMean), Bits(expected.correlationMean));
    }
}

// The cases cover the first frame (0), the start of a block (481), the last frame in the short
// block, and adjacent frames 2999 and 3000 on different channels within block 6. They also cover
// two frames in one block and the same frame on both channels.
INSTANTIATE_TEST_SUITE_P(
    FloatAndDouble, NonFiniteSampleTest,
    testing::Values(
        NonFiniteCase{"one NaN, mono float", 1, SF_FORMAT_FLOAT, NAN, {1000}, {}},
        NonFiniteCase{"NaNs, mono double", 1, SF_FORMAT_DOUBLE, NAN, {0, 481, 5000}, {}},
        NonFiniteCase{"one NaN left, stereo float", 2, SF_FORMAT_FLOAT, NAN, {1000}, {}},
        NonFiniteCase{"NaNs both sides, stereo double",
                      2,
                      SF_FORMAT_DOUBLE,
                      NAN,
                      {7, 3000},
                      {2999, kFrames - 1}},
        NonFiniteCase{"plus infinity, stereo float", 2, SF_FORMAT_FLOAT, INFINITY, {}, {2500}},
        NonFiniteCase{"minus infinity, mono float", 1, SF_FORMAT_FLOAT, -INFINITY, {4321}, {}},
        NonFiniteCase{
            "minus infinity, stereo double", 2, SF_FORMAT_DOUBLE, -INFINITY, {10, 11}, {10}}));

// A file of nothing but NaN reads as silence with infinite peaks, and the
// record keeps those infinities.
TEST(NonFiniteSampleTest, AllNanFile) {
    // The file holds 2 * 4 * 480 samples, which is 1920 stereo frames or exactly four blocks.
    AudioFixture fixture;
    AudioParser parser;
    ASSERT_EQ(Analyse(parser,
                      fixture.Write("nan.wav", std::vector<float>(2 * 4 * kBlock, NAN), 2, kRate)),
              0);
    ASSERT_EQ(parser.blockCount, 4);
    // The tests expect a block with no sound to read at this rms level, not at minus infinity.
    const float silentDb = 20.0f * static_cast<float>(std::log10(6.3e-8));
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(parser.maxPeak[ch], INFINITY);
        // Every sample is NaN, so the first infinite peak is frame 0.
        EXPECT_EQ(parser.maxPeakFrame[ch], 0);
        EXPECT_EQ(parser.maxRms[ch], 0.0);
        for (int i = 0; i < parser.blockCount; ++i) {
            EXPECT_EQ(parser.channelData[ch].peakDb[i], INFINITY);
            EXPECT_EQ(parser.channelData[ch].rmsDb[i], silentDb);
        }
    }
    EXPECT_EQ(parser.channelData[0].loudDb[0], -INFINITY);  // silence
    EXPECT_EQ(parser.stereoWeightMean, 0.0f);
    EXPECT_EQ(parser.correlationMean, 1.0f);  // silence throughout

    // The record is written to memory and read back with the same version and header, so
    // infinities must survive serialization.
    wxMemoryOutputStream out;
    {
        // The writer's scope closes before the stream's bytes are taken.
        wxSerialize writer(out, 1000, "KIV Data File");
        parser.Serialize(writer);
        ASSERT_TRUE(writer.IsOk());
    }
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxSerialize reader(in, 1000, "KIV Data File");
    AudioParser restored;
    restored.Serialize(reader);
    ASSERT_TRUE(reader.IsOk());
    EXPECT_EQ(restored.maxPeak[1], INFINITY);
    EXPECT_EQ(restored.channelData[1].peakDb[3], INFINITY);
    EXPECT_EQ(restored.channelData[0].loudDb[0], -INFINITY);
}

// A block handed over as one array per channel is checked the same way.
TEST(NonFiniteSampleTest, ChannelsInArraysOfTheirOwn) {
    // This runs without a file: the channel count, rate and arrays are set up by hand before
    // AnalyseBlock is called directly.
    std::vector<float> left = AudioFixture::Noise(kBlock, 41);
    std::vector<float> right = AudioFixture::Noise(kBlock, 42);
    // The expected engine sees 0 at frame 100 of the right channel, and the other engine sees NaN
    // there. Both engines share the left array.
    right[100] = 0.0f;
    std::vector<float> poisonedRight = right;
    poisonedRight[100] = NAN;
    AudioParser expected, parser;
    for (AudioParser* engine : {&expected, &parser}) {
        engine->fileInfo.channels = 2;
        engine->fileInfo.samplerate = kRate;
        ASSERT_TRUE(engine->AllocateArrays(1));
    }
    float* zeroed[] = {left.data(), right.data()};
    float* poisoned[] = {left.data(), poisonedRight.data()};
    expected.AnalyseBlock(zeroed, 2, kBlock, 1);
    parser.AnalyseBlock(poisoned, 2, kBlock, 1);
    EXPECT_EQ(parser.channelData[1].peakDb[0], INFINITY);
    // The peak frame counts from the start of this block, so the NaN at index 100 is reported as
    // frame 100.
    EXPECT_EQ(parser.maxPeakFrame[1], 100);
    EXPECT_EQ(Bits(parser.channelData[1].rmsDb[0]), Bits(expected.channelData[1].rmsDb[0]));
    EXPECT_EQ(Bits(parser.channelData[0].loudDb[0]), Bits(expected.channelData[0].loudDb[0]));
    EXPECT_EQ(Bits(parser.correlation[0]), Bits(expected.correlation[0]));
    EXPECT_EQ(parser.highPassState2[1], expected.highPassState2[1]);
}

namespace {

// When soundFrom equals soundTo, as in 13 and 13, nothing sounds and all 13 blocks are silent.
struct SilenceCase {
    const char* name;
    int subtype;
    float value;
    std::vector<int> left;  // frames holding the value, per channel
    std::vector<int> right;
    // Blocks [soundFrom, soundTo) sound on both channels; the rest is silent.
    int soundFrom;
    int soundTo;
};

void PrintTo(const SilenceCase& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace

class NonFiniteSilenceTest : public testing::TestWithParam<SilenceCase> {};

// A silent block correlates 1 until a sample other than 0 has been read. A
// non-finite sample counts as 0 there too: its infinite peak must not make
// the silence before the first real sound read 0.
TEST_P(NonFiniteSilenceTest, SilentBlocksCorrelateAsIfTheSampleWereZero) {
    const SilenceCase& c = GetParam();
    // 5860 / 480 gives 12, and the extra block is the short 100-frame one.
    const int blocks = kFrames / kBlock + 1;
    std::vector<float> zeroed(2 * kFrames, 0.0f);
    const std::vector<float> noise = AudioFixture::Noise(2 * kFrames, 51, 0.4);
    // Interleaved stereo has two samples per frame. For example, block 6 starts at sample 6 * 480
    // * 2 = 5760.
    for (int i = c.soundFrom * kBlock * 2; i < c.soundTo * kBlock * 2; ++i) {
        zeroed[i] = noise[i];
    }
    std::vector<float> poisoned = zeroed;
    const std::vector<int>* frames[2] = {&c.left, &c.right};
    for (int ch = 0; ch < 2; ++ch) {
        for (int frame : *frames[ch]) {
            zeroed[frame * 2 + ch] = 0.0f;
            poisoned[frame * 2 + ch] = c.value;
        }
    }
    AudioFixture fixture;
    const int format = SF_FORMAT_WAV | c.subtype;
    AudioParser expected, parser;
    ASSERT_EQ(Analyse(expected, fixture.Write("zeroed.wav", zeroed, 2, kRate, format)), 0);
    ASSERT_EQ(Analyse(parser, fixture.Write("poisoned.wav", poisoned, 2, kRate, format)), 0);
    ASSERT_EQ(parser.blockCount, blocks);
    for (int i = 0; i < blocks; ++i) {
        if (i < c.soundFrom || i >= c.soundTo) {
            // With sound in blocks 6 to 8, blocks 0 to 5 must read 1 and blocks 9 to 12 must read
            // 0. An infinity at frame 3, in block 0, must still leave block 0 at 1.
            EXPECT_EQ(parser.correlation[i], i < c.soundFrom ? 1.0f : 0.0f) << "block " << i;
        }
        EXPECT_EQ(Bits(parser.correlation[i]), Bits(expected.correlation[i])) << "block " << i;
        EXPECT_EQ(Bits(parser.stereoWeight[i]), Bits(expected.stereoWeight[i])) << "block " << i;
    }
    EXPECT_EQ(Bits(parser.correlationMean), Bits(expected.correlationMean));
    EXPECT_EQ(Bits(parser.stereoWeightMean), Bits(expected.stereoWeightMean));
}

// Frame 1500 lies in block 3, before sound in blocks 6 to 8. Frame 5000 lies in block 10, after
// it. Frames 3400 and 3500 both lie in block 7, inside it. With sound in blocks 1 to 3, frame 0
// poisons the only silent block before the sound.
INSTANTIATE_TEST_SUITE_P(
    FloatAndDouble, NonFiniteSilenceTest,
    testing::Values(
        SilenceCase{"NaN left, silence throughout", SF_FORMAT_FLOAT, NAN, {500}, {}, 13, 13},
        SilenceCase{"plus infinity right, sound later", SF_FORMAT_FLOAT, INFINITY, {}, {3}, 6, 9},
        SilenceCase{"minus infinity both sides before and after the sound",
                    SF_FORMAT_DOUBLE,
                    -INFINITY,
                    {1500, 5000},
                    {1500},
                    6,
                    9},
        SilenceCase{"NaN within the sound", SF_FORMAT_DOUBLE, NAN, {3400}, {3500}, 6, 9},
        SilenceCase{"plus infinity at the first frame", SF_FORMAT_FLOAT, INFINITY, {0}, {0}, 1, 4},
        SilenceCase{
            "NaN in the short last block", SF_FORMAT_FLOAT, NAN, {}, {kFrames - 1}, 13, 13}));
