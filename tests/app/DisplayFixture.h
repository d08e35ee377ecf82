#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.h"
#include "KivMainPage.h"

class Curve;
class MyPlotFrame;

// The real main window with generated audio files, analysed the way the
// window analyses them: 100 ms blocks, 600 ms loudness windows and 3 s
// averaging unless a test chooses others.
class DisplayTest : public testing::Test {
  protected:
    static constexpr int kRate = 44100;
    static constexpr int kFrames = 441000;  // 100 blocks of 100 ms

    void SetUp() override;
    void TearDown() override;

    // Analyses the file as the analysis timer does; returns its result.
    int Show(const std::string& path);
    // Whether the control or tool is enabled after an update-UI pass.
    bool Enabled(int id);
    // Sends a command to the window as its control or tool does.
    void Command(wxEventType type, int id, int value = 0);
    // Clicks Loop into the state.
    void SetLoop(bool on);
    // Chooses an output device of the first host interface, as the user does.
    void UseDevice(const char* name);

    // Alternating +a and -a: peak and RMS are both a.
    static std::vector<float> Square(int frames, float amplitude);
    // One channel at 0.25 with block 42 at 0.5 and a single 0.9 at frame
    // 300000 (06.802), 10 s.
    std::string LevelsFile();
    // Left at 0.5, right at 0.25, 2 s: weight -0.5, correlation 1.
    std::string StereoFile(int frames = 2 * kRate);

    KivMainPage* page = nullptr;
    AudioFixture files;
};

std::vector<Curve*> Curves(MyPlotFrame* pane);
std::vector<wxString> Names(MyPlotFrame* pane);
