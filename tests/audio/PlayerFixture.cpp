/*
 * Provides the test data and the instruments the player tests share: a sample pattern with a WAV
 * writer, an event recorder, a fixture that sets up the player and its target, and sample checks.
 * The recorder stores each event with the player's framesLeft as read when the event is handled on
 * the main loop. The fixture creates a temporary folder, a player and its target, and tears them
 * down in that order reversed. The checks compare samples exactly, which works because the pattern
 * values are exact in float.
 */
#include "PlayerFixture.h"

#include <sndfile.h>
#include <wx/filename.h>

#include <algorithm>

// The numerator runs from 1 to 32000 and the divisor is a power of two, so each value is exact and
// lies in (0, 0.977]. For example, frame 0 gives 1/32768 and frame 31999 gives 32000/32768. Frame
// 32000 wraps back to 1/32768. Channel 0 is positive and every other channel is its negative.
float PatternSample(int64_t frame, int channel) {
    const float value = static_cast<float>(frame % 32000 + 1) / 32768.0f;
    return channel == 0 ? value : -value;
}

// The path encodes channels, frames and rate, so a call with the same arguments rewrites the same
// file. Float samples make the file round-trip the pattern exactly.
wxString WritePatternWav(const wxString& dir, int channels, int64_t frames, int rate) {
    const wxString path =
        wxString::Format("%s/pattern-%d-%lld-%d.wav", dir, channels, (long long)frames, rate);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.fn_str(), SFM_WRITE, &info);
    // With a null handle, sf_strerror reports why the last sf_open failed.
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> frame(static_cast<size_t>(channels));
    for (int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            frame[c] = PatternSample(f, c);
        }
        // One interleaved frame is written per call.
        sf_writef_float(file, frame.data(), 1);
    }
    sf_close(file);
    return path;
}

// Routes position and finished events from any id to the two handlers.
wxBEGIN_EVENT_TABLE(EventRecorder, wxFrame)
    EVT_AUDIOPORT_POSITION(wxID_ANY, EventRecorder::OnPosition)
        EVT_AUDIOPORT_FINISHED(wxID_ANY, EventRecorder::OnFinished) wxEND_EVENT_TABLE()

EventRecorder::EventRecorder(const Player& player)
    : wxFrame(nullptr, wxID_ANY, "player target"), m_player(player) {}

int EventRecorder::Count(wxEventType type) const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                          [type](const SeenEvent& e) { return e.type == type; }));
}

// The player's id is expected to be 0 and the event allowed. The hook runs after recording, so
// Count inside it already includes this event.
void EventRecorder::OnPosition(wxAudioPortEvent& event) {
    EXPECT_EQ(event.GetId(), 0);
    EXPECT_TRUE(event.IsAllowed());
    seen.push_back({event.GetEventType(), m_player.framesLeft});
    if (onPosition) {
        onPosition();
    }
}

void EventRecorder::OnFinished(wxAudioPortEvent& event) {
    EXPECT_EQ(event.GetId(), 0);
    seen.push_back({event.GetEventType(), m_player.framesLeft});
    if (onFinished) {
        onFinished();
    }
}

// CreateTempFileName makes a file with a unique name. Removing it and making a directory of that
// name gives the test a private folder.
PlayerFixture::PlayerFixture() {
    dir = wxFileName::CreateTempFileName("korvant-player");
    wxRemoveFile(dir);
    wxMkdir(dir);
    // The player is created before the recorder, which keeps a reference to it.
    player = std::make_unique<Player>();
    target = new EventRecorder(*player);
    player->target = target;
}

// The player goes first so it stops before its target is destroyed. Destroy only schedules the
// window's deletion. The devices member is destroyed after this body, after the player.
PlayerFixture::~PlayerFixture() {
    player.reset();
    target->Destroy();
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

void PlayerFixture::UseDevice(const char* name) {
    ASSERT_EQ(player->Initialize(), 0);
    player->outputDevice = AlsaTestDevices::FindDevice(name);
    ASSERT_GE(player->outputDevice, 0) << name;
}

// The pattern never contains zero, so the first nonzero sample is the first played one. An
// all-zero input gives an empty vector.
std::vector<float> PlayerFixture::AfterLeadIn(const std::vector<float>& samples) {
    auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    return std::vector<float>(first, samples.end());
}

// Samples are interleaved. For example, with 2 channels, frame 3 channel 1 sits at offset + 7. The
// first mismatch fails and returns, so one bad range reports one line.
void PlayerFixture::ExpectRange(const std::vector<float>& samples, size_t offset, int channels,
                                int64_t first, int64_t count, float gain) {
    const size_t needed = offset + static_cast<size_t>(count * channels);
    ASSERT_GE(samples.size(), needed);
    for (int64_t f = 0; f < count; ++f) {
        for (int c = 0; c < channels; ++c) {
            const float got = samples[offset + static_cast<size_t>(f * channels + c)];
            if (got != PatternSample(first + f, c) * gain) {
                FAIL() << "frame " << f << " channel " << c << ": " << got << " instead of "
                       << PatternSample(first + f, c) * gain;
            }
        }
    }
}

// Every sample from offset to offset + count must be exactly zero.
void PlayerFixture::ExpectSilence(const std::vector<float>& samples, size_t offset, size_t count) {
    ASSERT_GE(samples.size(), offset + count);
    for (size_t i = offset; i < offset + count; ++i) {
        if (samples[i] != 0.0f) {
            FAIL() << "sample " << i << " is " << samples[i];
        }
    }
}
