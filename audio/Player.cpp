/*
 * Plays a frame range of an audio file through PortAudio, runs a capture stream that only counts
 * frames, and fills wxChoice controls with host APIs and devices. Initialize must succeed first:
 * until it has, the fill, device and stream methods do nothing or fail. Prepare opens the file and
 * resets the range. Play then opens an output stream whose callback, Render, reads and scales
 * frames on the audio thread and posts position and finished events carrying the playback number
 * taken in Prepare. Stop and AbortStream advance that counter, so events still queued from an
 * earlier stream carry an older number.
 */
#include "Player.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>

#include "MessageBox.h"
#include "PlayerEventRelay.h"
#include "wxAudioPortEvent.h"

namespace {

bool ListsInputDevice(PaHostApiTypeId, const PaDeviceInfo& device) {
    return device.maxInputChannels > 0;
}

void SelectFirst(wxChoice* choice) {
    if (choice->GetCount() > 0) {
        choice->SetSelection(0);
    }
}

}  // namespace

Player::Player() : m_relay(std::make_unique<PlayerEventRelay>(*this)) {}

Player::~Player() {
    Close();
    if (initialised) {
        Pa_Terminate();
    }
}

// Returns 0 at once when already initialised; on failure initialised stays false, so a later call
// tries again.
int Player::Initialize() {
    if (initialised) {
        return 0;
    }
    if (Pa_Initialize() != paNoError) {
        ShowError(_("Audio initialisation failed !"));
        return -1;
    }
    initialised = true;
    return 0;
}

void Player::FillHostApiChoice(wxChoice* choice) const {
    if (!initialised || !choice) {
        return;
    }
    choice->Clear();
    for (PaHostApiIndex i = 0; i < Pa_GetHostApiCount(); ++i) {
        const PaHostApiInfo* info = Pa_GetHostApiInfo(i);
        // Each entry's client data is the host API index itself; because entries are skipped, an
        // entry's position need not equal its index.
        if (info && info->type != paInDevelopment) {
            choice->Append(wxString(info->name), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        }
    }
    SelectFirst(choice);
}

void Player::FillDeviceChoice(int hostApi, wxChoice* choice) const {
    FillChoice(hostApi, choice, &Player::ListsOutputDevice);
}

void Player::FillInputDeviceChoice(int hostApi, wxChoice* choice) const {
    FillChoice(hostApi, choice, &ListsInputDevice);
}

// Lists the devices of one host API that `listed` accepts, with each device index as client data.
// A host index for which PortAudio gives no information leaves the choice empty.
void Player::FillChoice(int hostApi, wxChoice* choice,
                        bool (*listed)(PaHostApiTypeId, const PaDeviceInfo&)) const {
    if (!initialised || !choice) {
        return;
    }
    choice->Clear();
    const PaHostApiInfo* host = Pa_GetHostApiInfo(hostApi);
    if (host) {
        for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
            const PaDeviceInfo* device = Pa_GetDeviceInfo(i);
            if (device && device->hostApi == hostApi && listed(host->type, *device)) {
                choice->Append(wxString(device->name),
                               reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            }
        }
    }
    SelectFirst(choice);
}

// Output devices per host type: every ASIO device, Core Audio devices whose name lacks "input" in
// any letter case, and MME or WASAPI devices with no input channels.
bool Player::ListsOutputDevice(PaHostApiTypeId hostType, const PaDeviceInfo& device) {
    switch (hostType) {
        case paASIO:
            return true;
        case paCoreAudio:
            return !wxString(device.name).Lower().Contains("input");
        case paMME:
        case paWASAPI:
            return device.maxInputChannels == 0;
        default:
            // ALSA and the rest report input channels on most output devices.
            return device.maxOutputChannels > 0;
    }
}

// When the new file cannot be opened, returns 1 and keeps the current file and stream. Only after
// a successful open is the running stream aborted, before the old file is closed, since its
// callback reads the file. The buffer holds one callback buffer, at least one frame: 2 channels at
// 512 frames give 1024 floats.
int Player::Prepare(const wxString& path) {
    const wxCharBuffer narrow = path.fn_str();
    SF_INFO info{};
    SNDFILE* opened = narrow.data() ? sf_open(narrow.data(), SFM_READ, &info) : nullptr;
    if (!opened) {
        return 1;
    }
    AbortStream();
    if (file) {
        sf_close(file);
    }
    file = opened;
    fileInfo = info;
    m_rewind = false;
    RestartRange();
    buffer = std::make_unique<float[]>(static_cast<size_t>(fileInfo.channels) *
                                       static_cast<size_t>(std::max(framesPerBuffer, 1)));
    smallBuffers = false;
    bufferFrames = std::max(framesPerBuffer, 1);
    m_streamPlayback = ++m_playback;
    return 0;
}

// Returns 1 without a message when Prepare fails, and -1 with a message when the stream cannot be
// opened or started.
int Player::Play(const wxString& path) {
    if (Prepare(path) != 0) {
        return 1;
    }
    const PaDeviceInfo* device = DeviceInfo(outputDevice);
    outputParameters.device = outputDevice;
    outputParameters.channelCount = fileInfo.channels;
    outputParameters.sampleFormat = sampleFormat;
    outputParameters.suggestedLatency = device ? device->defaultLowOutputLatency : 0.0;
    outputParameters.hostApiSpecificStreamInfo = nullptr;
    if (!device ||
        Pa_OpenStream(&stream, nullptr, &outputParameters, fileInfo.samplerate, bufferFrames,
                      paClipOff, &Player::StreamCallback, this) != paNoError) {
        stream = nullptr;
        ShowError(_("Could not open audio stream !"));
        return -1;
    }
    if (Pa_StartStream(stream) != paNoError) {
        Stop();
        ShowError(_("Could not start audio stream !"));
        return -1;
    }
    return 0;
}

// Stops the stream through Pa_StopStream rather than aborting it, and leaves the file open. A
// pending rewind is dropped so it cannot reach a later stream. Always returns true.
bool Player::Stop() {
    if (stream) {
        Pa_StopStream(stream);
        Pa_CloseStream(stream);
        stream = nullptr;
    }
    ++m_playback;
    m_rewind = false;
    return true;
}

void Player::Close() {
    Stop();
    if (file) {
        sf_close(file);
        file = nullptr;
    }
    buffer.reset();
}

void Player::BackToStart() {
    // The callback seeks, so the file is never used by two threads.
    m_rewind = true;
}

void Player::AbortStream() {
    if (stream) {
        Pa_AbortStream(stream);
        Pa_CloseStream(stream);
        stream = nullptr;
    }
    ++m_playback;
}

// Seeks to `start` and counts the frames up to `end`: start 1000 and end 5800 give 4800. With no
// file or a failed seek, m_readable is false and the callback plays silence.
void Player::RestartRange() {
    const int64_t first = start;
    m_readable = file && sf_seek(file, first, SEEK_SET) >= 0;
    const int64_t length = end - first;
    rangeLength = length;
    framesLeft = length;
}

int Player::StreamCallback(const void*, void* output, unsigned long frames,
                           const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    return static_cast<Player*>(userData)->Render(static_cast<float*>(output), frames);
}

int Player::Render(float* output, unsigned long frames) {
    if (!output) {
        return paAbort;
    }
    // exchange clears the flag as it reads it, so each request restarts the range once.
    if (m_rewind.exchange(false)) {
        RestartRange();
    }
    // With 512 frames wanted: 1000 left reads 512 and leaves 488; 300 left reads 300, zero-fills
    // the other 212 frames of every channel and ends the range; exactly 512 left also ends it,
    // with nothing filled.
    const int64_t wanted = static_cast<int64_t>(frames);
    const int64_t left = framesLeft;
    // A range that ends exactly at this buffer's end is complete with it.
    const bool last = left <= wanted;
    const int64_t read = ReadFrames(output, last ? std::max<int64_t>(left, 0) : wanted, gain);
    const size_t channels = static_cast<size_t>(fileInfo.channels);
    std::fill(output + static_cast<size_t>(read) * channels,
              output + static_cast<size_t>(wanted) * channels, 0.0f);
    framesLeft = last ? 0 : left - wanted;
    Post(wxEVT_AUDIOPORT_POSITION);
    if (!last) {
        return paContinue;
    }
    if (loop) {
        RestartRange();
        return paContinue;
    }
    Post(wxEVT_AUDIOPORT_FINISHED);
    return paComplete;
}

// Reads through the file buffer in pieces of at most bufferFrames, scales each sample by `factor`,
// and returns the frames written. With 1200 frames and a 512-frame buffer it asks for 512, 512 and
// 176. A read yielding nothing or fewer frames than asked ends the loop.
int64_t Player::ReadFrames(float* output, int64_t frames, float factor) {
    if (!m_readable || !buffer || bufferFrames <= 0) {
        return 0;
    }
    const size_t channels = static_cast<size_t>(fileInfo.channels);
    int64_t done = 0;
    while (done < frames) {
        const sf_count_t asked = std::min<int64_t>(frames - done, bufferFrames);
        const sf_count_t got = sf_readf_float(file, buffer.get(), asked);
        if (got <= 0) {
            break;
        }
        float* out = output + static_cast<size_t>(done) * channels;
        const size_t samples = static_cast<size_t>(got) * channels;
        for (size_t i = 0; i < samples; ++i) {
            out[i] = buffer[i] * factor;
        }
        done += got;
        if (got < asked) {
            break;
        }
    }
    return done;
}

void Player::Post(wxEventType type) {
    // The event is queued on the relay rather than handled here, because Render calls this on the
    // stream's thread.
    wxAudioPortEvent event(type, m_streamPlayback);
    m_relay->AddPendingEvent(event);
}

// Null before initialisation and for any index outside the device list, paNoDevice included.
const PaDeviceInfo* Player::DeviceInfo(int device) const {
    if (!initialised || device < 0 || device >= Pa_GetDeviceCount()) {
        return nullptr;
    }
    return Pa_GetDeviceInfo(device);
}

int Player::GetMaxInputChannels() const {
    const PaDeviceInfo* info = DeviceInfo(inputDevice);
    return info ? info->maxInputChannels : 0;
}

int Player::GetMaxOutputChannels() const {
    const PaDeviceInfo* info = DeviceInfo(outputDevice);
    return info ? info->maxOutputChannels : 0;
}

// Checks one direction only: exactly one count must be positive, otherwise false. For example, 2
// input and 0 output channels test inputDevice with 2 channels.
bool Player::IsFormatSupported(double rate, int inputCount, int outputCount) const {
    const bool inputOnly = inputCount > 0 && outputCount == 0;
    const bool outputOnly = outputCount > 0 && inputCount == 0;
    const int device = inputOnly ? inputDevice : outputDevice;
    const PaDeviceInfo* info = DeviceInfo(device);
    if (!info || !(inputOnly || outputOnly)) {
        return false;
    }
    PaStreamParameters side{};
    side.device = device;
    side.channelCount = inputOnly ? inputCount : outputCount;
    side.sampleFormat = sampleFormat;
    side.suggestedLatency =
        inputOnly ? info->defaultLowInputLatency : info->defaultLowOutputLatency;
    return Pa_IsFormatSupported(inputOnly ? &side : nullptr, outputOnly ? &side : nullptr, rate) ==
           paFormatIsSupported;
}

bool Player::OpenInputStream() {
    if (!initialised) {
        return false;
    }
    // Any running stream, playback included, is aborted, which also advances the playback number.
    AbortStream();
    const PaDeviceInfo* device = DeviceInfo(inputDevice);
    inputParameters.device = inputDevice;
    inputParameters.channelCount = inputChannels;
    inputParameters.sampleFormat = sampleFormat;
    inputParameters.suggestedLatency = device ? device->defaultLowInputLatency : 0.0;
    inputParameters.hostApiSpecificStreamInfo = nullptr;
    framesCaptured = 0;
    const int32_t frames = smallBuffers ? framesPerBufferSmall : framesPerBuffer;
    if (!device || Pa_OpenStream(&stream, &inputParameters, nullptr, sampleRate, frames, paClipOff,
                                 &Player::InputCallback, this) != paNoError) {
        stream = nullptr;
        ShowError(_("Could not open audio stream !"));
        return false;
    }
    if (Pa_StartStream(stream) != paNoError) {
        Stop();
        ShowError(_("Could not start audio stream !"));
        return false;
    }
    return true;
}

int Player::InputCallback(const void* input, void*, unsigned long frames,
                          const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* userData) {
    // Only the frame count is kept; a callback without an input buffer adds nothing.
    if (input) {
        static_cast<Player*>(userData)->framesCaptured += static_cast<int64_t>(frames);
    }
    return paContinue;
}

void Player::ShowError(const wxString& message) const {
    ShowMessageBox(message, _("Error"), wxOK | wxICON_ERROR, target);
}
