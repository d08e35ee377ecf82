// Host interfaces, device lists, channel counts, format queries and the
// input stream, on the ALSA test devices.
#include <gtest/gtest.h>
#include <portaudio.h>
#include <wx/choice.h>

#include <cstring>

#include "GuiTest.h"
#include "ModalCapture.h"
#include "PlayerFixture.h"

namespace {

// Fixture that adds a list control to the target window and records the dialogs the player shows.
// The list is a child of the target, so wxWidgets deletes it when the base destructor destroys the
// target.
class PlayerDevices : public PlayerFixture {
  protected:
    PlayerDevices() : choice(new wxChoice(target, wxID_ANY)) {}

    // Finds the entry whose label matches exactly, including case, and returns the integer stored
    // as its client data. The Fill methods store a PortAudio index there. Returns -1 when no entry
    // has that label.
    static int ClientIndex(const wxChoice* list, const char* name) {
        const int entry = list->FindString(name, true);
        return entry == wxNOT_FOUND
                   ? -1
                   : static_cast<int>(reinterpret_cast<intptr_t>(list->GetClientData(entry)));
    }
    // A failed ASSERT here returns only from this helper. The calling test goes on, so later
    // checks in that test also fail.
    void UseInput(const char* name) {
        ASSERT_EQ(player->Initialize(), 0);
        player->inputDevice = AlsaTestDevices::FindDevice(name);
        ASSERT_GE(player->inputDevice, 0);
    }

    wxChoice* choice;
    // Gathers each dialog raised during the test. Tests read its message, caption and style back
    // through Dialogs().
    ModalCapture dialogs;
};

// Before Initialize, the Fill methods leave the list as it was, so the pre-existing "kept" entry
// is still the only one. The channel count reads 0, and opening input fails without any dialog.
TEST_F(PlayerDevices, ListsStayUntouchedUntilInitialised) {
    choice->Append("kept");
    player->FillHostApiChoice(choice);
    player->FillDeviceChoice(0, choice);
    player->FillInputDeviceChoice(0, choice);
    ASSERT_EQ(choice->GetCount(), 1u);
    EXPECT_EQ(choice->GetString(0), "kept");
    EXPECT_EQ(player->GetMaxOutputChannels(), 0);
    EXPECT_FALSE(player->OpenInputStream());
    EXPECT_TRUE(dialogs.Dialogs().empty());
}

// The host list has one entry per PortAudio host API, and the first entry is selected. Each
// entry's client data is its host index, checked here for ALSA.
TEST_F(PlayerDevices, HostInterfacesCarryTheirIndex) {
    ASSERT_EQ(player->Initialize(), 0);
    player->FillHostApiChoice(choice);
    // A negative index means this host API is not available, so the test stops here.
    const int alsa = Pa_HostApiTypeIdToHostApiIndex(paALSA);
    ASSERT_GE(alsa, 0);
    EXPECT_EQ(ClientIndex(choice, "ALSA"), alsa);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(static_cast<int>(choice->GetCount()), Pa_GetHostApiCount());
}

// The output list holds each of the four test devices with its device index as client data. An
// out-of-range host index gives an empty list.
TEST_F(PlayerDevices, AlsaListsEveryDeviceWithOutputs) {
    ASSERT_EQ(player->Initialize(), 0);
    const int alsa = Pa_HostApiTypeIdToHostApiIndex(paALSA);
    player->FillDeviceChoice(alsa, choice);
    for (const char* name : {AlsaTestDevices::kPlay, AlsaTestDevices::kDuplex,
                             AlsaTestDevices::kCapture, AlsaTestDevices::kPaced}) {
        EXPECT_EQ(ClientIndex(choice, name), AlsaTestDevices::FindDevice(name)) << name;
    }
    EXPECT_EQ(choice->GetSelection(), 0);

    // Filling the same list again replaces its entries: kPlay was present a moment ago and is now
    // gone. Only devices with inputs remain, such as kDuplex.
    player->FillInputDeviceChoice(alsa, choice);
    EXPECT_EQ(ClientIndex(choice, AlsaTestDevices::kDuplex),
              AlsaTestDevices::FindDevice(AlsaTestDevices::kDuplex));
    EXPECT_EQ(ClientIndex(choice, AlsaTestDevices::kPlay), -1);
    EXPECT_EQ(ClientIndex(choice, AlsaTestDevices::kCapture), -1);

    // An index past the last host clears the list and leaves nothing selected. It does not keep
    // the previous host's devices.
    player->FillDeviceChoice(Pa_GetHostApiCount() + 5, choice);
    EXPECT_EQ(choice->GetCount(), 0u);
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
}

// ListsOutputDevice is static and decides from the host type and device info alone. In these
// cases, ASIO lists even input-only devices, and MME hides a device that has any input even when
// it also has outputs. Each other host here lists a device exactly when it has outputs.
TEST(PlayerDeviceFilter, DependsOnTheHostType) {
    struct Case {
        PaHostApiTypeId host;
        const char* name;
        int inputs;
        int outputs;
        bool listed;
    };
    const Case cases[] = {
        {paASIO, "Line In", 2, 0, true},
        {paASIO, "Speakers", 0, 2, true},
        {paCoreAudio, "Built-in INPUT", 2, 0, false},
        {paCoreAudio, "Built-in Output", 0, 2, true},
        {paCoreAudio, "Duplex", 2, 2, true},
        {paMME, "Speakers", 0, 2, true},
        {paMME, "Headset", 1, 2, false},
        {paWASAPI, "Speakers", 0, 2, true},
        {paWASAPI, "Microphone", 2, 0, false},
        {paALSA, "default", 32, 32, true},
        {paALSA, "hw:0,0", 2, 2, true},
        {paALSA, "capture only", 2, 0, false},
        {paJACK, "system", 2, 2, true},
        {paOSS, "/dev/dsp", 16, 0, false},
    };
    for (const Case& c : cases) {
        // Value-initialised, so every field not set below is zero. name points at the case's
        // literal, which outlives the call.
        PaDeviceInfo info{};
        info.name = c.name;
        info.maxInputChannels = c.inputs;
        info.maxOutputChannels = c.outputs;
        EXPECT_EQ(Player::ListsOutputDevice(c.host, info), c.listed) << c.host << " " << c.name;
    }
}

// The counts follow Pa_GetDeviceInfo for whichever devices the player holds. An index equal to
// Pa_GetDeviceCount(), one past the last device, reads as 0.
TEST_F(PlayerDevices, ChannelCountsOfTheChosenDevices) {
    ASSERT_EQ(player->Initialize(), 0);
    // Right after Initialize, before any device is chosen, both counts are 0.
    EXPECT_EQ(player->GetMaxInputChannels(), 0);
    EXPECT_EQ(player->GetMaxOutputChannels(), 0);
    player->inputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kDuplex);
    player->outputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kPlay);
    const PaDeviceInfo* duplex = Pa_GetDeviceInfo(player->inputDevice);
    const PaDeviceInfo* play = Pa_GetDeviceInfo(player->outputDevice);
    EXPECT_GT(duplex->maxInputChannels, 0);
    EXPECT_EQ(player->GetMaxInputChannels(), duplex->maxInputChannels);
    EXPECT_EQ(player->GetMaxOutputChannels(), play->maxOutputChannels);
    player->outputDevice = Pa_GetDeviceCount();
    EXPECT_EQ(player->GetMaxOutputChannels(), 0);
}

// IsFormatSupported(rate, inputs, outputs) holds only when exactly one side is nonzero. (0, 2)
// checks the output device and (2, 0) the input device. A play-only device as input, or output
// device -1, fails.
TEST_F(PlayerDevices, FormatQueryAsksOneSideOnly) {
    ASSERT_EQ(player->Initialize(), 0);
    player->inputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kDuplex);
    player->outputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kPlay);
    EXPECT_TRUE(player->IsFormatSupported(44100.0, 0, 2));
    EXPECT_TRUE(player->IsFormatSupported(48000.0, 2, 0));
    EXPECT_FALSE(player->IsFormatSupported(44100.0, 2, 2));
    EXPECT_FALSE(player->IsFormatSupported(44100.0, 0, 0));
    player->inputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kPlay);
    EXPECT_FALSE(player->IsFormatSupported(44100.0, 2, 0));
    player->outputDevice = -1;
    EXPECT_FALSE(player->IsFormatSupported(44100.0, 0, 2));
}

// Both buffer modes are tried in turn. Each must capture 8192 frames within 5 s, and Stop must
// clear stream. Capturing posts no events to the target.
TEST_F(PlayerDevices, InputStreamConsumesWhatItCaptures) {
    UseInput(AlsaTestDevices::kDuplex);
    for (bool small : {false, true}) {
        SCOPED_TRACE(small);
        player->smallBuffers = small;
        ASSERT_TRUE(player->OpenInputStream());
        ASSERT_NE(player->stream, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return player->framesCaptured >= 8192; }, 5000));
        EXPECT_TRUE(player->Stop());
        EXPECT_EQ(player->stream, nullptr);
    }
    EXPECT_TRUE(target->seen.empty());
    EXPECT_TRUE(dialogs.Dialogs().empty());
}

// Opening input while a looping playback runs replaces it. framesLeft stays frozen once input is
// open, so the playback callback has stopped.
TEST_F(PlayerDevices, InputStreamReplacesPlaybackAndReportsFailure) {
    player->outputDevice = -1;
    UseInput(AlsaTestDevices::kDuplex);
    player->outputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kPlay);
    // 1 << 30 frames with loop set keeps playback running for the whole test.
    player->end = 1 << 30;
    player->loop = true;
    ASSERT_EQ(player->Play(WritePatternWav(dir, 2, 1000)), 0);
    PaStream* playback = player->stream;
    ASSERT_NE(playback, nullptr);
    ASSERT_TRUE(player->OpenInputStream());
    const int64_t left = player->framesLeft;
    EXPECT_TRUE(PumpUntil([&] { return player->framesCaptured > 0; }, 5000));
    // The extra 50 ms would expose any playback callback still running.
    PumpFor(50);
    EXPECT_EQ(player->framesLeft, left);
    player->Stop();

    // kPlay has no inputs, so opening fails. This shows exactly one error dialog and leaves no
    // stream.
    player->inputDevice = AlsaTestDevices::FindDevice(AlsaTestDevices::kPlay);
    EXPECT_FALSE(player->OpenInputStream());
    EXPECT_EQ(player->stream, nullptr);
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Dialogs()[0].message, "Could not open audio stream !");
    EXPECT_EQ(dialogs.Dialogs()[0].caption, "Error");
}

}  // namespace

namespace {

// With the broken test devices, Initialize fails and shows one error dialog. After that, the
// player fills nothing and cannot open input.
TEST(PlayerInitialisation, FailureIsReportedAndTheListsStayEmpty) {
    AlsaTestDevices devices(AlsaTestDevices::kBroken);
    ModalCapture dialogs;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* choice = new wxChoice(frame, wxID_ANY);
    {
        Player player;
        player.target = frame;
        EXPECT_EQ(player.Initialize(), -1);
        EXPECT_FALSE(player.initialised);
        player.FillHostApiChoice(choice);
        EXPECT_EQ(choice->GetCount(), 0u);
        EXPECT_FALSE(player.OpenInputStream());
    }
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Dialogs()[0].message, "Audio initialisation failed !");
    EXPECT_EQ(dialogs.Dialogs()[0].caption, "Error");
    EXPECT_TRUE(dialogs.Dialogs()[0].style & wxICON_ERROR);
    frame->Destroy();
}

}  // namespace
