// The analysis of ten minutes of stereo 48 kHz 24-bit audio, beside bare
// decoding (the floor) and a loudness reference library on the same file.
//
// The cases run interleaved, one pass each per round (A B C A B C ...), so
// a change of machine load hits every case alike; the summary gives the
// median of each case and the ratios of the analysis to its peers.
// --rounds=N sets the number of rounds (default 7). For the goals on fewer
// cores run it under taskset, for example `taskset -c 0,1`.
#include <benchmark/benchmark.h>
#include <ebur128.h>
#include <sched.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "AnalysisFeedback.h"
#include "AudioParser.h"

namespace {

const int kRate = 48000;
const int kSeconds = 600;
const int kBlockChunk = 480;    // 10 ms, as a block-by-block reader reads
const int kLargeChunk = 65536;  // frames per call of a reader of large chunks
const int kDefaultRounds = 7;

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

void Decode(benchmark::State& state, int chunk) {
    const std::string& path = FilePath();
    std::vector<float> buffer(2 * static_cast<size_t>(chunk));
    for (auto _ : state) {
        SF_INFO info = {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        while (sf_readf_float(file, buffer.data(), chunk) > 0) {
            benchmark::DoNotOptimize(buffer.data());
        }
        sf_close(file);
    }
    ReportRealtime(state);
}

void BM_Decode(benchmark::State& state) {
    Decode(state, kBlockChunk);
}

void BM_DecodeLarge(benchmark::State& state) {
    Decode(state, kLargeChunk);
}

void BM_Ebur128Momentary(benchmark::State& state) {
    const std::string& path = FilePath();
    std::vector<float> buffer(2 * kBlockChunk);
    for (auto _ : state) {
        SF_INFO info = {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ebur128_state* meter = ebur128_init(2, kRate, EBUR128_MODE_M);
        sf_count_t read;
        int chunks = 0;
        while ((read = sf_readf_float(file, buffer.data(), kBlockChunk)) > 0) {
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

void Analyse(benchmark::State& state, int blockMs) {
    const wxString path = wxString::FromUTF8(FilePath());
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

void BM_Analyse10(benchmark::State& state) {
    Analyse(state, 10);
}

void BM_Analyse400(benchmark::State& state) {
    Analyse(state, 400);
}

struct Case {
    const char* name;
    void (*run)(benchmark::State&);
};

const Case kCases[] = {{"BM_Decode", BM_Decode},
                       {"BM_DecodeLarge", BM_DecodeLarge},
                       {"BM_Ebur128Momentary", BM_Ebur128Momentary},
                       {"BM_Analyse/10", BM_Analyse10},
                       {"BM_Analyse/400", BM_Analyse400}};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The console table, then the medians of every case and the ratios of the
// analysis at 10 ms to its peers, both as ratio of the medians and as
// median of the ratios within each round.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
    }

    void PrintSummary(const std::string& loadBefore) {
        std::FILE* out = stdout;
        cpu_set_t cpus;
        const int cores = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : -1;
        std::fprintf(out, "\ncores %d, load average before %s, after %s\n", cores,
                     loadBefore.c_str(), LoadAverage().c_str());
        for (const Case& c : kCases) {
            const std::vector<double>& runs = times[c.name];
            if (!runs.empty()) {
                std::fprintf(out, "%-22s median %8.1f ms of %zu rounds (%.1f to %.1f)\n", c.name,
                             Median(runs), runs.size(), *std::min_element(runs.begin(), runs.end()),
                             *std::max_element(runs.begin(), runs.end()));
            }
        }
        for (const char* peer : {"BM_Ebur128Momentary", "BM_Decode", "BM_DecodeLarge"}) {
            PrintRatio("BM_Analyse/10", peer);
        }
    }

  private:
    void PrintRatio(const std::string& subject, const std::string& peer) {
        const std::vector<double>& a = times[subject];
        const std::vector<double>& b = times[peer];
        if (a.empty() || a.size() != b.size()) {
            return;
        }
        std::vector<double> perRound;
        for (size_t i = 0; i < a.size(); ++i) {
            perRound.push_back(a[i] / b[i]);
        }
        std::fprintf(stdout, "%s / %s: %.3f (ratio of medians), %.3f (median of round ratios)\n",
                     subject.c_str(), peer.c_str(), Median(a) / Median(b), Median(perRound));
    }

    std::map<std::string, std::vector<double>> times;
};

// Takes --rounds=N out of the arguments.
int TakeRounds(int& argc, char** argv) {
    int rounds = kDefaultRounds;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return rounds;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = TakeRounds(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FilePath();  // written before any clock runs
    for (int r = 0; r < rounds; ++r) {
        for (const Case& c : kCases) {
            benchmark::RegisterBenchmark(c.name, c.run)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    const std::string loadBefore = LoadAverage();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(loadBefore);
    benchmark::Shutdown();
    return 0;
}
