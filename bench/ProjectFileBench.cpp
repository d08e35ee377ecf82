// Saving and loading the project of a 60-minute stereo 48 kHz file at 10 ms
// blocks (360,000 blocks), on disk in a temporary folder. The engine's
// arrays are filled with level-like values whose float mantissas are
// random, so the file compresses about as a real analysis does.
#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "AudioParser.h"
#include "ProjectFile.h"

namespace {

const int kRate = 48000;
const int kBlocks = 360000;
// 480 frames per 10 ms block; 360,000 blocks then make 172,800,000 frames, one hour at 48 kHz.
const int kBlockFrames = kRate / 100;
// One loudness value per 40 blocks gives 9,000 of them.
const int kWindowBlocks = 40;

// Fills the parser as an analysis of the hour would, without reading audio; the generator's fixed
// seed gives every run the same values.
void Fill(AudioParser& parser) {
    parser.fileInfo = {};
    parser.fileInfo.frames = static_cast<sf_count_t>(kBlocks) * kBlockFrames;
    parser.fileInfo.samplerate = kRate;
    parser.fileInfo.channels = 2;
    parser.fileInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    parser.fileInfo.sections = 1;
    parser.fileInfo.seekable = 1;
    parser.AllocateArrays(kBlocks);
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> level(-40.0f, -3.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < kBlocks; ++i) {
        for (int c = 0; c < 2; ++c) {
            parser.channelData[c].peakDb[i] = level(generator);
            // RMS is derived from the peak, 9 dB below it.
            parser.channelData[c].rmsDb[i] = parser.channelData[c].peakDb[i] - 9.0f;
        }
        parser.stereoWeight[i] = 0.1f * unit(generator);
        parser.correlation[i] = unit(generator);
    }
    parser.loudnessCount = kBlocks / kWindowBlocks;
    for (int i = 0; i < parser.loudnessCount; ++i) {
        // Both channels share each loudness value.
        parser.channelData[0].loudDb[i] = parser.channelData[1].loudDb[i] = level(generator);
    }
    for (int c = 0; c < 2; ++c) {
        parser.maxPeak[c] = 0.7;
        parser.maxPeakFrame[c] = 1234567;
        parser.maxRms[c] = 0.3;
        parser.maxRmsBlock[c] = 4567;
    }
    parser.stereoWeightMean = 0.01f;
    parser.correlationMean = 0.5f;
    parser.analysed = true;
}

ProjectFile::Values BenchValues() {
    ProjectFile::Values values;
    values.audioPath = "/music/sixty minutes.wav";
    values.blockMs = 10;
    values.rmsMs = 400;
    values.averagingSec = 3;
    return values;
}

class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvant-project-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place; if it fails, folder stays empty and File yields the
        // bare name, relative to the working folder.
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    wxString File(const char* name) const {
        return wxString::FromUTF8((std::filesystem::path(folder) / name).string());
    }

  private:
    std::string folder;
};

struct Fixture {
    Fixture() {
        Fill(parser);
        wxString reason;
        saved = ProjectFile::Save(path, BenchValues(), parser, reason);
    }

    // Members are built in declaration order: the toolkit first, then the folder that path is made
    // from, then the parser, all before the constructor body fills and saves.
    wxInitializer toolkit;
    BenchFolder folder;
    AudioParser parser;
    wxString path = folder.File("sixty-minutes.kiv");
    bool saved = false;
};

// Built on first use and shared by both benchmarks, so filling and the first save are not timed.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_ProjectSave(benchmark::State& state) {
    Fixture& f = TheFixture();
    // Saves go to a separate file, so the one BM_ProjectLoad reads is never rewritten while
    // timing.
    const wxString path = f.path + ".save";
    for (auto _ : state) {
        wxString reason;
        if (!ProjectFile::Save(path, BenchValues(), f.parser, reason)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    // Size of the last saved file in millions of bytes.
    state.counters["file_MB"] = wxFileName::GetSize(path).ToDouble() / 1e6;
}

void BM_ProjectLoad(benchmark::State& state) {
    Fixture& f = TheFixture();
    if (!f.saved) {
        state.SkipWithError("no project to load");
        return;
    }
    for (auto _ : state) {
        ProjectFile project;
        if (project.Load(f.path) != ProjectFile::kLoaded) {
            state.SkipWithError("load failed");
            break;
        }
        // Keeps the loaded arrays observable so the load cannot be optimised away.
        benchmark::DoNotOptimize(project.parser.correlation);
    }
}

}  // namespace

// Wall-clock time is measured, so time spent waiting on the disk counts; each benchmark runs for
// at least two seconds.
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
