/*
 * Builds the audio files the parser tests read. The constructor makes a fresh, uniquely named
 * folder under the system temporary directory, and the destructor deletes it with everything in
 * it, so a fixture's files last only as long as the fixture. Write and WriteInt both go through
 * WriteFile, where overloading picks the float or the integer libsndfile writer for the sample
 * type. WriteFile reports success only when every frame was written. Sine, Noise and Interleave
 * are static helpers that build the sample vectors passed to the writers.
 */
#include "AudioFixture.h"

#include <cmath>
#include <filesystem>
#include <random>

namespace {

// Clipping is set on the handle before each float write, because that setting governs how floats
// are converted when the file's format is an integer one.
sf_count_t WriteFrames(SNDFILE* file, const float* samples, sf_count_t frames) {
    // Full scale stays full scale in the integer formats.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return sf_writef_float(file, samples, frames);
}

sf_count_t WriteFrames(SNDFILE* file, const int* samples, sf_count_t frames) {
    return sf_writef_int(file, samples, frames);
}

// The path if every frame was written, else empty.
template <typename Sample>
std::string WriteFile(const std::string& path, const std::vector<Sample>& interleaved, int channels,
                      int sampleRate, int format) {
    SF_INFO info = {};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return std::string();
    }
    // Integer division drops a trailing partial frame: 1000 samples over 3 channels give 333
    // frames. An empty vector gives 0 frames, and writing 0 of 0 still returns the path.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const sf_count_t written = WriteFrames(file, interleaved.data(), frames);
    sf_close(file);
    return written == frames ? path : std::string();
}

}  // namespace

AudioFixture::AudioFixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvant-audio-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer; if it fails, folder
    // stays empty.
    if (mkdtemp(pattern.data()) != nullptr) {
        folder = pattern;
    }
}

AudioFixture::~AudioFixture() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string AudioFixture::Write(const std::string& name, const std::vector<float>& interleaved,
                                int channels, int sampleRate, int format) {
    return WriteFile(Path(name), interleaved, channels, sampleRate, format);
}

std::string AudioFixture::WriteInt(const std::string& name, const std::vector<int>& interleaved,
                                   int channels, int sampleRate, int format) {
    return WriteFile(Path(name), interleaved, channels, sampleRate, format);
}

std::vector<float> AudioFixture::Sine(double frequency, int sampleRate, int frames,
                                      double amplitude) {
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        // Each sample is computed in double and narrowed on its own, so frame i depends only on i;
        // at 440 Hz and 48000 Hz the wave repeats every 109.09 frames.
        samples[i] =
            static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * i / sampleRate));
    }
    return samples;
}

std::vector<float> AudioFixture::Noise(int frames, unsigned seed, double amplitude) {
    // The generator is seeded, so the same seed, frame count and amplitude give the same samples
    // within one build, and tests can rebuild the expected values.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> distribution(-amplitude, amplitude);
    std::vector<float> samples(frames);
    for (float& sample : samples) {
        sample = static_cast<float>(distribution(generator));
    }
    return samples;
}

std::vector<float> AudioFixture::Interleave(const std::vector<float>& left,
                                            const std::vector<float>& right) {
    // The output length follows left. right must hold at least left.size() samples, and any extra
    // samples in right are ignored.
    std::vector<float> interleaved(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return interleaved;
}
