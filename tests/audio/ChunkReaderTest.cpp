// Reading ahead in chunks: whole chunks out of short reads, the frame
// limit, the end and the failure of the source, a reader given up early.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ChunkReader.h"
#include "FrameSource.h"

namespace {

// Sample c of frame k is k * channels + c, so every sample tells where it
// came from. At most `perRead` frames a call; `total` frames (negative:
// without end); a failure once `failAt` frames are read (negative: never).
class CountingSource : public FrameSource {
  public:
    CountingSource(int channels, sf_count_t total, sf_count_t perRead, sf_count_t failAt = -1)
        : channels(channels), total(total), perRead(perRead), failAt(failAt) {}

    sf_count_t ReadFrames(float* buffer, sf_count_t frames) override {
        if (failAt >= 0 && position >= failAt) {
            failed = true;
            return 0;
        }
        sf_count_t count = std::min(frames, perRead);
        if (total >= 0) {
            count = std::min(count, total - position);
        }
        for (sf_count_t i = 0; i < count * channels; ++i) {
            buffer[i] = static_cast<float>(position * channels + i);
        }
        position += count;
        return count;
    }
    bool Failed() const override { return failed; }

    const int channels;
    const sf_count_t total;
    const sf_count_t perRead;
    const sf_count_t failAt;
    sf_count_t position = 0;
    bool failed = false;
};

// The frame counts of all chunks up to the end; every sample must follow
// the one before it.
std::vector<sf_count_t> ReadAll(ChunkReader& reader, int channels) {
    std::vector<sf_count_t> sizes;
    float expected = 0.0f;
    const float* samples = nullptr;
    while (sf_count_t frames = reader.Next(samples)) {
        sizes.push_back(frames);
        for (sf_count_t i = 0; i < frames * channels; ++i) {
            EXPECT_EQ(samples[i], expected) << "chunk " << sizes.size() << " sample " << i;
            expected += 1.0f;
        }
    }
    EXPECT_EQ(reader.Next(samples), 0) << "the end stays the end";
    return sizes;
}

}  // namespace

TEST(ChunkReaderTest, ChunksAreWholeUpToTheEndOrTheLimit) {
    const struct {
        const char* name;
        int channels;
        sf_count_t total, perRead, limit;
        std::vector<sf_count_t> chunks;
    } cases[] = {
        {"reads of 7 frames", 2, 1000, 7, 5000, {300, 300, 300, 100}},
        {"one read per chunk", 1, 900, 300, 5000, {300, 300, 300}},
        {"reads larger than a chunk", 2, 1000, 100000, 5000, {300, 300, 300, 100}},
        {"limit inside the input", 2, -1, 64, 1000, {300, 300, 300, 100}},
        {"limit on a chunk's end", 1, 5000, 1000, 600, {300, 300}},
        {"no input", 2, 0, 64, 5000, {}},
    };
    for (const auto& c : cases) {
        CountingSource source(c.channels, c.total, c.perRead);
        {
            ChunkReader reader(source, c.channels, 300, c.limit);
            EXPECT_EQ(ReadAll(reader, c.channels), c.chunks) << c.name;
        }
        sf_count_t delivered = 0;
        for (sf_count_t frames : c.chunks) {
            delivered += frames;
        }
        EXPECT_EQ(source.position, delivered) << c.name << ": nothing read beyond";
        EXPECT_FALSE(source.Failed()) << c.name;
    }
}

TEST(ChunkReaderTest, AFailingSourceEndsTheChunks) {
    CountingSource source(2, -1, 50, 450);
    ChunkReader reader(source, 2, 300, 100000);
    EXPECT_EQ(ReadAll(reader, 2), (std::vector<sf_count_t>{300, 150}));
    EXPECT_TRUE(source.Failed());
}

// The analysis may stop before the input ends: the reader's thread stops
// with the reader, a few chunks ahead at most.
TEST(ChunkReaderTest, AReaderGivenUpEarlyStopsReading) {
    CountingSource source(2, -1, 64);
    {
        ChunkReader reader(source, 2, 300, 1 << 30);
        const float* samples = nullptr;
        ASSERT_EQ(reader.Next(samples), 300);
        EXPECT_EQ(samples[599], 599.0f);
    }
    const sf_count_t stoppedAt = source.position;
    EXPECT_GE(stoppedAt, 300);
    EXPECT_LE(stoppedAt, 8 * 300);
}
