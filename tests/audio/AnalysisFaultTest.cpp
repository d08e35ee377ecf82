// Inputs that break the announced shape of a file: frame counts that lie,
// read errors, sample rates without sense, files without frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "AnalysisFeedback.h"
#include "AudioFixture.h"
#include "AudioParser.h"
#include "FrameSource.h"
#include "ReferenceAnalysis.h"

namespace {

// Delivers the given interleaved samples, then nothing; optionally fails
// after a number of reads, or delivers at most a number of frames a read.
class ListSource : public FrameSource {
  public:
    ListSource(std::vector<float> samples, int channels, int failAfterReads = -1,
               sf_count_t perRead = INT64_MAX)
        : samples(std::move(samples)),
          channels(channels),
          failAfterReads(failAfterReads),
          perRead(perRead) {}

    // A read from failAfterReads onward delivers nothing and marks the failure, so 2 lets two
    // reads through. Each other read gives the least of the frames asked, the frames left and
    // perRead: with 5000 frames and perRead 440, a request for 441 gets 440.
    sf_count_t ReadFrames(float* buffer, sf_count_t frames) override {
        if (failAfterReads >= 0 && reads >= failAfterReads) {
            failed = true;
            return 0;
        }
        ++reads;
        const sf_count_t left = static_cast<sf_count_t>(samples.size()) / channels - position;
        const sf_count_t count = std::min({frames, left, perRead});
        std::copy_n(samples.begin() + position * channels, count * channels, buffer);
        position += count;
        return count;
    }
    bool Failed() const override { return failed; }

  private:
    std::vector<float> samples;
    int channels;
    int failAfterReads;
    sf_count_t perRead;
    int reads = 0;
    sf_count_t position = 0;
    bool failed = false;
};

// The header the parser is told about, which need not match what the source delivers; the format
// is WAV with float samples.
SF_INFO Info(sf_count_t frames, int channels, int rate) {
    SF_INFO info = {};
    info.frames = frames;
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    return info;
}

// A stereo analysis of 1000 frames at 44.1 kHz to start from.
void AnalyseFirst(AudioParser& parser) {
    ListSource source(AudioFixture::Noise(2000, 9), 2);
    AnalysisFeedback silent;
    // 1000 frames in blocks of 441 (10 ms at 44.1 kHz) make 3 blocks, the last partial, in a
    // single 400 ms window. An ASSERT here returns from this helper only, so the calling test goes
    // on.
    ASSERT_EQ(parser.AnalyseFrames(source, Info(1000, 2, 44100), silent, 10, 400), 0);
    ASSERT_EQ(parser.blockCount, 3);
}

// Checks the state AnalyseFirst left: a failed or refused analysis must leave all of it as it was.
void ExpectFirstKept(const AudioParser& parser, float peak) {
    EXPECT_TRUE(parser.analysed);
    EXPECT_EQ(parser.fileInfo.frames, 1000);
    EXPECT_EQ(parser.fileInfo.channels, 2);
    EXPECT_EQ(parser.blockCount, 3);
    EXPECT_EQ(parser.loudnessCount, 1);
    EXPECT_EQ(parser.channelData[1].peakDb[2], peak);
}

}  // namespace

TEST(AnalysisFaultTest, MoreFramesThanAnnouncedStopAtTheArraysEnd) {
    // 5000 stereo frames are delivered while the header announces 1000.
    const std::vector<float> samples = AudioFixture::Noise(2 * 5000, 1);
    ListSource source(samples, 2);
    AudioParser parser;
    AnalysisFeedback silent;
    ASSERT_EQ(parser.AnalyseFrames(source, Info(1000, 2, 44100), silent, 10, 400), 0);
    EXPECT_EQ(parser.blockCount, 3);
    EXPECT_EQ(parser.loudnessCount, 1);
    // Three blocks of 441 frames, 1323 in all, are taken although only 1000 were announced;
    // reading stops there, not at the source's 5000.
    EXPECT_EQ(parser.framesDone, 3 * 441);
    // The third block was full: its frames are those the source delivered.
    const std::vector<float> delivered(samples.begin(), samples.begin() + 2 * 3 * 441);
    // The reference is built from exactly those 1323 frames.
    const ReferenceAnalysis expected(delivered, 2, 441, 40, KWeighting::ForRate(44100));
    EXPECT_EQ(parser.channelData[0].loudDb[0], expected.loudness[0]);
    EXPECT_EQ(parser.correlationMean, expected.correlationMean);
}

// A source that delivers fewer frames than asked (as a pipe or a network
// file may) still gives whole blocks: they are cut from the frames, not
// from the reads.
TEST(AnalysisFaultTest, ShortReadsStillGiveWholeBlocks) {
    const std::vector<float> samples = AudioFixture::Noise(2 * 5000, 10);
    // One frame, 100 frames, and one frame fewer or more than the 441-frame block: a block is
    // either spread over reads or cut from the middle of one.
    for (sf_count_t perRead : {1, 100, 440, 442}) {
        ListSource source(samples, 2, -1, perRead);
        AudioParser parser;
        AnalysisFeedback silent;
        // A 40 ms window holds 4 blocks of 10 ms, and the 5000 frames make 12 blocks, the last
        // partial.
        ASSERT_EQ(parser.AnalyseFrames(source, Info(5000, 2, 44100), silent, 10, 40), 0);
        const ReferenceAnalysis expected(samples, 2, 441, 4, KWeighting::ForRate(44100));
        ASSERT_EQ(parser.blockCount, expected.blockCount) << perRead;
        ASSERT_EQ(parser.loudnessCount, static_cast<int>(expected.loudness.size())) << perRead;
        for (int i = 0; i < parser.blockCount; ++i) {
            EXPECT_EQ(parser.channelData[1].rmsDb[i], expected.rmsDb[1][i]) << perRead << " " << i;
            EXPECT_EQ(parser.correlation[i], expected.correlation[i]) << perRead << " " << i;
        }
        for (int i = 0; i < parser.loudnessCount; ++i) {
            EXPECT_EQ(parser.channelData[0].loudDb[i], expected.loudness[i]) << perRead << " " << i;
        }
    }
}

TEST(AnalysisFaultTest, AFileThatEndsEarlyKeepsTheBlocksItDelivered) {
    const std::vector<float> samples = AudioFixture::Noise(2 * 1000, 2);
    ListSource source(samples, 2);
    AudioParser parser;
    AnalysisFeedback silent;
    // 12 blocks announced, 3 delivered; every block a window.
    ASSERT_EQ(parser.AnalyseFrames(source, Info(5000, 2, 44100), silent, 10, 0), 0);
    EXPECT_EQ(parser.blockCount, 3);
    // framesDone counts the 1000 frames delivered, since the source ran out inside the third
    // block.
    EXPECT_EQ(parser.framesDone, 1000);
    EXPECT_TRUE(parser.analysed);
    const ReferenceAnalysis expected(samples, 2, 441, 0, KWeighting::ForRate(44100));
    ASSERT_EQ(parser.loudnessCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parser.channelData[0].loudDb[i], expected.loudness[i]);
    }
    EXPECT_EQ(parser.stereoWeightMean, expected.stereoWeightMean);
    EXPECT_EQ(parser.correlationMean, expected.correlationMean);
    // The arrays have room for the 12 announced blocks; the 9 never delivered stay at zero.
    for (int i = 3; i < 12; ++i) {
        EXPECT_EQ(parser.channelData[0].peakDb[i], 0.0f);
        EXPECT_EQ(parser.channelData[0].loudDb[i], 0.0f);
    }
}

TEST(AnalysisFaultTest, AnEarlyEndClosesTheOpenLoudnessWindow) {
    const std::vector<float> samples = AudioFixture::Noise(1000, 3);
    ListSource source(samples, 1);
    AudioParser parser;
    AnalysisFeedback silent;
    // One channel, 1000 frames delivered against 44100 announced: three blocks, far short of one
    // 40-block window, still give one loudness value.
    ASSERT_EQ(parser.AnalyseFrames(source, Info(44100, 1, 44100), silent, 10, 400), 0);
    EXPECT_EQ(parser.blockCount, 3);
    ASSERT_EQ(parser.loudnessCount, 1);
    const ReferenceAnalysis expected(samples, 1, 441, 40, KWeighting::ForRate(44100));
    EXPECT_EQ(parser.channelData[0].loudDb[0], expected.loudness[0]);
    // A mono file's loudness is written to channel 1 as well.
    EXPECT_EQ(parser.channelData[1].loudDb[0], expected.loudness[0]);
    EXPECT_TRUE(std::isfinite(parser.channelData[0].loudDb[0]));
}

TEST(AnalysisFaultTest, AReadErrorFailsAndKeepsThePreviousResults) {
    AudioParser parser;
    AnalyseFirst(parser);
    const float peak = parser.channelData[1].peakDb[2];
    // 0 fails on the very first read; 2 fails partway, after two reads of frames. Both return -1
    // and leave the earlier analysis as it was.
    for (int failAfter : {0, 2}) {
        ListSource source(AudioFixture::Noise(2 * 44100, 4), 2, failAfter);
        AnalysisFeedback silent;
        EXPECT_EQ(parser.AnalyseFrames(source, Info(44100, 2, 44100), silent, 10, 400), -1);
        ExpectFirstKept(parser, peak);
    }
}

TEST(AnalysisFaultTest, SampleRatesWithoutSenseAreRefused) {
    AudioParser parser;
    AnalyseFirst(parser);
    const float peak = parser.channelData[1].peakDb[2];
    // Each rate with its block and window: 50 Hz gives half a frame to a 10 ms block, 0 and
    // negative rates none at all, 2,000,000,000 Hz gives 800,000,000 frames to a 400 ms block, and
    // 10,000,000 Hz gives 1,200,000,000 frames to a window of 300 blocks of 400 ms.
    const struct {
        int rate;
        int blockMs;
        int blocksPerWindow;
    } cases[] = {{50, 10, 40},
                 {0, 10, 40},
                 {-48000, 10, 40},
                 {2000000000, 400, 1},
                 // a window of absurdly many samples
                 {10000000, 400, 300}};
    for (const auto& c : cases) {
        ListSource source(AudioFixture::Noise(2000, 4), 2);
        AnalysisFeedback silent;
        // The window length in milliseconds is blocksPerWindow × blockMs: 400 for the first four
        // cases, 300 × 400 = 120000 for the last.
        EXPECT_EQ(parser.AnalyseFrames(source, Info(1000, 2, c.rate), silent, c.blockMs,
                                       c.blocksPerWindow * c.blockMs),
                  -1)
            << c.rate;
        ExpectFirstKept(parser, peak);
    }
}

TEST(AnalysisFaultTest, HeaderSampleRatesWithoutSenseAreRefused) {
    AudioFixture fixture;
    AudioParser parser;
    AnalysisFeedback silent;
    const std::string path = fixture.Write("rate.wav", AudioFixture::Noise(2000, 6), 1, 44100,
                                           SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // 2000 mono frames at 44100 Hz give 5 blocks of 441 frames, the last partial; these are the
    // results the refused files must leave in place.
    ASSERT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), silent, 10, 400), 0);
    const struct {
        uint32_t rate;
        int blockMs;
    } cases[] = {{50, 10}, {2000000000, 400}};
    for (const auto& c : cases) {
        const uint32_t rate = c.rate;
        FILE* file = fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        fseek(file, 24, SEEK_SET);  // the rate field of the format chunk
        // The rate is written little-endian, as WAV stores its numbers; each case rewrites the
        // same file.
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(rate), static_cast<unsigned char>(rate >> 8),
            static_cast<unsigned char>(rate >> 16), static_cast<unsigned char>(rate >> 24)};
        fwrite(bytes, 1, 4, file);
        fclose(file);
        EXPECT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), silent, c.blockMs, 400), -1) << rate;
        EXPECT_EQ(parser.fileInfo.samplerate, 44100);
        EXPECT_EQ(parser.blockCount, 5);
    }
}

TEST(AnalysisFaultTest, AFileWithoutFramesHasNoBlocksAndZeroMeans) {
    AudioFixture fixture;
    for (int channels : {1, 2}) {
        AudioParser parser;
        // Each parser first holds a full analysis, so the empty file must clear it, not just find
        // nothing to add.
        AnalyseFirst(parser);
        AnalysisFeedback silent;
        const std::string path = fixture.Write("empty.wav", {}, channels, 48000);
        ASSERT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), silent, 10, 400), 0);
        EXPECT_TRUE(parser.analysed);
        EXPECT_EQ(parser.fileInfo.channels, channels);
        EXPECT_EQ(parser.blockCount, 0);
        EXPECT_EQ(parser.loudnessCount, 0);
        EXPECT_EQ(parser.stereoWeightMean, 0.0f);
        EXPECT_EQ(parser.correlationMean, 0.0f);
        EXPECT_EQ(parser.channelData[0].peakDb, nullptr);
        EXPECT_EQ(parser.GetDurationText(), "0:00.000");
        // Frames announced, none delivered: the same.
        ListSource nothing({}, channels);
        // 5000 frames are announced but the source delivers none; the arrays end up null, as for
        // the empty file.
        ASSERT_EQ(parser.AnalyseFrames(nothing, Info(5000, channels, 44100), silent, 10, 400), 0);
        EXPECT_EQ(parser.blockCount, 0);
        EXPECT_EQ(parser.loudnessCount, 0);
        EXPECT_EQ(parser.correlationMean, 0.0f);
        EXPECT_EQ(parser.channelData[0].peakDb, nullptr);
        EXPECT_EQ(parser.channelData[0].loudDb, nullptr);
        EXPECT_EQ(parser.stereoWeight, nullptr);
    }
}

TEST(AnalysisFaultTest, AOneChannelFileLeavesTheStereoArraysZero) {
    const std::vector<float> samples = AudioFixture::Noise(44100, 8);
    ListSource source(samples, 1);
    AudioParser parser;
    // A stereo analysis comes first, so the stereo arrays and means must be reset for the mono
    // file.
    AnalyseFirst(parser);
    AnalysisFeedback silent;
    // 44100 mono frames make 100 blocks; 400 ms windows of 40 blocks give two full windows and a
    // closing partial one, 3 in all.
    ASSERT_EQ(parser.AnalyseFrames(source, Info(44100, 1, 44100), silent, 10, 400), 0);
    ASSERT_EQ(parser.blockCount, 100);
    EXPECT_EQ(parser.loudnessCount, 3);
    EXPECT_EQ(parser.channelData[1].peakDb, nullptr);
    EXPECT_EQ(parser.channelData[1].rmsDb, nullptr);
    for (int i = 0; i < parser.blockCount; ++i) {
        EXPECT_EQ(parser.stereoWeight[i], 0.0f);
        EXPECT_EQ(parser.correlation[i], 0.0f);
        // Channel 1's loudness copies channel 0 for the 3 windows and is zero beyond them.
        EXPECT_EQ(parser.channelData[1].loudDb[i], i < 3 ? parser.channelData[0].loudDb[i] : 0.0f);
    }
    EXPECT_EQ(parser.stereoWeightMean, 0.0f);
    EXPECT_EQ(parser.correlationMean, 0.0f);
}

// A block of more channels than the arrays were made for is not analysed.
TEST(AnalysisFaultTest, ABlockOfMoreChannelsThanTheArraysIsIgnored) {
    ListSource source(AudioFixture::Noise(1000, 5), 1);
    AudioParser parser;
    AnalysisFeedback silent;
    ASSERT_EQ(parser.AnalyseFrames(source, Info(1000, 1, 44100), silent, 10, 400), 0);
    // The peak of block 0 from the one-channel run, to compare with after the refused block.
    const float peak = parser.channelData[0].peakDb[0];
    std::vector<float> left(441, 0.5f), right(441, 0.5f);
    float* const blocks[] = {left.data(), right.data()};
    // Back to block 0, so that an analysed block would overwrite the peak read above.
    parser.blockIndex = 0;
    parser.AnalyseBlock(blocks, 2, 441, 3);
    EXPECT_EQ(parser.channelData[0].peakDb[0], peak);
    EXPECT_EQ(parser.loudnessCount, 1);
    // The channel count the arrays were made for is analysed.
    parser.AnalyseBlock(blocks, 1, 441, 3);
    // A block of constant 0.5 has a peak of 20·log10(0.5), about -6.02 dB.
    EXPECT_EQ(parser.channelData[0].peakDb[0], 20.0f * static_cast<float>(std::log10(0.5)));
}

// Both channels of a stereo file are filtered exactly as a mono file is,
// also at a header rate that single precision does not hold.
TEST(AnalysisFaultTest, StereoFiltersAsMonoAtEveryHeaderRate) {
    // 16777217 is 2^24 + 1, the first integer a float cannot hold exactly.
    for (int rate : {44100, 50000, 16777217}) {
        // One full block and 17 frames more, so the filters also run over a partial block.
        const int frames = AudioParser::BlockFrames(rate, 10) + 17;
        const std::vector<float> left = AudioFixture::Noise(frames, 13);
        const std::vector<float> right = AudioFixture::Noise(frames, 14);
        AudioParser stereo;
        AnalysisFeedback silent;
        ListSource both(AudioFixture::Interleave(left, right), 2);
        ASSERT_EQ(stereo.AnalyseFrames(both, Info(frames, 2, rate), silent, 10, 400), 0);
        for (int c = 0; c < 2; ++c) {
            AudioParser mono;
            ListSource one(c == 0 ? left : right, 1);
            ASSERT_EQ(mono.AnalyseFrames(one, Info(frames, 1, rate), silent, 10, 400), 0);
            // Each stereo channel's filter state after the run must equal that of the mono run
            // over the same samples, bit for bit.
            EXPECT_EQ(stereo.shelfState1[c], mono.shelfState1[0]) << rate;
            EXPECT_EQ(stereo.shelfState2[c], mono.shelfState2[0]) << rate;
            EXPECT_EQ(stereo.highPassState1[c], mono.highPassState1[0]) << rate;
            EXPECT_EQ(stereo.highPassState2[c], mono.highPassState2[0]) << rate;
        }
    }
}
