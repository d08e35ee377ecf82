#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AlsaTestDevices.h"
#include "Player.h"
#include "wxAudioPortEvent.h"

// The fixture files' sample at a frame and channel: never zero, distinct for
// the frames of one file and for left and right, exact in float.
float PatternSample(int64_t frame, int channel);

// A float WAV of the pattern in `dir`; returns its path.
wxString WritePatternWav(const wxString& dir, int channels, int64_t frames, int rate = 44100);

// What one event looked like when it was handled.
struct SeenEvent {
    wxEventType type;
    int64_t framesLeft;
};

// The player's target: records the events that reach its event table.
class EventRecorder : public wxFrame {
  public:
    explicit EventRecorder(const Player& player);

    std::vector<SeenEvent> seen;
    // Runs on each position event after it was recorded.
    std::function<void()> onPosition;
    // Runs on the finished event after it was recorded.
    std::function<void()> onFinished;

    int Count(wxEventType type) const;

  private:
    void OnPosition(wxAudioPortEvent& event);
    void OnFinished(wxAudioPortEvent& event);

    const Player& m_player;

    wxDECLARE_EVENT_TABLE();
};

// A player with ALSA test devices and a target window, the files in a
// temporary folder.
class PlayerFixture : public testing::Test {
  protected:
    PlayerFixture();
    ~PlayerFixture() override;

    // Initialises the audio library and picks the named output device.
    void UseDevice(const char* name);
    // Samples after the silence the device writes before the first buffer.
    static std::vector<float> AfterLeadIn(const std::vector<float>& samples);
    // Expects `count` frames of the pattern from frame `first`, times gain.
    static void ExpectRange(const std::vector<float>& samples, size_t offset, int channels,
                            int64_t first, int64_t count, float gain);
    static void ExpectSilence(const std::vector<float>& samples, size_t offset, size_t count);

    AlsaTestDevices devices;  // outlives the player, which ends the library
    wxString dir;
    std::unique_ptr<Player> player;
    EventRecorder* target;
};
