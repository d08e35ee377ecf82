#include "ChunkReader.h"

#include <algorithm>
#include <system_error>

#include "FrameSource.h"

namespace {

// Frames asked of the source per call. libsndfile decodes through a buffer
// of a few kilobytes of its own, so larger calls measured no faster.
const sf_count_t kReadFrames = 16384;

}  // namespace

ChunkReader::ChunkReader(FrameSource& source, int channels, int chunkFrames, sf_count_t frameLimit)
    : source(source), channels(channels), chunkFrames(chunkFrames), framesLeft(frameLimit) {
    try {
        worker = std::thread(&ChunkReader::Run, this);
        threaded = true;
    } catch (const std::system_error&) {
        // No thread to be had: the chunks are read when they are asked for.
    }
}

ChunkReader::~ChunkReader() {
    if (!threaded) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

sf_count_t ChunkReader::Next(const float*& samples) {
    if (finished) {
        return 0;
    }
    if (!threaded) {
        const sf_count_t frames = Fill(chunks[0].samples);
        samples = chunks[0].samples.data();
        finished = frames == 0;
        return frames;
    }
    std::unique_lock<std::mutex> lock(mutex);
    if (heldChunk >= 0) {
        chunks[heldChunk].filled = false;  // handed back for reading
        changed.notify_all();
    }
    Chunk& chunk = chunks[nextChunk];
    changed.wait(lock, [&chunk] { return chunk.filled; });
    heldChunk = nextChunk;
    nextChunk = (nextChunk + 1) % kChunks;
    samples = chunk.samples.data();
    finished = chunk.frames == 0;
    return chunk.frames;
}

void ChunkReader::Run() {
    for (int index = 0;; index = (index + 1) % kChunks) {
        Chunk& chunk = chunks[index];
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this, &chunk] { return stopping || !chunk.filled; });
            if (stopping) {
                return;
            }
        }
        const sf_count_t frames = Fill(chunk.samples);
        {
            std::lock_guard<std::mutex> lock(mutex);
            chunk.frames = frames;
            chunk.filled = true;
        }
        changed.notify_all();
        if (frames == 0) {
            return;
        }
    }
}

sf_count_t ChunkReader::Fill(std::vector<float>& samples) {
    if (sourceEnded || framesLeft <= 0) {
        return 0;
    }
    // Made when first needed: a short file fills fewer chunks than there are.
    samples.resize(static_cast<size_t>(chunkFrames) * channels);
    sf_count_t frames = 0;
    while (!sourceEnded && frames < chunkFrames && framesLeft > 0) {
        const sf_count_t wanted = std::min({kReadFrames, chunkFrames - frames, framesLeft});
        const sf_count_t read = source.ReadFrames(samples.data() + frames * channels, wanted);
        if (read <= 0) {
            sourceEnded = true;  // the end, or an error the source reports
            break;
        }
        const sf_count_t taken = std::min(read, wanted);
        frames += taken;
        framesLeft -= taken;
    }
    return frames;
}
