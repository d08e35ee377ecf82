#pragma once

#include <sndfile.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class FrameSource;

// Reads a frame source ahead in large chunks of interleaved frames on a
// thread of its own, so decoding runs beside the analysis of the previous
// chunk. Every chunk is filled whole, except the last one before the end of
// the input or the frame limit. The source belongs to the reader's thread
// until the reader is destroyed.
class ChunkReader {
  public:
    ChunkReader(FrameSource& source, int channels, int chunkFrames, sf_count_t frameLimit);
    ~ChunkReader();
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    // The frames of the next chunk, 0 at the end; `samples` stays valid
    // until the next call.
    sf_count_t Next(const float*& samples);

  private:
    struct Chunk {
        std::vector<float> samples;
        sf_count_t frames = 0;
        bool filled = false;
    };

    void Run();
    sf_count_t Fill(std::vector<float>& samples);

    FrameSource& source;
    const int channels;
    const sf_count_t chunkFrames;
    sf_count_t framesLeft;
    bool sourceEnded = false;

    // One chunk is analysed while the others are read ahead.
    static constexpr int kChunks = 4;
    Chunk chunks[kChunks];
    int nextChunk = 0;
    int heldChunk = -1;
    bool finished = false;

    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool threaded = false;
    std::thread worker;
};
