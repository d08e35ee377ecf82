// Playback of the range pane 1 shows, on the ALSA test devices: the frames
// played, the fader's gain, loop, stop, back to start, the end of playback,
// the cursor and the device choices.
#include <gtest/gtest.h>

#include <cmath>

#include "AlsaTestDevices.h"
#include "AppTestSupport.h"
#include "DisplayFixture.h"
#include "GuiTest.h"
#include "ModalCapture.h"
#include "MyPlotFrame.h"
#include "zrbButton.h"
#include "zrbFader.h"

namespace {

constexpr int kRampFrames = 442000;  // 101 blocks of 100 ms, the last one short

struct Played {
    long long first = -1;  // frame of the file that came out first
    long long frames = 0;
    float right = 0.0f;  // the right channel, 0.5 in the file
};

// The ramp's left channel names the frame; the right one is 0.5 throughout,
// so the frames that were played are those with a right sample.
Played Analyse(const std::vector<float>& samples) {
    Played played;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i + 1] == 0.0f) {
            continue;
        }
        if (played.first < 0) {
            played.first = std::llround(samples[i] / samples[i + 1] * 0.5 * kRampFrames);
            played.right = samples[i + 1];
        }
        ++played.frames;
    }
    return played;
}

}  // namespace

class PlaybackTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<float> left(kRampFrames), right(kRampFrames, 0.5f);
        for (int i = 0; i < kRampFrames; ++i) {
            left[i] = static_cast<float>(i) / kRampFrames;
        }
        ramp = files.Write("ramp.wav", AudioFixture::Interleave(left, right), 2, kRate);
    }

    void Play() { Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_PLAY, 1); }
    bool Ended() {
        return PumpUntil([&] { return page->player.stream == nullptr; }, 20000);
    }

    std::string ramp;
};

TEST_F(PlaybackTest, PlaysTheVisibleRangeWithTheFadersGain) {
    ASSERT_EQ(Show(ramp), 0);
    UseDevice(AlsaTestDevices::kCapture);
    EXPECT_EQ(page->player.outputDevice, AlsaTestDevices::FindDevice(AlsaTestDevices::kCapture));

    // The whole file: the last block's end is beyond the file, so the file's end.
    Play();
    EXPECT_EQ(page->player.start, 0);
    EXPECT_EQ(page->player.end, kRampFrames);
    EXPECT_FLOAT_EQ(page->player.gain, 1.0f);
    ASSERT_TRUE(Ended()) << "the end of the range stops playback";
    EXPECT_FALSE(page->playButton->value);
    EXPECT_EQ(page->currentTimeLabel->GetLabel(), "--:--.---");
    Played whole = Analyse(TestDevices().Captured());
    EXPECT_EQ(whole.first, 0);
    EXPECT_EQ(whole.frames, kRampFrames);

    // Zoomed and scrolled, at -6 dB.
    page->plot1->Zoom(0, 2, 3.0, true);
    page->plot1->ScrollX(400, true);
    PumpFor(30);
    unsigned first = 0, last = 0;
    page->plot1->GetVisibleBlocks(first, last);
    ASSERT_GT(first, 0u);
    ASSERT_LT(last, 100u);
    page->fader->SetValueDb(-6.0206f, false);
    Play();
    EXPECT_EQ(page->player.start, 4410LL * first);
    EXPECT_EQ(page->player.end, 4410LL * last);
    ASSERT_TRUE(Ended());
    Played part = Analyse(TestDevices().Captured());
    EXPECT_EQ(part.first, 4410LL * first);
    EXPECT_EQ(part.frames, 4410LL * (last - first));
    EXPECT_NEAR(part.right, 0.25f, 1e-4);

    // The played range keeps the block length of the results on screen.
    page->blockChoice->SetStringSelection("400 ms");
    Command(wxEVT_CHOICE, KivMainPage::ID_BLOCK_CHOICE);
    Play();
    EXPECT_EQ(page->player.start, 4410LL * first);
    ASSERT_TRUE(Ended());
}

TEST_F(PlaybackTest, FaderSetsTheGainWhilePlaying) {
    const struct {
        float db, gain;
    } cases[] = {{-60.0f, 0.0f}, {0.0f, 1.0f}, {6.0f, 1.9952623f}, {-20.0f, 0.1f}};
    for (const auto& c : cases) {
        wxzrbFaderEvent event(wxEVT_FADER_CHANGED, KivMainPage::ID_FADER);
        event.db = c.db;
        page->GetEventHandler()->ProcessEvent(event);
        EXPECT_FLOAT_EQ(page->player.gain, c.gain) << c.db;
    }
    ASSERT_EQ(Show(ramp), 0);
    UseDevice(AlsaTestDevices::kCapture);
    page->fader->SetValueDb(-60.0f, false);
    Play();
    EXPECT_EQ(page->player.gain, 0.0f) << "the bottom of the fader is silence";
    ASSERT_TRUE(Ended());
}

TEST_F(PlaybackTest, LoopBackToStartStopAndTheCursor) {
    ASSERT_EQ(Show(ramp), 0);
    TestDevices().SetPace(352800);  // real time
    UseDevice(AlsaTestDevices::kPaced);
    page->plot1->Zoom(0, 2, 8.0, true);
    PumpFor(30);
    SetLoop(true);
    EXPECT_TRUE(page->player.loop);
    page->playButton->SetValue(true);
    Play();
    ASSERT_NE(page->player.stream, nullptr);
    const long long range = page->player.end - page->player.start;
    ASSERT_GT(range, 0);
    // The cursor moves on all three panes and the label shows the position.
    ASSERT_TRUE(PumpUntil(
        [&] {
            return page->plot1->cursorPos > 0 && page->plot2->cursorPos > 0 &&
                   page->plot3->cursorPos > 0;
        },
        10000));
    EXPECT_NE(page->currentTimeLabel->GetLabel(), "--:--.---");
    // Looping runs past the range's end.
    const double rangeMs = range * 1000.0 / kRate;
    PumpFor(static_cast<int>(rangeMs * 1.5));
    EXPECT_NE(page->player.stream, nullptr) << "a looping range does not end";

    // Back to start: the range begins anew.
    ASSERT_TRUE(
        PumpUntil([&] { return page->player.rangeLength - page->player.framesLeft > range / 2; },
                  static_cast<int>(rangeMs * 3)));
    Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_BACK);
    EXPECT_TRUE(PumpUntil(
        [&] { return page->player.rangeLength - page->player.framesLeft < range / 4; }, 3000));

    SetLoop(false);
    EXPECT_FALSE(page->player.loop);
    Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_STOP);
    EXPECT_EQ(page->player.stream, nullptr);
    EXPECT_FALSE(page->playButton->value);
    EXPECT_EQ(page->plot1->cursorPos, -1);
    EXPECT_EQ(page->plot2->cursorPos, -1);
    EXPECT_EQ(page->currentTimeLabel->GetLabel(), "--:--.---");
    // Back to start without a stream does nothing.
    Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_BACK);
    EXPECT_EQ(page->player.stream, nullptr);
}

TEST_F(PlaybackTest, SpaceBarPlaysAndStops) {
    Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
    EXPECT_EQ(page->player.stream, nullptr) << "nothing to play before an analysis";
    EXPECT_FALSE(page->playButton->value);
    ASSERT_EQ(Show(ramp), 0);
    UseDevice(AlsaTestDevices::kPlay);
    SetLoop(true);
    Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
    EXPECT_NE(page->player.stream, nullptr);
    EXPECT_TRUE(page->playButton->value);
    Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
    EXPECT_EQ(page->player.stream, nullptr);
    EXPECT_FALSE(page->playButton->value);
    // A display run stops playback too.
    Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
    ASSERT_NE(page->player.stream, nullptr);
    ASSERT_EQ(Show(ramp), 0);
    EXPECT_EQ(page->player.stream, nullptr);
}

TEST_F(PlaybackTest, HostAndDeviceChoicesStopAndChooseTheOutput) {
    ASSERT_EQ(Show(ramp), 0);
    UseDevice(AlsaTestDevices::kPlay);
    SetLoop(true);
    Play();
    ASSERT_NE(page->player.stream, nullptr);
    UseDevice(AlsaTestDevices::kCapture);
    EXPECT_EQ(page->player.stream, nullptr) << "a new device stops playback";
    EXPECT_EQ(page->deviceIndex, AlsaTestDevices::FindDevice(AlsaTestDevices::kCapture));
    EXPECT_EQ(page->player.outputDevice, page->deviceIndex);
    Play();
    ASSERT_NE(page->player.stream, nullptr);
    page->hostChoice->SetSelection(0);
    Command(wxEVT_CHOICE, KivMainPage::ID_HOST_CHOICE, 0);
    EXPECT_EQ(page->player.stream, nullptr);
    EXPECT_EQ(page->deviceChoice->GetSelection(), 0);
    const int firstDevice =
        static_cast<int>(reinterpret_cast<wxIntPtr>(page->deviceChoice->GetClientData(0)));
    EXPECT_EQ(page->deviceIndex, firstDevice);
    EXPECT_EQ(page->player.outputDevice, firstDevice);
}

// A host interface without output devices (OSS here) leaves the device list
// empty, but the host choice stays usable, so the user can go back.
TEST_F(PlaybackTest, AHostWithoutDevicesKeepsTheHostChoiceUsable) {
    const int alsa = page->hostChoice->FindString("ALSA");
    const int oss = page->hostChoice->FindString("OSS");
    ASSERT_NE(alsa, wxNOT_FOUND);
    ASSERT_NE(oss, wxNOT_FOUND) << "this PortAudio has no OSS host";
    page->hostChoice->SetSelection(oss);
    Command(wxEVT_CHOICE, KivMainPage::ID_HOST_CHOICE, oss);
    EXPECT_EQ(page->deviceChoice->GetCount(), 0u);
    EXPECT_TRUE(Enabled(KivMainPage::ID_HOST_CHOICE));
    EXPECT_FALSE(Enabled(KivMainPage::ID_DEVICE_CHOICE));

    page->hostChoice->SetSelection(alsa);
    Command(wxEVT_CHOICE, KivMainPage::ID_HOST_CHOICE, alsa);
    ASSERT_GT(page->deviceChoice->GetCount(), 0u);
    EXPECT_TRUE(Enabled(KivMainPage::ID_DEVICE_CHOICE));
    UseDevice(AlsaTestDevices::kPlay);
    EXPECT_EQ(page->player.outputDevice, AlsaTestDevices::FindDevice(AlsaTestDevices::kPlay));
    // While a stream is open neither list can change.
    ASSERT_EQ(Show(ramp), 0);
    SetLoop(true);
    Play();
    ASSERT_NE(page->player.stream, nullptr);
    EXPECT_FALSE(Enabled(KivMainPage::ID_HOST_CHOICE));
    EXPECT_FALSE(Enabled(KivMainPage::ID_DEVICE_CHOICE));
    page->StopPlayback();
}

// A stream that cannot open is reported by the player, once, and the Play
// button does not stay set over nothing.
TEST_F(PlaybackTest, AStreamThatCannotOpenLeavesPlayUnset) {
    page->Destroy();
    PumpFor(20);
    wxSetEnv("HOME", QuietHome());  // no device at all
    page = OpenMainPage();
    ASSERT_EQ(page->deviceChoice->GetCount(), 0u);
    ASSERT_EQ(Show(ramp), 0);
    for (bool spaceBar : {false, true}) {
        SCOPED_TRACE(spaceBar ? "space bar" : "Play");
        ModalCapture capture;
        if (spaceBar) {
            Command(wxEVT_MENU, KivMainPage::ID_TOGGLE_PLAY);
        } else {
            page->playButton->SetValue(true);  // as the click does
            Play();
        }
        EXPECT_EQ(page->player.stream, nullptr);
        EXPECT_FALSE(page->playButton->value);
        ASSERT_EQ(capture.Dialogs().size(), 1u);
        EXPECT_EQ(capture.Dialogs()[0].message, "Could not open audio stream !");
    }
}
