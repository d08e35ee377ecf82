// The main window with the results of a one-hour 48 kHz stereo file at 10 ms
// blocks (360,000 blocks): building its display (grid, axis labels, curves,
// drawn panes) after the analysis, "Zoom fit", the three synchronised zooms,
// and a zoom and a scroll step of pane 1. Each is timed from the command to
// the drawn window. Goals: display at most 50 ms and at most 20 MB of heap
// beyond the result arrays (counter heap_MB); "Zoom fit" and the synchronised
// zooms at most 50 ms; a zoom or scroll step at most 20 ms.
// Run under an X server: tools/xvfb-test.sh build/bench/bench/display_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/scrolbar.h>
#include <wx/utils.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "KivApp.h"
#include "KivMainPage.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "zrbButton.h"

// After the toolkit: Xlib defines names that its headers use.
#include <X11/Xlib.h>

KivApp& wxGetApp() {
    return *static_cast<KivApp*>(wxApp::GetInstance());
}

namespace {

const int kBlocks = 360000;
const int kRate = 48000;
const int kBlockMs = 10;
const int kRmsMs = 400;
const int kAveragingSec = 3;
const double kZoomedIn = 50.0;

class BenchApp : public KivApp {
  public:
    bool OnInit() override {
        PrepareSettings();
        return true;
    }
};

// Counts paints, so that a benchmark shows that its windows were drawn.
class PaintCounter : public wxEventFilter {
  public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) {
            ++paints;
        }
        return Event_Skip;
    }
    long paints = 0;
};

std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void UpdateTree(wxWindow* window) {
    window->Update();
    for (wxWindow* child : window->GetChildren()) {
        UpdateTree(child);
    }
}

// A round trip waits until the X server has drawn everything asked of it.
void WaitForServer() {
    XSync(static_cast<Display*>(wxGetDisplay()), False);
}

// One toolkit, one main window and one analysis for the whole run.
class Bench {
  public:
    static Bench& Get() {
        static Bench bench;
        return bench;
    }

    KivMainPage* page = nullptr;
    PaintCounter counter;

    // Handles what the command left queued and paints what it invalidated.
    void DrawNow() {
        wxTheApp->ProcessPendingEvents();
        wxEventLoopBase* active = wxEventLoopBase::GetActive();
        while (active->Pending()) {
            active->Dispatch();
        }
        wxTheApp->ProcessPendingEvents();
        UpdateTree(page);
        WaitForServer();
    }

    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    }

    void ZoomButton(MyPlotFrame* pane, int id) {
        wxCommandEvent event(wxEVT_SKIN_BUTTON_CLICKED, id);
        event.SetEventObject(pane->FindWindow(id));
        pane->GetEventHandler()->ProcessEvent(event);
    }

    void ScrollBar(MyPlotFrame* pane, int position) {
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, PlotFrame::kHScrollId, position, wxHORIZONTAL);
        event.SetEventObject(pane->hScroll);
        pane->GetEventHandler()->ProcessEvent(event);
    }

    // Pane zoomed horizontally and scrolled to the middle of its data.
    static void ZoomToMiddle(MyPlotFrame* pane, double zoom) {
        pane->Zoom(2, 1, 1.0, false);
        if (zoom > 1) {
            pane->Zoom(0, 2, zoom, false);
            int middle = pane->view->GetVirtualSize().x / 2 - pane->view->GetClientSize().x / 2;
            pane->ScrollTo(middle, 0, false);
            pane->UpdateScrollbars();
        }
        pane->Refresh();
    }

    void ClearDisplay() {
        page->PrepareDisplayRun();
        for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
            pane->ClearXTicks();
        }
        DrawNow();
    }

    void ShowDisplay() {
        page->ShowResults();
        DrawNow();
    }

  private:
    Bench() {
        // A failed toolkit check must end the run, not wait on a dialog.
        wxSetAssertHandler(ReportAssert);
        MakeHome();
        wxApp::SetInstance(new BenchApp);
        static char name[] = "display_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxEntryStart(argc, argv);
        wxTheApp->CallOnInit();
        loop = std::make_unique<wxGUIEventLoop>();
        wxEventLoopBase::SetActive(loop.get());
        page = new KivMainPage(nullptr, KivMainPage::ID_DIALOG, "Korvant", wxDefaultPosition,
                               wxSize(400, 300), KivMainPage::kStyle);
        page->SetSize(0, 0, 1200, 900);
        page->Show();
        for (int i = 0; i < 20; ++i) {
            DrawNow();
            wxMilliSleep(5);
        }
        page->blockMs = kBlockMs;
        page->rmsMs = kRmsMs;
        page->averagingSec = kAveragingSec;
        FillResults(page->mainParser);
        wxEvtHandler::AddFilter(&counter);
    }

    ~Bench() {
        wxEvtHandler::RemoveFilter(&counter);
        wxEventLoopBase::SetActive(nullptr);
    }

    static void ReportAssert(const wxString& file, int line, const wxString& func,
                             const wxString& cond, const wxString& msg) {
        fprintf(stderr, "%s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                static_cast<const char*>(func.utf8_str()),
                static_cast<const char*>(cond.utf8_str()),
                static_cast<const char*>(msg.utf8_str()));
        abort();
    }

    static void MakeHome() {
        wxString home = wxFileName::CreateTempFileName("displaybench");
        wxRemoveFile(home);
        wxMkdir(home);
        wxSetEnv("HOME", home);
        wxSetEnv("XDG_DATA_HOME", home + "/.local/share");
        wxSetEnv("XDG_CONFIG_HOME", home + "/.config");
    }

    // What the analysis of a one-hour stereo file leaves in the engine.
    static void FillResults(AudioParser& parser) {
        parser.fileInfo.samplerate = kRate;
        parser.fileInfo.channels = 2;
        parser.fileInfo.frames = static_cast<sf_count_t>(kBlocks) * kRate * kBlockMs / 1000;
        parser.fileInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
        parser.AllocateArrays(kBlocks);
        parser.blockCount = kBlocks;
        parser.loudnessCount = kBlocks / (kRmsMs / kBlockMs);
        unsigned seed = 1;
        auto noise = [&seed]() {
            seed = seed * 1103515245 + 12345;
            return static_cast<float>((seed >> 16) % 3000) / 100.0f;
        };
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < kBlocks; ++i) {
                float level = -30.0f + 15.0f * std::sin(i / 5000.0f + c);
                parser.channelData[c].peakDb[i] = level + 6.0f - noise() / 3;
                parser.channelData[c].rmsDb[i] = level - noise() / 3;
            }
            parser.maxPeak[c] = 0.5;
            parser.maxPeakFrame[c] = 1234567 + c;
            parser.maxRms[c] = 0.25;
            parser.maxRmsBlock[c] = 200000 + c;
        }
        for (int i = 0; i < parser.loudnessCount; ++i) {
            parser.channelData[0].loudDb[i] = -23.0f + 10.0f * std::sin(i / 300.0f) - noise() / 5;
        }
        // A silent stretch, as loudness windows have them.
        for (int i = 4000; i < 4010; ++i) {
            parser.channelData[0].loudDb[i] = -std::numeric_limits<float>::infinity();
        }
        for (int i = 0; i < kBlocks; ++i) {
            parser.stereoWeight[i] = 0.2f * std::sin(i / 7000.0f) - noise() / 300;
            parser.correlation[i] = 0.8f - noise() / 100;
        }
        parser.stereoWeightMean = 0.05f;
        parser.correlationMean = 0.7f;
        parser.analysed = true;
    }

    std::unique_ptr<wxGUIEventLoop> loop;
};

using Clock = std::chrono::steady_clock;

template <typename Setup, typename Measured>
void Timed(benchmark::State& state, Setup setup, Measured measured) {
    Bench& bench = Bench::Get();
    long paints = 0;
    for (auto _ : state) {
        setup();
        long before = bench.counter.paints;
        auto start = Clock::now();
        measured();
        auto end = Clock::now();
        paints += bench.counter.paints - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

void DisplayBuild(benchmark::State& state) {
    Bench& bench = Bench::Get();
    double heap = 0;
    double model = 0;
    std::size_t before = 0;
    Timed(
        state,
        [&] {
            bench.ClearDisplay();
            before = HeapInUse();
        },
        [&] {
            auto start = Clock::now();
            bench.page->ShowResults();
            model += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            bench.DrawNow();
            heap = static_cast<double>(HeapInUse()) - static_cast<double>(before);
        });
    state.counters["heap_MB"] = heap / 1e6;
    // The part before the drawing: grid, axis entries and curves.
    state.counters["model_ms"] = benchmark::Counter(model, benchmark::Counter::kAvgIterations);
}

void ShownAndZoomed(Bench& bench) {
    if (bench.page->plot1->curves.IsEmpty()) {
        bench.ClearDisplay();
        bench.ShowDisplay();
    }
    for (MyPlotFrame* pane : {bench.page->plot1, bench.page->plot2, bench.page->plot3}) {
        Bench::ZoomToMiddle(pane, kZoomedIn);
    }
    bench.DrawNow();
}

void ZoomFit(benchmark::State& state) {
    Bench& bench = Bench::Get();
    Timed(
        state, [&] { ShownAndZoomed(bench); },
        [&] {
            bench.Command(KivMainPage::ID_ZOOM_FIT);
            bench.DrawNow();
        });
}

void SyncZoom(benchmark::State& state) {
    Bench& bench = Bench::Get();
    MyPlotFrame* panes[] = {bench.page->plot1, bench.page->plot2, bench.page->plot3};
    const int ids[] = {KivMainPage::ID_SYNC_TO1, KivMainPage::ID_SYNC_TO2,
                       KivMainPage::ID_SYNC_TO3};
    const int source = static_cast<int>(state.range(0)) - 1;
    Timed(
        state,
        [&] {
            ShownAndZoomed(bench);
            bench.Command(KivMainPage::ID_ZOOM_FIT);
            Bench::ZoomToMiddle(panes[source], kZoomedIn);
            bench.DrawNow();
        },
        [&] {
            bench.Command(ids[source]);
            bench.DrawNow();
        });
}

// Alternately in and out, around the pane's zoom factor of the argument.
void ZoomStep(benchmark::State& state) {
    Bench& bench = Bench::Get();
    MyPlotFrame* pane = bench.page->plot1;
    ShownAndZoomed(bench);
    Bench::ZoomToMiddle(pane, static_cast<double>(state.range(0)));
    bench.DrawNow();
    bool in = true;
    Timed(
        state, [] {},
        [&] {
            bench.ZoomButton(pane, in ? PlotFrame::kZoomInXId : PlotFrame::kZoomOutXId);
            bench.DrawNow();
            in = !in;
        });
}

// Alternately a page right and back, with the scroll bar's thumb.
void ScrollStep(benchmark::State& state) {
    Bench& bench = Bench::Get();
    MyPlotFrame* pane = bench.page->plot1;
    ShownAndZoomed(bench);
    Bench::ZoomToMiddle(pane, static_cast<double>(state.range(0)));
    bench.DrawNow();
    const int middle = pane->view->scrollX;
    const int page = pane->view->GetClientSize().x;
    bool right = true;
    Timed(
        state, [] {},
        [&] {
            bench.ScrollBar(pane, right ? middle + page : middle);
            bench.DrawNow();
            right = !right;
        });
}

}  // namespace

BENCHMARK(DisplayBuild)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomFit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SyncZoom)->DenseRange(1, 3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomStep)->Arg(1)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStep)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
