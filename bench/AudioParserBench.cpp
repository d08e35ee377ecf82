// The analysis of ten minutes of stereo 48 kHz 24-bit audio, beside bare
// decoding (the floor) and a loudness reference library on the same file.
#include <benchmark/benchmark.h>
#include <ebur128.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AnalysisFeedback.h"
#include "AudioParser.h"

namespace {

const int kRate = 48000;
const int kSeconds = 600;
const int kChunk = 480;  // 10 ms

// Pink-ish noise with a moving tone, written once for the whole run.
class BenchFile {
  public:
    BenchFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvant-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder = pattern;
        path = folder + "/ten-minutes.wav";
        SF_INFO info = {};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        std::mt19937 generator(1);
        std::normal_distribution<double> white(0.0, 0.1);
        double pink[2] = {};
        std::vector<float> second(2 * kRate);
        for (int s = 0; s < kSeconds; ++s) {
            for (int i = 0; i < kRate; ++i) {
                const double t = s + static_cast<double>(i) / kRate;
                const double tone = 0.2 * std::sin(2.0 * M_PI * (200.0 + 5.0 * s) * t);
                for (int c = 0; c < 2; ++c) {
                    pink[c] = 0.97 * pink[c] + white(generator);
                    second[2 * i + c] = static_cast<float>(0.15 * pink[c] + tone * (c + 1) / 2);
                }
            }
            sf_writef_float(file, second.data(), kRate);
        }
        sf_close(file);
    }
    ~BenchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
    std::string path;
};

const std::string& FilePath() {
    static BenchFile file;
    return file.path;
}

void ReportRealtime(benchmark::State& state) {
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(kSeconds) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Decode(benchmark::State& state) {
    const std::string& path = FilePath();
    std::vector<float> buffer(2 * kChunk);
    for (auto _ : state) {
        SF_INFO info = {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        while (sf_readf_float(file, buffer.data(), kChunk) > 0) {
            benchmark::DoNotOptimize(buffer.data());
        }
        sf_close(file);
    }
    ReportRealtime(state);
}

void BM_Ebur128Momentary(benchmark::State& state) {
    const std::string& path = FilePath();
    std::vector<float> buffer(2 * kChunk);
    for (auto _ : state) {
        SF_INFO info = {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ebur128_state* meter = ebur128_init(2, kRate, EBUR128_MODE_M);
        sf_count_t read;
        int chunks = 0;
        while ((read = sf_readf_float(file, buffer.data(), kChunk)) > 0) {
            ebur128_add_frames_float(meter, buffer.data(), read);
            if (++chunks % 40 == 0) {  // one value per 400 ms
                double loudness;
                ebur128_loudness_momentary(meter, &loudness);
                benchmark::DoNotOptimize(loudness);
            }
        }
        ebur128_destroy(&meter);
        sf_close(file);
    }
    ReportRealtime(state);
}

void BM_Analyse(benchmark::State& state) {
    const wxString path = wxString::FromUTF8(FilePath());
    const int blockMs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        AudioParser parser;
        AnalysisFeedback silent;
        if (parser.AnalyseFile(path, silent, blockMs, 400) != 0) {
            state.SkipWithError("analysis failed");
            break;
        }
        benchmark::DoNotOptimize(parser.channelData[0].loudDb);
    }
    ReportRealtime(state);
}

}  // namespace

BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Ebur128Momentary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Analyse)
    ->Arg(10)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
