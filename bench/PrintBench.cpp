// The printed report of a one-hour stereo file at 10 ms blocks (360,000
// blocks: pane 1 with four curves, pane 3 with two of that length) drawn into
// a 300-dpi landscape A4 page, against the same page with every point of its
// curves drawn (about two minutes a page, so it runs once). Goal: under 1 s
// per page. Run under an X server, the two interleaved:
//   tools/xvfb-test.sh build/bench/bench/print_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "KivApp.h"
#include "KivMainPage.h"
#include "MyPlotFrame.h"
#include "PlotPrintout.h"

KivApp& wxGetApp() {
    return *static_cast<KivApp*>(wxApp::GetInstance());
}

namespace {

// Ten frames per 10 ms block keep the hour's file small.
const int kRate = 1000;
const int kFrames = 3600 * kRate;
const int kPageW = 3508;
const int kPageH = 2480;
const int kPpi = 300;

class BenchApp : public KivApp {
  public:
    bool OnInit() override { return true; }
};

// A tone on the left, another on the right, levels that change with time,
// silence now and then.
bool WriteHour(const wxString& path) {
    std::vector<float> samples(2 * static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double level = 0.3 + 0.25 * std::sin(t / 300.0);
        const bool silent = static_cast<int>(t) % 600 < 5;
        samples[2 * i] = silent ? 0.0f : static_cast<float>(level * std::sin(2 * M_PI * 110 * t));
        samples[2 * i + 1] =
            silent ? 0.0f : static_cast<float>(0.8 * level * std::sin(2 * M_PI * 170 * t + t));
    }
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.fn_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    sf_writef_float(file, samples.data(), kFrames);
    sf_close(file);
    return true;
}

// One toolkit and one analysed main window for the whole run.
class Report {
  public:
    static Report& Get() {
        static Report report;
        return report;
    }

    // A fresh white page with the printout set up on it.
    void Begin(wxMemoryDC& dc, PlotPrintout& printout) {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPageSizePixels(kPageW, kPageH);
        printout.SetPPIPrinter(kPpi, kPpi);
    }

    KivMainPage* page = nullptr;
    wxBitmap bitmap{kPageW, kPageH, 24};

  private:
    Report() {
        wxApp::SetInstance(new BenchApp);
        static char name[] = "print_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxEntryStart(argc, argv);
        loop = std::make_unique<wxGUIEventLoop>();
        wxEventLoopBase::SetActive(loop.get());
        wxInitAllImageHandlers();
        page = new KivMainPage(nullptr, KivMainPage::ID_DIALOG, "Korvant", wxDefaultPosition,
                               wxSize(400, 300), KivMainPage::kStyle);
        page->blockMs = 10;
        page->rmsMs = 600;
        page->averagingSec = 3;
        const wxString path = wxFileName::CreateTempFileName("kivhour") + ".wav";
        if (WriteHour(path)) {
            page->AnalyseAndDisplay(path);
        }
        wxRemoveFile(path);
    }

    std::unique_ptr<wxGUIEventLoop> loop;
};

void ReportPage(benchmark::State& state) {
    Report& report = Report::Get();
    for (auto _ : state) {
        wxMemoryDC dc;
        PlotPrintout printout(report.page, "Korvant project");
        report.Begin(dc, printout);
        printout.OnPrintPage(1);
        printout.SetDC(nullptr);
    }
    state.counters["blocks"] = report.page->mainParser.blockCount;
}

// The same page, its curves drawn through every point instead.
void EveryPointPage(benchmark::State& state) {
    Report& report = Report::Get();
    MyPlotFrame* panes[] = {report.page->plot1, report.page->plot2, report.page->plot3};
    for (auto _ : state) {
        wxMemoryDC dc;
        PlotPrintout printout(report.page, "Korvant project");
        report.Begin(dc, printout);
        for (MyPlotFrame* pane : panes) {
            for (Curve* curve : pane->curves) {
                curve->visible = false;
            }
        }
        printout.OnPrintPage(1);
        for (int k = 0; k < 3; ++k) {
            const AxisData& y = panes[k]->yModel;
            for (Curve* curve : panes[k]->curves) {
                curve->visible = true;
                std::vector<wxPoint> points;
                for (int i = 0; i < curve->count; ++i) {
                    bool okX, okY;
                    const float v =
                        std::min(std::max(curve->values[i], float(y.minF)), float(y.maxF));
                    const int px = printout.ValueToXByPane(k, i * curve->Step(), okX);
                    const int py = printout.ValueToYByPane(k, v, okY);
                    if (okX && okY) {
                        points.emplace_back(px, py);
                    }
                }
                if (points.size() >= 2) {
                    wxPen pen(curve->colour, 1, wxPENSTYLE_SOLID);
                    pen.SetJoin(wxJOIN_BEVEL);
                    pen.SetCap(wxCAP_BUTT);
                    dc.SetPen(pen);
                    dc.DrawLines(static_cast<int>(points.size()), points.data());
                }
            }
        }
        printout.SetDC(nullptr);
    }
}

}  // namespace

BENCHMARK(ReportPage)->Unit(benchmark::kMillisecond);
BENCHMARK(EveryPointPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
