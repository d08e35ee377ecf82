/*
 * Builds a temporary HOME holding an .asoundrc that defines four ALSA devices, a raw capture file
 * and a named pipe, then restores HOME and removes the folder on destruction. The constructor
 * starts a reader thread on the pipe. Drain copies what each writer sends into m_paced under
 * m_lock, sleeping so the writer is held to m_pace bytes per second, and Paced() copies it out
 * under the same lock. The destructor sets m_stopping, keeps opening the pipe for writing until
 * the reader reports it has left, and only then joins it.
 */
#include "AlsaTestDevices.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <portaudio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <chrono>
#include <cstring>

namespace {

// A tail shorter than one float is dropped: with 4-byte floats, 10 bytes give 2 samples.
std::vector<float> ToSamples(const std::vector<char>& bytes) {
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace

AlsaTestDevices::AlsaTestDevices(Config config) {
    // Remembered so the destructor can restore HOME, or unset it when there was none.
    m_hadHome = wxGetEnv("HOME", &m_previousHome);
    // The unique temporary file name only reserves a name; the file is removed and a folder of
    // that name made in its place.
    m_dir = wxFileName::CreateTempFileName("korvant-alsa");
    wxRemoveFile(m_dir);
    wxMkdir(m_dir);
    m_capturePath = m_dir + "/captured.raw";
    m_pipePath = m_dir + "/paced.raw";
    m_pipeFile = m_pipePath.fn_str().data();
    // The FIFO exists before the reader starts, whose open on it then blocks until a writer comes.
    mkfifo(m_pipeFile.c_str(), 0600);
    wxFFile rc(m_dir + "/.asoundrc", "w");
    rc.Write(
        wxString::Format("pcm.%s { type asym playback.pcm { type null } }\n"
                         "pcm.%s { type null }\n"
                         "pcm.%s { type asym playback.pcm { type file slave.pcm { type null } "
                         "file \"%s\" format \"raw\" } }\n"
                         "pcm.%s { type asym playback.pcm { type file slave.pcm { type null } "
                         "file \"%s\" format \"raw\" } }\n",
                         kPlay, kDuplex, kCapture, m_capturePath, kPaced, m_pipePath));
    // An unterminated block after the working definitions makes the whole file fail to parse.
    if (config == kBroken) {
        rc.Write("pcm.unfinished { type asym\n");
    }
    rc.Close();
    // HOME is switched only after the file is complete and closed.
    wxSetEnv("HOME", m_dir);
    // Started last, once m_pipeFile and every other field the reader uses is set.
    m_reader = std::thread(&AlsaTestDevices::DrainPipe, this);
}

AlsaTestDevices::~AlsaTestDevices() {
    m_stopping = true;
    // A reader waiting for the next writer is released by one that writes
    // nothing. A reader that has not reached its open yet cannot be, and a
    // writer's open fails while there is none: try until the reader is gone.
    while (!m_readerDone) {
        // With O_NONBLOCK a write open fails at once while no reader has the pipe open, instead of
        // blocking; the loop sleeps and tries again.
        int fd = open(m_pipeFile.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_reader.join();
    // ALSA keeps the parsed configuration for the life of the process.
    snd_config_update_free_global();
    if (m_hadHome) {
        wxSetEnv("HOME", m_previousHome);
    } else {
        wxUnsetEnv("HOME");
    }
    wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
}

int AlsaTestDevices::FindDevice(const char* name) {
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info && std::strcmp(info->name, name) == 0) {
            return i;
        }
    }
    return -1;
}

std::vector<float> AlsaTestDevices::Captured() const {
    std::vector<char> bytes;
    wxFFile file(m_capturePath, "rb");
    if (file.IsOpened()) {
        // The second resize trims to what Read returned, so a short read leaves no trailing zero
        // bytes; a missing file gives no samples.
        bytes.resize(static_cast<std::size_t>(file.Length()));
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    }
    return ToSamples(bytes);
}

std::vector<float> AlsaTestDevices::Paced() const {
    // A copy is taken under the lock because the reader thread appends at the same time.
    std::lock_guard<std::mutex> guard(m_lock);
    return ToSamples(m_paced);
}

void AlsaTestDevices::DrainPipe() {
    Drain();
    // Set only once Drain has returned, which is what the destructor's loop waits for.
    m_readerDone = true;
}

void AlsaTestDevices::Drain() {
    const std::size_t chunk = 4096;
    char bytes[chunk];
    while (!m_stopping) {
        // Blocks until a stream opens the device.
        int fd = open(m_pipeFile.c_str(), O_RDONLY);
        if (fd < 0) {
            return;
        }
        ssize_t got;
        // read returns 0 when the writer closes; the outer loop then reopens for the next stream
        // unless stopping.
        while ((got = read(fd, bytes, chunk)) > 0) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_paced.insert(m_paced.end(), bytes, bytes + got);
            }
            // The sleep matches the time the bytes last at the pace: 4096 bytes at the default
            // 352800 per second give 4096 * 1000000 / 352800 = 11609 microseconds.
            std::this_thread::sleep_for(std::chrono::microseconds(
                static_cast<long long>(got) * 1000000 / static_cast<long long>(m_pace)));
        }
        // Closed so that the next open waits for a new writer.
        close(fd);
    }
}
