// Playback on real PortAudio streams over the ALSA test devices.
#include <gtest/gtest.h>
#include <portaudio.h>
#include <wx/ffile.h>
#include <wx/utils.h>

#include <algorithm>

#include "GuiTest.h"
#include "ModalCapture.h"
#include "PlayerFixture.h"

namespace {

// One second of 44100 Hz stereo float audio, in bytes. The tests pace the paced device in
// multiples of it.
constexpr size_t kBytesPerSecond = 44100 * 2 * sizeof(float);

class PlayerStream : public PlayerFixture {
  protected:
    bool WaitForPositions(int count, int timeoutMs = 10000) {
        return PumpUntil([&] { return target->Count(wxEVT_AUDIOPORT_POSITION) >= count; },
                         timeoutMs);
    }
    bool WaitForFinished() {
        return PumpUntil([&] { return target->Count(wxEVT_AUDIOPORT_FINISHED) > 0; }, 10000);
    }
    // Waits up to 5 s. On timeout it still returns what was recorded, and the checks' size ASSERT
    // then fails.
    std::vector<float> PacedAtLeast(size_t samples) {
        PumpUntil([&] { return AfterLeadIn(devices.Paced()).size() >= samples; }, 5000);
        return AfterLeadIn(devices.Paced());
    }
    // Index of the first frame of the pattern's `frame` at or after `from`.
    static size_t FindFrame(const std::vector<float>& samples, int channels, int64_t frame,
                            size_t from) {
        // Steps by whole frames from `from` and compares only the left sample. It returns
        // samples.size() when the frame is absent.
        for (size_t i = from; i + 1 < samples.size(); i += static_cast<size_t>(channels)) {
            if (samples[i] == PatternSample(frame, 0)) {
                return i;
            }
        }
        return samples.size();
    }

    ModalCapture dialogs;
};

// On kCapture, the range 500..10500 plays as 3 buffers and then finishes. The device records the
// 10000 frames times gain and then the 2288 zeros that pad the last buffer.
TEST_F(PlayerStream, PlaysTheRangeWithItsGainThenFinishes) {
    struct Case {
        int channels;
        float gain;
    };
    for (const Case& c : {Case{2, 0.5f}, Case{1, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, gain " << c.gain);
        target->seen.clear();
        UseDevice(AlsaTestDevices::kCapture);
        player->start = 500;
        player->end = 10500;
        player->gain = c.gain;
        player->loop = false;
        ASSERT_EQ(player->Play(WritePatternWav(dir, c.channels, 20000)), 0);
        ASSERT_NE(player->stream, nullptr);
        ASSERT_TRUE(WaitForFinished());
        PumpFor(50);
        ASSERT_EQ(target->seen.size(), 4u);
        EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_POSITION), 3);
        EXPECT_EQ(target->seen.back().type, wxEVT_AUDIOPORT_FINISHED);
        EXPECT_EQ(player->framesLeft, 0);
        EXPECT_TRUE(player->Stop());
        EXPECT_EQ(player->stream, nullptr);

        const std::vector<float> played = AfterLeadIn(devices.Captured());
        const size_t range = 10000 * static_cast<size_t>(c.channels);
        ExpectRange(played, 0, c.channels, 500, 10000, c.gain);
        ASSERT_GE(played.size(), range + 2288 * static_cast<size_t>(c.channels));
        ExpectSilence(played, range, played.size() - range);
        // Close releases the file and buffer before the next case initialises again.
        player->Close();
    }
    EXPECT_TRUE(dialogs.Dialogs().empty());
}

// The range outruns the 3000-frame file. Silence fills the rest up to the end of the third buffer,
// at least 3 * 4096 frames.
TEST_F(PlayerStream, RangePastTheFileEndIsFilledWithSilence) {
    UseDevice(AlsaTestDevices::kCapture);
    player->start = 0;
    player->end = 10000;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 3000)), 0);
    ASSERT_TRUE(WaitForFinished());
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_POSITION), 3);
    player->Stop();
    const std::vector<float> played = AfterLeadIn(devices.Captured());
    ExpectRange(played, 0, 2, 0, 3000, 1.0f);
    ASSERT_GE(played.size(), 3u * 4096 * 2);
    ExpectSilence(played, 3000 * 2, played.size() - 3000 * 2);
}

// At 20 times real time, 9 position events cover 3 passes. Each of the first two passes is 12288
// frames: 10000 of pattern and 2288 of padding.
TEST_F(PlayerStream, LoopRepeatsTheRangeUntilStopped) {
    devices.SetPace(20 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    player->start = 500;
    player->end = 10500;
    player->loop = true;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 20000)), 0);
    ASSERT_TRUE(WaitForPositions(9));
    player->Stop();
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_FINISHED), 0);
    const std::vector<float> played = PacedAtLeast(2 * 12288 * 2);
    for (size_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ExpectRange(played, pass * 12288 * 2, 2, 500, 10000, 1.0f);
        ExpectSilence(played, (pass * 12288 + 10000) * 2, 2288 * 2);
    }
}

// Both a missing file and a file that is not audio make Play return 1. While a stream is playing,
// these failures leave the stream and file untouched, and positions keep arriving without a
// dialog.
TEST_F(PlayerStream, UnopenablePathReturnsOneAndLeavesPlaybackAlone) {
    wxFFile text(dir + "/notes.wav", "w");
    text.Write("not audio");
    text.Close();
    EXPECT_EQ(player->Play(dir + "/missing.wav"), 1);
    EXPECT_EQ(player->stream, nullptr);

    devices.SetPace(4 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    player->start = 0;
    player->end = 20000;
    player->loop = true;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 20000)), 0);
    PaStream* running = player->stream;
    SNDFILE* file = player->file;
    for (const wxString& path : {dir + "/missing.wav", dir + "/notes.wav"}) {
        EXPECT_EQ(player->Play(path), 1);
        EXPECT_EQ(player->stream, running);
        EXPECT_EQ(player->file, file);
    }
    EXPECT_EQ(Pa_IsStreamActive(running), 1);
    const int seen = target->Count(wxEVT_AUDIOPORT_POSITION);
    EXPECT_TRUE(WaitForPositions(seen + 2));
    EXPECT_TRUE(dialogs.Dialogs().empty());
}

// The second Play replaces the looping stream. Its one-buffer range 20000..24096 finishes once.
TEST_F(PlayerStream, PlayDuringPlayReplacesTheRunningStream) {
    devices.SetPace(10 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    const wxString path = WritePatternWav(dir, 2, 30000);
    player->start = 0;
    player->end = 10000;
    player->loop = true;
    ASSERT_EQ(player->Play(path), 0);
    ASSERT_TRUE(WaitForPositions(2));

    player->start = 20000;
    player->end = 24096;
    player->loop = false;
    ASSERT_EQ(player->Play(path), 0);
    ASSERT_TRUE(WaitForFinished());
    PumpFor(50);
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_FINISHED), 1);
    player->Stop();

    // The reader may still be draining the pipe.
    std::vector<float> played;
    size_t second = 0;
    EXPECT_TRUE(PumpUntil(
        [&] {
            played = AfterLeadIn(devices.Paced());
            // Pattern frame 20000 does not occur in frames 0..9999, so the first match is where
            // the second playback starts.
            second = FindFrame(played, 2, 20000, 0);
            return second + 4096 * 2 <= played.size();
        },
        5000));
    ExpectRange(played, second, 2, 20000, 4096, 1.0f);
    EXPECT_TRUE(dialogs.Dialogs().empty());
}

TEST_F(PlayerStream, StreamThatCannotOpenIsReported) {
    struct Case {
        const char* what;
        bool initialise;
        int device;
        int channels;
    };
    // The player is not initialised yet, so the library is started just long enough to look up the
    // device index.
    const int play = [] {
        Pa_Initialize();
        const int index = AlsaTestDevices::FindDevice(AlsaTestDevices::kPlay);
        Pa_Terminate();
        return index;
    }();
    ASSERT_GE(play, 0);
    // Not initialised, index -1, index 9999, and 130 channels on kPlay. Each must return -1, leave
    // no stream and show one OK error dialog.
    for (const Case& c : {Case{"not initialised", false, play, 2}, Case{"no device", true, -1, 2},
                          Case{"unknown device", true, 9999, 2},
                          Case{"more channels than the device", true, play, 130}}) {
        SCOPED_TRACE(c.what);
        dialogs.Clear();
        // Assigning a new player destroys the previous one.
        player = std::make_unique<Player>();
        player->target = target;
        if (c.initialise) {
            ASSERT_EQ(player->Initialize(), 0);
        }
        player->outputDevice = c.device;
        player->end = 100;
        EXPECT_EQ(player->Play(WritePatternWav(dir, c.channels, 100)), -1) << "a failure";
        EXPECT_EQ(player->stream, nullptr);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs.Dialogs()[0].caption, "Error");
        EXPECT_EQ(dialogs.Dialogs()[0].message, "Could not open audio stream !");
        EXPECT_TRUE(dialogs.Dialogs()[0].style & wxICON_ERROR);
        EXPECT_TRUE(dialogs.Dialogs()[0].style & wxOK);
    }
}

// At real-time pace, 441000 frames (10 s) are far from done after 3 buffers. Stop leaves
// framesLeft positive, and no further events arrive in the next 300 ms.
TEST_F(PlayerStream, StopEndsPlaybackMidRange) {
    devices.SetPace(kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    player->start = 0;
    player->end = 441000;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 20000)), 0);
    ASSERT_TRUE(WaitForPositions(3));
    EXPECT_TRUE(player->Stop());
    EXPECT_EQ(player->stream, nullptr);
    EXPECT_GT(player->framesLeft, 0);
    const size_t seen = target->seen.size();
    PumpFor(300);
    EXPECT_EQ(target->seen.size(), seen);
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_FINISHED), 0);
    // Stop leaves file and buffer to the owner; Close releases them.
    EXPECT_NE(player->file, nullptr);
    EXPECT_NE(player->buffer, nullptr);
    player->Close();
    EXPECT_EQ(player->file, nullptr);
    EXPECT_EQ(player->buffer, nullptr);
}

// As the main window does: its handlers stop, replay and close the player
// while the callback keeps posting.
TEST_F(PlayerStream, HandlersCanStopAndReplay) {
    devices.SetPace(20 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    const wxString path = WritePatternWav(dir, 2, 20000);
    player->end = 441000;
    target->onPosition = [&] {
        if (target->Count(wxEVT_AUDIOPORT_POSITION) == 3) {
            EXPECT_TRUE(player->Stop());
            player->end = 5000;
            EXPECT_EQ(player->Play(path), 0);
        }
    };
    target->onFinished = [&] { player->Close(); };
    ASSERT_EQ(player->Play(path), 0);
    ASSERT_TRUE(WaitForFinished());
    PumpFor(50);
    EXPECT_EQ(player->stream, nullptr);
    EXPECT_EQ(player->file, nullptr);
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_POSITION), 5);
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_FINISHED), 1);
}

// 12 buffers of exactly 4096 frames each, so the range ends with its last frame and posts one
// position per buffer.
TEST_F(PlayerStream, BackToStartRestartsTheRangeWhilePlaying) {
    devices.SetPace(4 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    const int64_t buffers = 12;
    player->start = 100;
    player->end = 100 + buffers * 4096;
    bool asked = false;
    target->onPosition = [&] {
        if (!asked && target->Count(wxEVT_AUDIOPORT_POSITION) == 4) {
            asked = true;
            player->BackToStart();
        }
    };
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 60000)), 0);
    ASSERT_TRUE(WaitForFinished());
    PumpFor(50);
    player->Stop();
    // The restarted range posts 12 position events, so the excess is the number of buffers played
    // before the restart. It is at least 4, since the callback may already have run ahead of the
    // handler.
    const int64_t before = target->Count(wxEVT_AUDIOPORT_POSITION) - buffers;
    ASSERT_GE(before, 4);
    ASSERT_LT(before, buffers);
    const std::vector<float> played = PacedAtLeast((before + buffers) * 4096 * 2);
    ExpectRange(played, 0, 2, 100, before * 4096, 1.0f);
    ExpectRange(played, before * 4096 * 2, 2, 100, buffers * 4096, 1.0f);
}

// Sleeping without pumping lets the 100-frame stream finish while its events stay queued. The
// later pump must not hand that finished event to the new playback.
TEST_F(PlayerStream, FinishedEventOfAnEarlierStreamDoesNotReachTheNextPlayback) {
    UseDevice(AlsaTestDevices::kPlay);
    const wxString path = WritePatternWav(dir, 2, 20000);
    player->end = 100;
    ASSERT_EQ(player->Play(path), 0);
    // The range ends while its events wait in the queue.
    for (int i = 0; i < 500 && Pa_IsStreamActive(player->stream) == 1; ++i) {
        wxMilliSleep(2);
    }
    ASSERT_EQ(Pa_IsStreamActive(player->stream), 0);

    devices.SetPace(kBytesPerSecond);
    player->outputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kPaced);
    player->end = 441000;
    ASSERT_EQ(player->Play(path), 0);
    ASSERT_TRUE(WaitForPositions(1));
    PumpFor(100);
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_FINISHED), 0);
    EXPECT_EQ(Pa_IsStreamActive(player->stream), 1);
}

// The owner is deleted while events addressed to it may still be queued. Those events must not
// reach the recorder put back in its place.
TEST_F(PlayerStream, OwnerCanGoAwayAfterClosingThePlayer) {
    devices.SetPace(20 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    auto* owner = new EventRecorder(*player);
    player->target = owner;
    player->end = 100000;
    player->loop = true;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 20000)), 0);
    ASSERT_TRUE(PumpUntil([&] { return !owner->seen.empty(); }, 5000));
    // Events queued after the last handled one are still waiting.
    player->Close();
    delete owner;
    player->target = target;
    PumpFor(100);
    EXPECT_TRUE(target->seen.empty());
}

// Destroying a player that never called Initialize must not shut the library down under the
// running stream.
TEST_F(PlayerStream, APlayerThatNeverStartedTheLibraryLeavesItRunning) {
    devices.SetPace(20 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    player->end = 100000;
    player->loop = true;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 20000)), 0);
    { Player unused; }
    EXPECT_GT(Pa_GetDeviceCount(), 0);
    const int seen = target->Count(wxEVT_AUDIOPORT_POSITION);
    EXPECT_TRUE(WaitForPositions(seen + 3));
}

// Destroying the player stops its stream, so the event count no longer grows.
TEST_F(PlayerStream, DestroyingThePlayerStopsItsStream) {
    devices.SetPace(20 * kBytesPerSecond);
    UseDevice(AlsaTestDevices::kPaced);
    player->end = 100000;
    player->loop = true;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 20000)), 0);
    ASSERT_TRUE(WaitForPositions(2));
    player.reset();
    const size_t seen = target->seen.size();
    PumpFor(100);
    EXPECT_EQ(target->seen.size(), seen);
}

}  // namespace
