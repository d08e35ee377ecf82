#pragma once

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Sound devices for tests on a machine without a sound card: a .asoundrc in
// a temporary HOME defines them for ALSA, which PortAudio reads when it is
// initialised. Create one before the first Pa_Initialize (Player::Initialize)
// and destroy it after the last Pa_Terminate (the Player's destructor).
//
// kPlay    output only, discards what it gets, faster than real time
// kDuplex  inputs and outputs, discards output, captures silence
// kCapture output only, writes the played samples to a raw file (float32
//          interleaved, as the stream's format), read by Captured()
// kPaced   output only, written into a pipe that a thread here drains at
//          SetPace() bytes per second, so the stream runs at that speed;
//          what it read is returned by Paced()
//
// Both capturing devices start with a stretch of silence that the audio
// library writes before the first buffer.
class AlsaTestDevices {
  public:
    static constexpr const char* kPlay = "korvant_play";
    static constexpr const char* kDuplex = "korvant_duplex";
    static constexpr const char* kCapture = "korvant_capture";
    static constexpr const char* kPaced = "korvant_paced";

    // kBroken writes a configuration ALSA cannot parse, so that starting
    // the audio library fails.
    enum Config { kWorking, kBroken };

    explicit AlsaTestDevices(Config config = kWorking);
    ~AlsaTestDevices();
    AlsaTestDevices(const AlsaTestDevices&) = delete;
    AlsaTestDevices& operator=(const AlsaTestDevices&) = delete;

    // PortAudio's index of a device by name, -1 when it is not listed.
    // PortAudio must be initialised.
    static int FindDevice(const char* name);

    // Samples the kCapture device received from the stream opened last.
    std::vector<float> Captured() const;

    void SetPace(std::size_t bytesPerSecond) { m_pace = bytesPerSecond; }
    // Samples the kPaced device received so far, over all its streams.
    std::vector<float> Paced() const;

  private:
    void DrainPipe();
    void Drain();

    wxString m_previousHome;
    bool m_hadHome;
    wxString m_dir;
    wxString m_capturePath;
    wxString m_pipePath;
    // Narrow once: wxString's conversion cache is not for two threads.
    std::string m_pipeFile;
    std::atomic<std::size_t> m_pace{352800};  // 44.1 kHz stereo float
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_readerDone{false};
    mutable std::mutex m_lock;
    std::vector<char> m_paced;
    std::thread m_reader;
};
