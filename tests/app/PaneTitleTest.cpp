// The panes' titles in the main window as the focus moves between them: on
// screen each header always shows the title in the weight of a full
// repaint, bold in the pane that has the focus. A header left in the old
// weight is found by the next partial repaint, which draws the other weight
// over part of the title.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>

#include "AppTestSupport.h"
#include "AudioFixture.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "XPointer.h"
#include "zrbButton.h"

namespace {

wxRect Header(MyPlotFrame* pane) {
    return wxRect(0, 0, pane->GetClientSize().x, pane->headerHeight);
}

bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3) == 0;
}

bool Focused(MyPlotFrame* pane) {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus == pane->view || focus == pane->hScroll || focus == pane->vScroll;
}

class PaneTitle : public testing::Test {
  protected:
    void SetUp() override {
        page = OpenMainPage();
        page->Raise();
        panes[0] = page->plot1;
        panes[1] = page->plot2;
        panes[2] = page->plot3;
        const std::string path =
            files.Write("tone.wav", AudioFixture::Sine(440, 44100, 441000, 0.5), 2, 44100);
        page->blockMs = 100;
        page->rmsMs = 600;
        page->averagingSec = 3;
        page->fileText->SetValue(path);
        ASSERT_EQ(page->AnalyseAndDisplay(path), 0);
        ASSERT_TRUE(PumpUntil([&] { return page->plot3->zoomInX->IsShownOnScreen(); }));
        // Each header fully repainted in both weights.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(XPointer::Click(panes[i]->view, {40, 30}));
            ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == panes[i]->view; }));
            bold[i] = CaptureWindow(panes[i]).GetSubImage(Header(panes[i]));
        }
        FocusFileText();
        for (int i = 0; i < 3; ++i) {
            regular[i] = CaptureWindow(panes[i]).GetSubImage(Header(panes[i]));
            ASSERT_FALSE(SameImage(regular[i], bold[i]));
        }
    }
    void TearDown() override {
        page->Destroy();
        PumpFor(20);
    }

    void FocusFileText() {
        page->fileText->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return page->fileText->HasFocus(); }));
    }

    // Whether every header shows on screen what a full repaint shows.
    bool HeadersCurrent() {
        return PumpUntil(
            [&] {
                for (int i = 0; i < 3; ++i) {
                    const wxImage shown = GrabScreen(panes[i]).GetSubImage(Header(panes[i]));
                    if (!SameImage(shown, Focused(panes[i]) ? bold[i] : regular[i])) {
                        return false;
                    }
                }
                return true;
            },
            1500);
    }

    // A window over the left part of a title and gone again: the header
    // repaints only that part.
    void Uncover(MyPlotFrame* pane) {
        const wxPoint at = pane->ClientToScreen(wxPoint(pane->GetClientSize().x - 60, 2));
        auto* cover = new wxFrame(page, wxID_ANY, "", at, wxSize(30, 12),
                                  wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT);
        cover->Show();
        ASSERT_TRUE(PumpUntil([&] { return cover->IsShownOnScreen(); }));
        PumpFor(100);
        cover->Destroy();
        PumpFor(100);
    }

    AudioFixture files;
    KivMainPage* page = nullptr;
    MyPlotFrame* panes[3] = {};
    wxImage bold[3];
    wxImage regular[3];
};

struct FocusRoute {
    const char* name;
    int pane;
    std::function<void(MyPlotFrame*)> move;
};

}  // namespace

TEST_F(PaneTitle, FollowsTheFocusHoweverItMoves) {
    const FocusRoute routes[] = {
        {"click into the drawing area", 0,
         [](MyPlotFrame* p) {
             ASSERT_TRUE(XPointer::Click(p->view, {60, 40}));
         }},
        {"focus given to the drawing area", 1, [](MyPlotFrame* p) { p->view->SetFocus(); }},
        {"click on the title", 2,
         [](MyPlotFrame* p) {
             ASSERT_TRUE(XPointer::Click(p, {p->GetClientSize().x - 20, 8}));
         }},
        {"focus given to the drawing area", 0, [](MyPlotFrame* p) { p->view->SetFocus(); }},
        {"focus to the file name", -1, [this](MyPlotFrame*) { FocusFileText(); }},
    };
    for (const FocusRoute& route : routes) {
        SCOPED_TRACE(route.name);
        if (route.pane >= 0) {
            MyPlotFrame* pane = panes[route.pane];
            route.move(pane);
            ASSERT_TRUE(PumpUntil([&] { return Focused(pane); }));
        } else {
            route.move(nullptr);
        }
        EXPECT_TRUE(HeadersCurrent()) << "pane " << route.pane;
        for (int i = 0; i < 3; ++i) {
            Uncover(panes[i]);
        }
        EXPECT_TRUE(HeadersCurrent()) << "after a partial repaint, pane " << route.pane;
    }
}
