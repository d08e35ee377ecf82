// Writes the demo of the README: a 20-second stereo signal that moves
// through every measurement (levels, loudness, stereo weight, correlation)
// and its project, whose audio path is relative to the folder given, so that
// playback works when the program runs there.
//   korvant_demo <repository root>
#include <sndfile.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "AnalysisFeedback.h"
#include "ProjectFile.h"

namespace {

const int kRate = 44100;
const int kSeconds = 20;
const double kPi = 3.14159265358979323846;

// Chord, pan sweep, decorrelated noise rising towards full scale, a passage
// in opposite phase, and a silent last second.
std::vector<float> Signal() {
    // The samples are interleaved, left then right: 2 × 44100 × 20 = 1,764,000 floats.
    std::vector<float> samples(2 * kRate * kSeconds);
    // A fixed seed makes the noise part repeat from run to run on the same build.
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 1.0);
    for (int i = 0; i < kRate * kSeconds; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double chord = 0.3 * std::sin(2 * kPi * 220 * t) + 0.2 * std::sin(2 * kPi * 330 * t) +
                             0.1 * std::sin(2 * kPi * 440 * t);
        double left = 0.0, right = 0.0;
        if (t < 5) {
            // First 5 s: equal channels, with the chord fading in from silence. The chord's peak
            // is at most 0.3 + 0.2 + 0.1 = 0.6.
            left = right = chord * t / 5;
        } else if (t < 10) {
            // The pan runs from 0 to π/2, so t = 5 is all left and t = 10 all right. At t = 7.5
            // each channel gets 0.707 × 1.4 ≈ 0.99 of the chord.
            const double pan = (t - 5) / 5 * kPi / 2;
            left = chord * std::cos(pan) * 1.4;
            right = chord * std::sin(pan) * 1.4;
        } else if (t < 15) {
            // The level climbs from 0.05 at t = 10 to 0.80 at t = 15. Each channel is half shared
            // noise and half its own, so the two are only partly correlated.
            const double level = 0.05 + 0.15 * (t - 10);
            const double shared = noise(random);
            left = level * (0.5 * shared + 0.5 * noise(random)) * 0.45;
            right = level * (0.5 * shared + 0.5 * noise(random)) * 0.45;
        } else if (t < 19) {
            // Left fades from the chord to silence over 4 s, and right is its negation, in
            // opposite phase. From 19 s on both stay 0.
            left = chord * (19 - t) / 4;
            right = -left;
        }
        // Clipping to ±0.98 keeps noise peaks just below full scale in the 16-bit file.
        samples[2 * i] = static_cast<float>(std::max(-0.98, std::min(0.98, left)));
        samples[2 * i + 1] = static_cast<float>(std::max(-0.98, std::min(0.98, right)));
    }
    return samples;
}

// Writes 16-bit PCM stereo. The result is false if opening, writing every frame or closing fails,
// and the file is closed even after a short write.
bool WriteWav(const wxString& path, const std::vector<float>& samples) {
    SF_INFO info = {};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.utf8_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    // Two interleaved floats make one frame.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / 2);
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    // Sets up the toolkit for this console run and shuts it down when main returns.
    wxInitializer init;
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvant_demo <repository root>\n");
        // Exit code 2 means wrong usage, and 1 means the demo could not be written or reloaded.
        return 2;
    }
    const wxString root = wxString::FromUTF8(argv[1]);
    // The project stores this relative path, so playback finds the audio when the program runs in
    // the repository root.
    const wxString audio = "examples/demo.wav";
    const wxString audioFile = wxFileName(root + "/" + audio).GetFullPath();
    const wxString projectFile = wxFileName(root + "/examples/demo.kiv").GetFullPath();
    // Creates the examples folder and any missing parents.
    wxFileName::Mkdir(root + "/examples", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ProjectFile project;
    project.values = {audio, 100, 400, 3};
    AnalysisFeedback silent;
    wxString reason;
    // The steps run in order and stop at the first failure: the analysis reads the written file,
    // and the project is saved only if the analysis returned 0. Only Save is given reason, so
    // after an earlier failure it stays empty.
    if (!WriteWav(audioFile, Signal()) ||
        project.parser.AnalyseFile(audioFile, silent, project.values.blockMs,
                                   project.values.rmsMs) != 0 ||
        !ProjectFile::Save(projectFile, project.values, project.parser, reason)) {
        std::fprintf(stderr, "korvant_demo: cannot write the demo %s\n", reason.utf8_str().data());
        return 1;
    }
    // Loads the saved file into a fresh project; the run counts as a success only if that load
    // works.
    ProjectFile check;
    return check.Load(projectFile) == ProjectFile::kLoaded ? 0 : 1;
}
