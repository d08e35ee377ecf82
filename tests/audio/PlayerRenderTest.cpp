// The stream callback called directly with a buffer: what it writes, how it
// counts, what it posts.
#include <gtest/gtest.h>
#include <portaudio.h>

#include "GuiTest.h"
#include "PlayerFixture.h"

namespace {

// Calls the static stream callback directly on a 4096-frame buffer with no stream open. Events it
// posts reach the target only when Deliver runs the event loop.
class PlayerRender : public PlayerFixture {
  protected:
    // Prepares the range of a pattern file as Play does.
    void Prepare(int channels, int64_t fileFrames, int64_t first, int64_t last) {
        // Set before Prepare, which reads them. The tests expect rangeLength to be end - start.
        player->start = first;
        player->end = last;
        ASSERT_EQ(player->Prepare(WritePatternWav(dir, channels, fileFrames)), 0);
        channelCount = channels;
    }
    // One callback of N = 4096 frames; its output lands in `out`.
    int Callback() {
        // -9 is neither zero nor a pattern value, so any sample the callback leaves unwritten
        // shows up in the checks.
        out.assign(4096 * static_cast<size_t>(channelCount), -9.0f);
        // Passes no input, no time info, zero flags, and the player as user data.
        return Player::StreamCallback(nullptr, out.data(), 4096, nullptr, 0, player.get());
    }
    void Deliver() { PumpFor(30); }

    int channelCount = 2;
    std::vector<float> out;
};

// A 10000-frame range drains as 10000 - 4096 = 5904, then 1808. The third buffer writes those 1808
// frames, pads 2288 with zeros and returns paComplete. Three position events and then one finished
// event follow.
TEST_F(PlayerRender, RangePlaysInFullBuffersThenTheRestAndFinishes) {
    Prepare(2, 20000, 100, 10100);
    EXPECT_EQ(player->rangeLength, 10000);
    EXPECT_EQ(player->framesLeft, 10000);

    EXPECT_EQ(Callback(), paContinue);
    EXPECT_EQ(player->framesLeft, 5904);
    ExpectRange(out, 0, 2, 100, 4096, 1.0f);
    EXPECT_EQ(Callback(), paContinue);
    EXPECT_EQ(player->framesLeft, 1808);
    ExpectRange(out, 0, 2, 4196, 4096, 1.0f);
    EXPECT_EQ(Callback(), paComplete);
    EXPECT_EQ(player->framesLeft, 0);
    ExpectRange(out, 0, 2, 8292, 1808, 1.0f);
    ExpectSilence(out, 1808 * 2, 2288 * 2);
    // start + rangeLength - framesLeft is the play position, and here it equals end.
    EXPECT_EQ(player->start + player->rangeLength - player->framesLeft, 10100);

    Deliver();
    ASSERT_EQ(target->seen.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target->seen[i].type, wxEVT_AUDIOPORT_POSITION);
    }
    EXPECT_EQ(target->seen[3].type, wxEVT_AUDIOPORT_FINISHED);
}

// With loop set, the buffer holding the range's last 1808 frames returns paContinue and resets
// framesLeft to the full 10000. The next buffer starts again at frame 100, and no finished event
// is posted.
TEST_F(PlayerRender, LoopSeeksToStartAfterTheLastBuffer) {
    Prepare(2, 20000, 100, 10100);
    player->loop = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Callback(), paContinue);
    }
    EXPECT_EQ(player->framesLeft, 10000);
    EXPECT_EQ(Callback(), paContinue);
    ExpectRange(out, 0, 2, 100, 4096, 1.0f);
    EXPECT_EQ(player->framesLeft, 5904);
    Deliver();
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_POSITION), 4);
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_FINISHED), 0);
}

// The new start and end are ignored until the loop restarts. The first buffer plays the prepared
// 0..4000 and then picks up the new 2000-frame range. The second buffer plays 5000..7000.
TEST_F(PlayerRender, ChangedRangeTakesEffectAtTheLoop) {
    Prepare(1, 20000, 0, 4000);
    player->loop = true;
    player->start = 5000;
    player->end = 7000;
    EXPECT_EQ(Callback(), paContinue);
    ExpectRange(out, 0, 1, 0, 4000, 1.0f);
    EXPECT_EQ(player->rangeLength, 2000);
    EXPECT_EQ(Callback(), paContinue);
    ExpectRange(out, 0, 1, 5000, 2000, 1.0f);
}

// Ranges of whole buffers end with their last frame: no buffer of silence
// after it, and a loop starts again at once.
TEST_F(PlayerRender, WholeBufferRangesEndWithTheirLastFrame) {
    struct Case {
        int64_t length;
        bool loop;
    };
    for (const Case& c : {Case{4096, false}, Case{8192, false}, Case{8192, true}}) {
        SCOPED_TRACE(testing::Message() << c.length << (c.loop ? " loop" : ""));
        target->seen.clear();
        Prepare(1, 20000, 10, 10 + c.length);
        player->loop = c.loop;
        // A length of 4096 gives 1 buffer and 8192 gives 2. Only the looping case makes one more
        // call, which adds one position event.
        const int buffers = static_cast<int>(c.length / 4096);
        for (int i = 1; i < buffers; ++i) {
            EXPECT_EQ(Callback(), paContinue);
        }
        EXPECT_EQ(Callback(), c.loop ? paContinue : paComplete);
        ExpectRange(out, 0, 1, 10 + c.length - 4096, 4096, 1.0f);
        if (c.loop) {
            EXPECT_EQ(Callback(), paContinue);
            ExpectRange(out, 0, 1, 10, 4096, 1.0f);
        }
        Deliver();
        EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_POSITION), buffers + (c.loop ? 1 : 0));
        EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_FINISHED), c.loop ? 0 : 1);
    }
}

// The first buffer covers pattern frames 28000..32095, across the wrap at 32000. The exact compare
// requires each sample to equal pattern times gain. Gain 0 therefore gives zeros.
TEST_F(PlayerRender, GainScalesEverySampleWithoutClipping) {
    struct Case {
        int channels;
        float gain;
    };
    for (const Case& c :
         {Case{1, 0.5f}, Case{2, 0.5f}, Case{1, 2.0f}, Case{2, 2.0f}, Case{2, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, gain " << c.gain);
        Prepare(c.channels, 40000, 28000, 38000);
        player->gain = c.gain;
        Callback();
        ExpectRange(out, 0, c.channels, 28000, 4096, c.gain);
        if (c.gain > 1.0f) {
            // Frame 31000 of the pattern is at 0.95 of full scale.
            EXPECT_GT(out[3000 * static_cast<size_t>(c.channels)], 1.0f);
        }
    }
}

// Gain is read on each callback, so the second buffer uses 0.25.
TEST_F(PlayerRender, GainChangeTakesEffectWithTheNextBuffer) {
    Prepare(2, 20000, 0, 10000);
    Callback();
    player->gain = 0.25f;
    Callback();
    ExpectRange(out, 0, 2, 4096, 4096, 0.25f);
}

// With a 5000-frame file and the range 3000..13000, buffer one holds 2000 file frames and 2096
// zeros. Buffer two is all zeros, and buffer three counts the last 1808 range frames as zeros
// before completing.
TEST_F(PlayerRender, SilenceAfterTheFileUntilTheRangeIsUsedUp) {
    Prepare(2, 5000, 3000, 13000);
    EXPECT_EQ(Callback(), paContinue);
    ExpectRange(out, 0, 2, 3000, 2000, 1.0f);
    ExpectSilence(out, 2000 * 2, 2096 * 2);
    EXPECT_EQ(Callback(), paContinue);
    ExpectSilence(out, 0, 4096 * 2);
    EXPECT_EQ(Callback(), paComplete);
    ExpectSilence(out, 0, 4096 * 2);
    EXPECT_EQ(player->framesLeft, 0);
}

// The first range starts past the file's 5000 frames, so everything is silence. The looping
// 1000-frame range likewise stays silent when it restarts.
TEST_F(PlayerRender, RangeBeyondTheFilePlaysSilenceNotTheFileStart) {
    Prepare(2, 5000, 6000, 14000);
    EXPECT_EQ(Callback(), paContinue);
    ExpectSilence(out, 0, 4096 * 2);
    EXPECT_EQ(Callback(), paComplete);
    ExpectSilence(out, 0, 4096 * 2);
    // Looping does not fall back to the file's start either.
    Prepare(2, 5000, 6000, 7000);
    player->loop = true;
    Callback();
    Callback();
    ExpectSilence(out, 0, 4096 * 2);
}

// end equal to start and end below start both give an empty range. One callback completes it,
// writing only zeros.
TEST_F(PlayerRender, EmptyOrReversedRangeEndsWithOneSilentBuffer) {
    for (int64_t last : {500, 400}) {
        Prepare(2, 5000, 500, last);
        EXPECT_EQ(Callback(), paComplete);
        ExpectSilence(out, 0, 4096 * 2);
        EXPECT_EQ(player->framesLeft, 0);
    }
}

// BackToStart only asks for the restart. The next callback plays from frame 100 and resets
// framesLeft to 10000 - 4096.
TEST_F(PlayerRender, BackToStartRestartsAtTheNextBuffer) {
    Prepare(2, 20000, 100, 10100);
    Callback();
    Callback();
    player->BackToStart();
    EXPECT_EQ(player->framesLeft, 1808);  // the callback does the seek
    EXPECT_EQ(Callback(), paContinue);
    ExpectRange(out, 0, 2, 100, 4096, 1.0f);
    EXPECT_EQ(player->framesLeft, 5904);
    EXPECT_EQ(player->rangeLength, 10000);
}

// Events posted before Stop, or before a new Prepare, are dropped. Only the new preparation's
// callback delivers its position event.
TEST_F(PlayerRender, EventsOfAStoppedOrReplacedPlaybackAreNotDelivered) {
    Prepare(2, 5000, 0, 100);
    EXPECT_EQ(Callback(), paComplete);
    player->Stop();
    Deliver();
    EXPECT_TRUE(target->seen.empty());

    Prepare(2, 5000, 0, 100);
    EXPECT_EQ(Callback(), paComplete);
    Prepare(2, 5000, 0, 10000);
    Deliver();
    EXPECT_TRUE(target->seen.empty());
    Callback();
    Deliver();
    EXPECT_EQ(target->Count(wxEVT_AUDIOPORT_POSITION), 1);
}

// With no target the callback still completes, and nothing reaches the recorder.
TEST_F(PlayerRender, WithoutTargetEventsAreDropped) {
    player->target = nullptr;
    Prepare(1, 5000, 0, 100);
    EXPECT_EQ(Callback(), paComplete);
    Deliver();
    EXPECT_TRUE(target->seen.empty());
}

// Events still queued when the player is destroyed never reach the target.
TEST_F(PlayerRender, PendingEventsDieWithThePlayer) {
    Prepare(1, 5000, 0, 100);
    Callback();
    player.reset();
    Deliver();
    EXPECT_TRUE(target->seen.empty());
}

}  // namespace
