/*
 * Generates a 40 s, 44.1 kHz stereo recording in memory, writes it as 16-bit PCM WAV with
 * libsndfile, and sets the main page up as if a user had opened that file before running its
 * analysis. DemoApp calls ShowDemoRecording only after the write succeeds.
 */
#include "DemoRecording.h"

#include <sndfile.h>

#include <cmath>
#include <random>
#include <vector>

#include "KivApp.h"
#include "KivMainPage.h"

namespace {

const int kRate = 44100;
const int kSeconds = 40;

// A quiet intro, a verse, a loud chorus leaning right, a fading outro:
// chords of a few partials over a little noise, so every curve has shape.
std::vector<float> Recording() {
    const int frames = kRate * kSeconds;
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    // The fixed seed makes the noise, and so each generated file, the same on every run of the
    // same build.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    const double chords[4][3] = {
        {220.0, 277.2, 329.6}, {196.0, 246.9, 293.7}, {174.6, 220.0, 261.6}, {196.0, 246.9, 311.1}};
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Chords change every 2.5 s and cycle every 10 s: t = 12 s gives 4 % 4, which is index 0.
        const double* chord = chords[static_cast<int>(t / 2.5) % 4];
        // The level ramps from 0.08 to 0.32 over the first 6 s, holds 0.3 until 20 s and 0.55
        // until 32 s, then falls linearly to 0 at 40 s.
        double level = t < 6 ? 0.08 + 0.04 * t : t < 20 ? 0.3 : t < 32 ? 0.55 : 0.55 * (40 - t) / 8;
        level *= 0.8 + 0.2 * std::sin(2 * M_PI * 2 * t);  // the beat
        const double tone =
            (std::sin(2 * M_PI * chord[0] * t) + 0.6 * std::sin(2 * M_PI * chord[1] * t) +
             0.4 * std::sin(2 * M_PI * chord[2] * t)) /
            2.0;
        const double pan = t >= 20 && t < 32 ? 0.3 : 0.05 * std::sin(2 * M_PI * t / 9);
        samples[2 * i] = static_cast<float>(level * tone * (1 - pan) + noise(random));
        samples[2 * i + 1] = static_cast<float>(level * tone * (1 + pan) + noise(random));
    }
    return samples;
}

}  // namespace

bool WriteDemoRecording(const wxString& path) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.fn_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    const std::vector<float> samples = Recording();
    // This is a frame count, not a sample count, since each frame holds both channels.
    sf_writef_float(file, samples.data(), kRate * kSeconds);
    sf_close(file);
    return true;
}

void ShowDemoRecording(KivMainPage* page, const wxString& path) {
    page->blockMs = 50;
    page->rmsMs = 600;
    page->averagingSec = 3;
    for (int which = 0; which < 3; ++which) {
        page->SelectChoiceByValue(which);
    }
    page->UpdatePlotTitles();
    wxGetApp().lastFile = path;
    page->fileText->SetValue(path);
    page->audioPath = path;
    page->projectName = "Unnamed.kiv";
    page->AnalyseAndDisplay(path);
}
