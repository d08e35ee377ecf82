#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

// A temporary folder of audio files written with libsndfile for one test;
// removed with the fixture.
class AudioFixture {
  public:
    AudioFixture();
    ~AudioFixture();
    AudioFixture(const AudioFixture&) = delete;
    AudioFixture& operator=(const AudioFixture&) = delete;

    // Writes interleaved samples; returns the file's path, empty on failure.
    std::string Write(const std::string& name, const std::vector<float>& interleaved, int channels,
                      int sampleRate, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Writes interleaved full-range integers (INT_MIN is -1.0 in every
    // integer format).
    std::string WriteInt(const std::string& name, const std::vector<int>& interleaved, int channels,
                         int sampleRate, int format);
    std::string Path(const std::string& name) const { return folder + "/" + name; }

    // Signals, one channel each.
    static std::vector<float> Sine(double frequency, int sampleRate, int frames,
                                   double amplitude = 1.0);
    static std::vector<float> Noise(int frames, unsigned seed, double amplitude = 0.5);
    // Two channels into one interleaved sequence.
    static std::vector<float> Interleave(const std::vector<float>& left,
                                         const std::vector<float>& right);

  private:
    std::string folder;
};
