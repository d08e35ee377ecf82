#pragma once

#include <portaudio.h>
#include <sndfile.h>
#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <memory>

class wxChoice;
class wxWindow;
class PlayerEventRelay;

// Plays a frame range of an audio file through PortAudio and reports to
// `target` by wxAudioPortEvent. Every operation runs on the GUI thread. The
// stream callback shares the atomics below with it; `file`, `fileInfo` and
// `buffer` are the callback's while a stream is open, so the owner changes
// them only after Stop (and asks for the back-to-start seek by BackToStart).
class Player {
  public:
    Player();
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    wxWindow* target = nullptr;
    SNDFILE* file = nullptr;
    SF_INFO fileInfo{};
    std::atomic<bool> loop{false};
    std::atomic<int64_t> framesLeft{0};
    std::atomic<int64_t> rangeLength{0};
    std::atomic<int64_t> start{0};
    std::atomic<int64_t> end{0};
    std::atomic<float> gain{1.0f};
    std::unique_ptr<float[]> buffer;
    int32_t bufferFrames = 0;
    bool smallBuffers = false;
    PaStream* stream = nullptr;
    PaStreamParameters inputParameters{};
    PaStreamParameters outputParameters{};
    bool initialised = false;
    int32_t framesPerBufferSmall = 1024;
    int32_t framesPerBuffer = 4096;
    int32_t inputDevice = -1;
    int32_t outputDevice = -1;
    int32_t inputChannels = 2;
    float sampleRate = 44100.0f;
    PaSampleFormat sampleFormat = paFloat32;
    // Frames the input stream has consumed since it was opened.
    std::atomic<int64_t> framesCaptured{0};

    int Initialize();
    void FillHostApiChoice(wxChoice* choice) const;
    void FillDeviceChoice(int hostApi, wxChoice* choice) const;
    void FillInputDeviceChoice(int hostApi, wxChoice* choice) const;
    // Whether the device choice of a host interface of this type lists the
    // device.
    static bool ListsOutputDevice(PaHostApiTypeId hostType, const PaDeviceInfo& device);

    // 0 when the stream runs; 1 when the file cannot be opened (nothing is
    // shown, a running playback goes on); -1 when the stream could not be
    // opened or started, which the user has been told.
    int Play(const wxString& path);
    // What Play does before it opens the stream: opens the file (1 when it
    // cannot), stops a running stream, adopts the file, seeks to `start` and
    // allocates the read buffer.
    int Prepare(const wxString& path);
    bool Stop();
    // Stops, then closes the file and releases the read buffer.
    void Close();
    // Restarts the range at the callback's next buffer.
    void BackToStart();

    // Whether an event comes from the playback that is running now; events
    // of a stopped or replaced stream are not delivered to `target`.
    bool IsCurrent(unsigned playback) const { return playback == m_playback; }

    static int StreamCallback(const void* input, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo* timeInfo,
                              PaStreamCallbackFlags statusFlags, void* userData);
    // What the callback does with one output buffer of `frames` frames.
    int Render(float* output, unsigned long frames);

    int GetMaxInputChannels() const;
    int GetMaxOutputChannels() const;
    bool IsFormatSupported(double rate, int inputCount, int outputCount) const;
    bool OpenInputStream();

  private:
    static int InputCallback(const void* input, void* output, unsigned long frames,
                             const PaStreamCallbackTimeInfo* timeInfo,
                             PaStreamCallbackFlags statusFlags, void* userData);
    void FillChoice(int hostApi, wxChoice* choice,
                    bool (*listed)(PaHostApiTypeId, const PaDeviceInfo&)) const;
    const PaDeviceInfo* DeviceInfo(int device) const;
    void AbortStream();
    void RestartRange();
    int64_t ReadFrames(float* output, int64_t frames, float factor);
    void Post(wxEventType type);
    void ShowError(const wxString& message) const;

    std::unique_ptr<PlayerEventRelay> m_relay;
    // Counts playbacks on the GUI thread; the callback stamps its events
    // with the number of the stream it serves.
    unsigned m_playback = 0;
    std::atomic<unsigned> m_streamPlayback{0};
    std::atomic<bool> m_rewind{false};
    // Cleared when seeking to `start` failed: the range plays as silence.
    bool m_readable = true;
};
