// Full repaints of a plot pane's 1000 by 200 drawing area holding 4 curves of
// 360,000 points (a one-hour file at 10 ms blocks), unzoomed and at zoom 50
// scrolled to the middle: through the window's paint path and into a memory
// surface as a printout draws. Goal: at most 20 ms per repaint.
// Run under an X server: tools/xvfb-test.sh build/release/bench/plot_bench
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "PlotFrame.h"
#include "PlotView.h"

namespace {

const int kPoints = 360000;
const int kCurves = 4;

void Pump() {
    for (int i = 0; i < 20; ++i) {
        while (wxEventLoopBase::GetActive()->Pending()) {
            wxEventLoopBase::GetActive()->Dispatch();
        }
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(5);
    }
}

// One toolkit, one event loop and one pane for the whole run.
class Bench {
  public:
    static Bench& Get() {
        static Bench bench;
        return bench;
    }

    PlotFrame* pane = nullptr;

    void SetView(double zoom) {
        pane->Zoom(2, 1, 1.0, false);
        if (zoom > 1) {
            pane->Zoom(0, 2, zoom, false);
            int middle = pane->view->GetVirtualSize().x / 2 - pane->view->GetClientSize().x / 2;
            pane->ScrollTo(middle, 0, false);
        }
        pane->Refresh();
        pane->Update();
        Pump();
    }

  private:
    Bench() {
        wxApp::SetInstance(new wxApp);
        static char name[] = "plot_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxEntryStart(argc, argv);
        loop = std::make_unique<wxGUIEventLoop>();
        wxEventLoopBase::SetActive(loop.get());
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 400));
        wxPanel* holder = new wxPanel(frame);
        pane = new PlotFrame(holder, 10005, wxPoint(0, 0), wxSize(1054, 252));
        // The program's settings for its panes.
        pane->smooth = true;
        pane->pointMarks = false;
        pane->xAutoStep = false;
        pane->minXLabelDistance = 30;
        pane->SetAxisRangeInt(0, 0, kPoints, false);
        for (int k = 0; 5 * k < kPoints; ++k) {
            pane->AddTickInt(0, 5 * k);
            pane->AddTickLabelInt(
                0, 10 * k, wxString::Format("%d:%02d.%03d", k / 600, k / 10 % 60, k % 10 * 100));
        }
        for (int i = 0; i <= 96; ++i) {
            pane->AddTickFloat(1, -i);
            pane->AddTickLabelFloat(1, -i, wxString::Format("%2.1f", -i * 1.0));
        }
        const wxColour colours[kCurves] = {*wxRED, *wxBLUE, wxColour(0, 192, 0), *wxYELLOW};
        unsigned seed = 1;
        for (int c = 0; c < kCurves; ++c) {
            values[c].resize(kPoints);
            for (int i = 0; i < kPoints; ++i) {
                seed = seed * 1103515245 + 12345;
                float noise = static_cast<float>((seed >> 16) % 3000) / 100.0f;
                values[c][i] = -40.0f + 20.0f * std::sin(i / 5000.0f + c) - noise;
            }
            // Silent stretches, as loudness windows have them.
            for (int i = 100000; i < 100500; ++i) {
                values[c][i] = -std::numeric_limits<float>::infinity();
            }
            pane->AddCurve(kPoints, values[c].data(), wxString::Format("Curve %d", c + 1),
                           colours[c]);
        }
        frame->Show();
        Pump();
    }

    std::unique_ptr<wxGUIEventLoop> loop;
    wxFrame* frame = nullptr;
    std::vector<float> values[kCurves];
};

// Reading one pixel back waits until the X server has drawn everything.
void WaitForServer(wxWindow* window) {
    static wxBitmap pixel(1, 1);
    wxMemoryDC memory(pixel);
    wxClientDC client(window);
    memory.Blit(0, 0, 1, 1, &client, 0, 0);
}

void WindowRepaint(benchmark::State& state) {
    Bench& bench = Bench::Get();
    bench.SetView(static_cast<double>(state.range(0)));
    PlotView* view = bench.pane->view;
    for (auto _ : state) {
        view->Refresh();
        view->Update();
        WaitForServer(view);
    }
    state.counters["view_width"] = view->GetClientSize().x;
}

void PaneRepaint(benchmark::State& state) {
    Bench& bench = Bench::Get();
    bench.SetView(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        bench.pane->Refresh();
        bench.pane->Update();
        WaitForServer(bench.pane->view);
    }
}

void MemoryRepaint(benchmark::State& state) {
    Bench& bench = Bench::Get();
    bench.SetView(static_cast<double>(state.range(0)));
    PlotView* view = bench.pane->view;
    wxBitmap bitmap(view->GetClientSize());
    for (auto _ : state) {
        wxMemoryDC dc(bitmap);
        view->DrawPlot(dc);
    }
}

}  // namespace

BENCHMARK(WindowRepaint)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(PaneRepaint)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryRepaint)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
