/*
 * Checks that AudioParser::Serialize writes an analysis into a wxSerialize stream and reads it
 * back bit for bit. It also checks that reading a cut or out-of-range record fails the stream and
 * leaves what the parser already held. Stream and Record produce the bytes, Restore reads them
 * into a parser, and HandMadeRecord writes a record field by field so that counts can be pushed
 * past the limits. ExpectSameRecord compares two parsers field by field, with float arrays
 * compared by bit pattern.
 */
#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "AnalysisFeedback.h"
#include "AudioFixture.h"
#include "AudioParser.h"
#include "wxSerialize.h"

namespace {

using Bytes = std::vector<unsigned char>;

const wxString kHeader = "KIV Data File";
// These are the bytes the stream header takes ahead of any record; the tests subtract them so that
// sizes count the record alone.
const size_t kHeaderBytes = 4 + 2 * 13 + 4;

Bytes Stream(const std::function<void(wxSerialize&)>& write) {
    wxMemoryOutputStream out;
    {
        // The inner scope ends the serializer before the buffer is measured and copied, so
        // anything it writes when destroyed is included.
        wxSerialize stream(out, 1000, kHeader);
        write(stream);
    }
    Bytes bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

Bytes Record(AudioParser& parser) {
    return Stream([&parser](wxSerialize& stream) { parser.Serialize(stream); });
}

// Restores the parser from the bytes; returns the stream's state after it.
bool Restore(AudioParser& parser, const Bytes& bytes) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxSerialize stream(in, 1000, kHeader);
    // The header has to be accepted before the record is read; a failure here points at the
    // header, not at the record.
    EXPECT_TRUE(stream.IsOk());
    parser.Serialize(stream);
    return stream.IsOk();
}

// Comparing bit patterns makes -INFINITY, signed zeros and NaNs compare exactly where float
// equality would not.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// 100 blocks of 10 ms at 8 kHz; the first loudness window is silent.
void AnalyseHundredBlocks(AudioParser& parser, int channels) {
    AudioFixture fixture;
    // 8000 frames per channel at 8 kHz, with 10 ms blocks of 80 frames, give 100 blocks. A 400 ms
    // window is 40 blocks, so 40 + 40 + 20 make 3 windows.
    std::vector<float> samples = AudioFixture::Noise(8000 * channels, 21);
    // Zeroes the first 3200 frames, counted in interleaved samples and hence times channels. That
    // is exactly the first 400 ms window, so its loudness is -INFINITY.
    std::fill(samples.begin(), samples.begin() + 3200 * channels, 0.0f);
    AnalysisFeedback silent;
    const std::string path = fixture.Write("record.wav", samples, channels, 8000);
    ASSERT_EQ(parser.AnalyseFile(wxString::FromUTF8(path), silent, 10, 400), 0);
    ASSERT_EQ(parser.blockCount, 100);
    ASSERT_EQ(parser.loudnessCount, 3);
    ASSERT_EQ(parser.channelData[0].loudDb[0], -INFINITY);
}

void ExpectSameArray(const float* actual, const float* expected, int count, const char* what) {
    ASSERT_NE(actual, nullptr) << what;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(Bits(actual[i]), Bits(expected[i])) << what << "[" << i << "]";
    }
}

void ExpectSameRecord(const AudioParser& a, const AudioParser& b) {
    EXPECT_EQ(a.fileInfo.frames, b.fileInfo.frames);
    EXPECT_EQ(a.fileInfo.samplerate, b.fileInfo.samplerate);
    EXPECT_EQ(a.fileInfo.channels, b.fileInfo.channels);
    EXPECT_EQ(a.fileInfo.format, b.fileInfo.format);
    EXPECT_EQ(a.fileInfo.sections, b.fileInfo.sections);
    EXPECT_EQ(a.fileInfo.seekable, b.fileInfo.seekable);
    EXPECT_EQ(a.blockCount, b.blockCount);
    EXPECT_EQ(a.loudnessCount, b.loudnessCount);
    EXPECT_EQ(Bits(a.stereoWeightMean), Bits(b.stereoWeightMean));
    EXPECT_EQ(Bits(a.correlationMean), Bits(b.correlationMean));
    for (int c = 0; c < a.fileInfo.channels; ++c) {
        EXPECT_EQ(a.maxPeak[c], b.maxPeak[c]);
        EXPECT_EQ(a.maxRms[c], b.maxRms[c]);
        EXPECT_EQ(a.maxPeakFrame[c], b.maxPeakFrame[c]);
        EXPECT_EQ(a.maxRmsBlock[c], b.maxRmsBlock[c]);
        ExpectSameArray(a.channelData[c].peakDb, b.channelData[c].peakDb, a.blockCount, "peakDb");
        ExpectSameArray(a.channelData[c].rmsDb, b.channelData[c].rmsDb, a.blockCount, "rmsDb");
    }
    // Channel 0's loudness array is compared over all blocks, while channel 1's is compared only
    // over loudnessCount.
    ExpectSameArray(a.channelData[0].loudDb, b.channelData[0].loudDb, a.blockCount, "loudDb");
    ExpectSameArray(a.channelData[1].loudDb, b.channelData[1].loudDb, a.loudnessCount,
                    "second loudDb");
    ExpectSameArray(a.stereoWeight, b.stereoWeight, a.blockCount, "stereoWeight");
    ExpectSameArray(a.correlation, b.correlation, a.blockCount, "correlation");
}

// The record's fields, to write records outside the limits.
struct RecordFields {
    int channels = 2;
    int blocks = 2;
    int loudness = 1;
    int valuesWritten = -1;  // block values written; -1: all
};

Bytes HandMadeRecord(const RecordFields& f) {
    return Stream([&f](wxSerialize& s) {
        s << wxInt64(960) << 48000 << f.channels << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 1 << 1;
        // Per-channel maxima in the order ExpectSameRecord lists them: peak 0.5, RMS 0.25, peak
        // frame 3, RMS block 1. A huge channel count still writes at most 8 sets.
        for (int c = 0; c < std::max(f.channels, 0) && c < 8; ++c) {
            s << 0.5 << 0.25 << wxInt64(3) << wxInt64(1);
        }
        // Next come the two means, then the block count and the loudness count.
        s << 0.0 << 1.0 << f.blocks << f.loudness;
        // Each block takes 2 + 3 × channels values, so the default 2 blocks of 2 channels write 2
        // × 8 = 16 values of -6.0. The full count is capped at 100000, and a valuesWritten of 0 or
        // more replaces it to end the record early.
        const long long all =
            static_cast<long long>(std::max(f.blocks, 0)) * (2 + 3 * std::clamp(f.channels, 0, 8));
        const long long count = f.valuesWritten < 0 ? std::min(all, 100000LL) : f.valuesWritten;
        for (long long i = 0; i < count; ++i) {
            s << -6.0;
        }
    });
}

}  // namespace

TEST(AudioParserRecordTest, StereoRoundTripBitForBit) {
    AudioParser written;
    AnalyseHundredBlocks(written, 2);
    const Bytes bytes = Record(written);
    // The fixed part is 153 bytes, the size the no-block test below also checks, and each block
    // adds 88 = 8 × 11 bytes.
    EXPECT_EQ(bytes.size() - kHeaderBytes, 8953u);
    EXPECT_EQ(bytes.size() - kHeaderBytes, 153u + 88u * 100u);
    AudioParser read;
    ASSERT_TRUE(Restore(read, bytes));
    EXPECT_TRUE(read.analysed);
    ExpectSameRecord(written, read);
    // The silent first window is also -INFINITY in channel 1's loudness after the read.
    EXPECT_EQ(read.channelData[1].loudDb[0], -INFINITY);
    // Writing changed nothing and writes the same again.
    EXPECT_EQ(Record(written), bytes);
    EXPECT_EQ(Record(read), bytes);
}

TEST(AudioParserRecordTest, MonoRecordHoldsOneChannel) {
    AudioParser written;
    AnalyseHundredBlocks(written, 1);
    const Bytes bytes = Record(written);
    // For mono the fixed part is 113 bytes and each block adds 55 = 5 × 11 bytes.
    EXPECT_EQ(bytes.size() - kHeaderBytes, 113u + 55u * 100u);
    AudioParser read;
    ASSERT_TRUE(Restore(read, bytes));
    ExpectSameRecord(written, read);
    // The second channel has no peak array, but its loudness array exists and stays zero past
    // loudnessCount (3).
    EXPECT_EQ(read.channelData[1].peakDb, nullptr);
    EXPECT_EQ(read.channelData[1].loudDb[3], 0.0f);
}

TEST(AudioParserRecordTest, RecordOfNoBlocks) {
    AudioFixture fixture;
    AudioParser written;
    AnalysisFeedback silent;
    // An empty two-channel file analyses to 0 blocks.
    ASSERT_EQ(written.AnalyseFile(wxString::FromUTF8(fixture.Write("empty.wav", {}, 2, 44100)),
                                  silent, 10, 400),
              0);
    const Bytes bytes = Record(written);
    EXPECT_EQ(bytes.size() - kHeaderBytes, 153u);
    AudioParser read;
    // read holds a 100-block mono analysis first, so the restore has to replace it entirely, down
    // to the block arrays being nullptr.
    AnalyseHundredBlocks(read, 1);
    ASSERT_TRUE(Restore(read, bytes));
    EXPECT_TRUE(read.analysed);
    EXPECT_EQ(read.blockCount, 0);
    EXPECT_EQ(read.fileInfo.channels, 2);
    EXPECT_EQ(read.channelData[0].peakDb, nullptr);
}

TEST(AudioParserRecordTest, RestoringKeepsTheAnalysisParameters) {
    AudioParser written;
    AnalyseHundredBlocks(written, 2);
    AudioParser read;
    // blocksPerWindow is not part of the record, so the reader keeps its own value.
    read.blocksPerWindow = 7;
    ASSERT_TRUE(Restore(read, Record(written)));
    EXPECT_EQ(read.blocksPerWindow, 7);
}

// Every cut of a valid record fails the stream and keeps what the engine
// held; so do records outside the engine's limits.
TEST(AudioParserRecordTest, BrokenRecordsFailAndKeepThePreviousResults) {
    AudioParser source;
    AnalyseHundredBlocks(source, 2);
    const Bytes whole = Record(source);
    std::vector<Bytes> broken;
    // The cuts are every 7th length from just after the header to the full length, plus the record
    // missing only its last byte.
    for (size_t length = kHeaderBytes; length < whole.size(); length += 7) {
        broken.emplace_back(whole.begin(), whole.begin() + length);
    }
    broken.emplace_back(whole.begin(), whole.end() - 1);
    RecordFields f;
    // Channel counts outside 1 and 2, including a negative one and counts far past the 8 sets
    // HandMadeRecord writes.
    for (int channels : {0, 3, -1, 8, 9, 1000}) {
        f = RecordFields();
        f.channels = channels;
        broken.push_back(HandMadeRecord(f));
    }
    for (int blocks : {-1, -2000000000}) {
        f = RecordFields();
        f.blocks = blocks;
        // The loudness count is 0, so the block count is the field under test.
        f.loudness = 0;
        broken.push_back(HandMadeRecord(f));
    }
    f = RecordFields();
    // A loudness count above the block count (3 for 2 blocks), followed by a negative one.
    f.loudness = 3;
    broken.push_back(HandMadeRecord(f));
    f = RecordFields();
    f.loudness = -1;
    broken.push_back(HandMadeRecord(f));
    // A huge count with almost nothing behind it.
    f = RecordFields();
    // 2147483647 blocks would need far more values than the 10 that follow, so the read must stop
    // at the stream's end.
    f.blocks = 2147483647;
    f.valuesWritten = 10;
    broken.push_back(HandMadeRecord(f));
    // The record ends inside an object.
    broken.push_back(Stream([](wxSerialize& s) {
        // The object closes after three fields, and the trailing zeros sit outside it.
        s.EnterObject();
        s << wxInt64(960) << 48000 << 2;
        s.LeaveObject();
        s << 0 << 0 << 0;
    }));

    AudioParser parser;
    AnalyseHundredBlocks(parser, 1);
    // This is the parser's record before any broken read; after each case it must still be byte
    // for byte the same.
    const Bytes before = Record(parser);
    for (size_t i = 0; i < broken.size(); ++i) {
        wxMemoryInputStream in(broken[i].data(), broken[i].size());
        wxSerialize reader(in, 1000, kHeader);
        ASSERT_TRUE(reader.IsOk()) << i;
        // Only the last case was written inside an object, so the reader enters it first to match.
        if (i + 1 == broken.size()) {
            reader.EnterObject();  // the nested case
        }
        parser.Serialize(reader);
        EXPECT_FALSE(reader.IsOk()) << "case " << i;
        ASSERT_EQ(Record(parser), before) << "case " << i;
    }
    // A valid hand-made record is taken.
    ASSERT_TRUE(Restore(parser, HandMadeRecord(RecordFields())));
    EXPECT_EQ(parser.blockCount, 2);
    EXPECT_EQ(parser.channelData[1].loudDb[1], -6.0f);
    EXPECT_EQ(parser.maxPeakFrame[1], 3);
}
