// The real main window in a real window under Xvfb: its controls, texts,
// defaults, panes, device lists, update-UI rules, accelerator and placement.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cmath>
#include <vector>

#include "AlsaTestDevices.h"
#include "AppTestSupport.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "ModalCapture.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "SettingsKeys.h"
#include "X11Windows.h"
#include "zrbButton.h"
#include "zrbFader.h"

namespace {

// The app's settings store persists across tests in the process, so each test clears the keys it
// depends on.
QuvConfig& Settings() {
    return wxGetApp().settings;
}

// Every key of the window's section, as a fresh start without a settings
// file leaves them.
void ForgetWindowSettings() {
    for (const char* key : {kKeyWindowPos, kKeySmallBlocks, kKeyRmsSize, kKeyAveraging}) {
        Settings().DeleteEntry(kSectionInternal, key);
    }
    // 192 and 1 are the values KivApp::Init gives, as the last test of this file checks.
    wxGetApp().background = 192;
    wxGetApp().dbRange = 1;
}

class MainPageTest : public testing::Test {
  protected:
    void SetUp() override { ForgetWindowSettings(); }
    void TearDown() override {
        // Destroy only queues the window for deletion, so the pump lets it go before the next test
        // opens another. HOME is restored because some tests switch to a home without devices.
        if (page) {
            page->Destroy();
            PumpFor(20);
        }
        wxSetEnv("HOME", DeviceHome());
    }

    // Keeping the pointer lets TearDown destroy the page even when an expectation fails partway
    // through.
    KivMainPage* Open() { return page = OpenMainPage(); }

    template <class T>
    T* Child(int id) {
        // dynamic_cast yields null both for a missing id and for a window of another class. The
        // expectation reports either case without stopping the test.
        T* window = dynamic_cast<T*>(page->FindWindow(id));
        EXPECT_NE(window, nullptr) << "no control " << id;
        return window;
    }

    bool Enabled(int id) {
        // The lookup matches DisplayTest::Enabled: update-UI handlers run first, plain tools
        // answer through the tool bar, and controls on it are checked as windows.
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        if (wxToolBarToolBase* tool = page->toolBar->FindById(id)) {
            if (!tool->IsControl()) {
                return page->toolBar->GetToolEnabled(id);
            }
        }
        return page->FindWindow(id)->IsEnabled();
    }

    KivMainPage* page = nullptr;
};

wxArrayString Entries(wxChoice* choice) {
    return choice->GetStrings();
}

// Collects an axis's tick labels in list order, so a whole axis can be compared in one
// expectation.
std::vector<wxString> TickLabels(const TicList& list) {
    std::vector<wxString> labels;
    for (TicList::compatibility_iterator node = list.GetFirst(); node; node = node->GetNext()) {
        labels.push_back(node->GetData()->label);
    }
    return labels;
}

}  // namespace

TEST_F(MainPageTest, HasEveryControlWithItsIdTextsAndTips) {
    Open();
    EXPECT_EQ(page->GetId(), 10000);
    EXPECT_EQ(page->GetTitle(), "Korvant");
    // wxWS_EX_BLOCK_EVENTS stops command events from the window's children from propagating beyond
    // it.
    EXPECT_TRUE(page->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);

    auto* browse = Child<wxButton>(10001);
    EXPECT_EQ(browse->GetLabel(), "...");
    EXPECT_EQ(browse->GetToolTipText(), "Browse");
    // As the default item, the browse button is activated by Enter.
    EXPECT_EQ(page->GetDefaultItem(), browse);
    EXPECT_EQ(Child<wxTextCtrl>(10002), page->fileText);
    EXPECT_FALSE(page->fileText->IsEditable());
    EXPECT_EQ(page->fileText->GetBackgroundColour(), wxColour(255, 255, 235));
    EXPECT_EQ(Child<wxGauge>(10004), page->gauge);
    EXPECT_EQ(page->gauge->GetRange(), 100);
    EXPECT_EQ(page->gauge->GetValue(), 0);
    EXPECT_EQ(Child<wxChoice>(10029), page->hostChoice);
    EXPECT_EQ(Child<wxChoice>(10030), page->deviceChoice);
    EXPECT_EQ(Child<wxGrid>(10025), page->grid);
    EXPECT_EQ(Child<zrbFader>(10038), page->fader);
    EXPECT_EQ(Child<wxToolBar>(10008), page->toolBar);

    std::vector<wxString> statics;
    for (wxWindow* child : page->GetChildren()) {
        // Only the unnamed labels carry wxID_STATIC, and they are collected in child order.
        if (child->GetId() == wxID_STATIC) {
            statics.push_back(child->GetLabel());
        }
    }
    EXPECT_EQ(statics, (std::vector<wxString>{"Audio file:", "Host:", "Device:"}));

    const struct {
        zrbButton* button;
        int id;
        const char* tip;
        bool toggle;
    } transports[] = {{page->playButton, 10031, "Play", true},
                      {page->stopButton, 10032, "Stop", false},
                      {page->backButton, 10033, "Back to start", false},
                      {page->loopButton, 10034, "Loop", true}};
    for (const auto& t : transports) {
        EXPECT_EQ(Child<zrbButton>(t.id), t.button);
        EXPECT_EQ(t.button->GetToolTipText(), t.tip);
        EXPECT_EQ(t.button->toggle, t.toggle) << t.tip;
        // Apart from toggle, every flag is off on all four transport buttons.
        EXPECT_FALSE(t.button->autoRepeat || t.button->value || t.button->hoverEnabled ||
                     t.button->passive || t.button->focusable)
            << t.tip;
        EXPECT_EQ(t.button->GetSize(), wxSize(28, 28)) << t.tip;
    }

    const struct {
        wxStaticText* label;
        int id;
        const char* tip;
    } times[] = {{page->startTimeLabel, 10035, "Start time"},
                 {page->endTimeLabel, 10036, "End time"},
                 {page->currentTimeLabel, 10037, "Current time"}};
    for (const auto& t : times) {
        EXPECT_EQ(Child<wxStaticText>(t.id), t.label);
        // "--:--.---" is the text shown while no time is known. FormatTime returns the same text
        // without a sample rate.
        EXPECT_EQ(t.label->GetLabel(), "--:--.---");
        EXPECT_EQ(t.label->GetToolTipText(), t.tip);
        EXPECT_EQ(t.label->GetForegroundColour(), wxColour(128, 255, 255));
        EXPECT_EQ(t.label->GetBackgroundColour(), *wxBLACK);
        EXPECT_EQ(t.label->GetFont().GetPointSize(), 12);
    }

    EXPECT_EQ(Child<wxSlider>(10040), page->backgroundSlider);
    EXPECT_EQ(page->backgroundSlider->GetMin(), 0);
    EXPECT_EQ(page->backgroundSlider->GetMax(), 255);
    EXPECT_EQ(page->backgroundSlider->GetToolTipText(), "Background");
    const struct {
        wxChoice* choice;
        int id;
        const char* tip;
        std::vector<wxString> entries;
    } choices[] = {
        {page->blockChoice,
         10003,
         "Audio block size",
         {"10 ms", "20 ms", "30 ms", "40 ms", "50 ms", "100 ms", "150 ms", "200 ms", "400 ms"}},
        {page->rmsChoice,
         10027,
         "Loudness RMS window size",
         {"400 ms", "600 ms", "1200 ms", "1800 ms", "3000 ms"}},
        {page->averagingChoice,
         10026,
         "Averaging size",
         {"3 sec", "6 sec", "8 sec", "15 sec", "30 sec"}},
        {page->scaleChoice, 10039, "Scale range", {"48 dB", "64 dB", "96 dB", "144 dB"}},
    };
    for (const auto& c : choices) {
        EXPECT_EQ(Child<wxChoice>(c.id), c.choice);
        EXPECT_EQ(c.choice->GetToolTipText(), c.tip);
        wxArrayString entries = Entries(c.choice);
        // Entries are compared as whole lists, so a missing, added or reordered entry fails.
        EXPECT_EQ(std::vector<wxString>(entries.begin(), entries.end()), c.entries) << c.tip;
    }
    EXPECT_EQ(Child<wxButton>(10020), page->compareButton);
    EXPECT_EQ(page->compareButton->GetLabel(), "Compare...");
    EXPECT_EQ(page->compareButton->GetToolTipText(), "Compare current with saved project");
    // The compare button exists but stays hidden, while Refresh beside it is on screen.
    EXPECT_FALSE(page->compareButton->IsShown());
    EXPECT_FALSE(page->compareButton->IsShownOnScreen());
    EXPECT_EQ(Child<wxButton>(10028), page->refreshButton);
    EXPECT_EQ(page->refreshButton->GetLabel(), "Refresh");
    EXPECT_TRUE(page->refreshButton->IsShownOnScreen());

    EXPECT_EQ(Child<MyPlotFrame>(10005), page->plot1);
    EXPECT_EQ(Child<MyPlotFrame>(10006), page->plot2);
    EXPECT_EQ(Child<MyPlotFrame>(10007), page->plot3);
    // Resource lookup needs the whole name: res/kiv.xpm gives an image, while res/other.xpm and
    // kiv.xpm without its folder give none.
    EXPECT_TRUE(KivMainPage::GetBitmapResource("res/kiv.xpm").IsOk());
    EXPECT_FALSE(KivMainPage::GetBitmapResource("res/other.xpm").IsOk());
    EXPECT_TRUE(KivMainPage::GetIconResource("res/kiv.xpm").IsOk());
    EXPECT_FALSE(KivMainPage::GetIconResource("kiv.xpm").IsOk());
    ASSERT_EQ(page->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(page->GetIcons().GetIconByIndex(0).GetSize(), wxSize(16, 16));
}

TEST_F(MainPageTest, ToolBarHoldsTheToolsInOrder) {
    Open();
    wxToolBar* bar = page->toolBar;
    // 0 is a separator, -1 a control.
    const struct {
        int id;
        wxItemKind kind;
        const char* help;
    } tools[] = {{10012, wxITEM_NORMAL, "Load project"},
                 {10013, wxITEM_NORMAL, "Save project"},
                 {0, wxITEM_SEPARATOR, ""},
                 {10016, wxITEM_NORMAL, "Print project"},
                 {10017, wxITEM_NORMAL, "Preview print"},
                 {0, wxITEM_SEPARATOR, ""},
                 {10009, wxITEM_CHECK, "Show/hide plot 1"},
                 {10010, wxITEM_CHECK, "Show/hide plot 2"},
                 {10011, wxITEM_CHECK, "Show/hide plot 3"},
                 {0, wxITEM_SEPARATOR, ""},
                 {10015, wxITEM_NORMAL, "Zoom fit"},
                 {10014, wxITEM_NORMAL, "Synchronize zoom 2,3 to 1"},
                 {10018, wxITEM_NORMAL, "Synchronize zoom 1,3 to 2"},
                 {10019, wxITEM_NORMAL, "Synchronize zoom 1,2 to 3"},
                 {10040, wxITEM_MAX, ""},
                 {0, wxITEM_SEPARATOR, ""},
                 {10003, wxITEM_MAX, ""},
                 {10027, wxITEM_MAX, ""},
                 {10026, wxITEM_MAX, ""},
                 {0, wxITEM_SEPARATOR, ""},
                 {10039, wxITEM_MAX, ""},
                 {0, wxITEM_SEPARATOR, ""},
                 {10020, wxITEM_MAX, ""},
                 {10028, wxITEM_MAX, ""},
                 {0, wxITEM_SEPARATOR, ""},
                 {10023, wxITEM_NORMAL, "About Korvant"},
                 {10024, wxITEM_NORMAL, "Quit"}};
    // The count includes separators and controls, so a tool added anywhere fails here before
    // positions are compared.
    ASSERT_EQ(bar->GetToolsCount(), std::size(tools));
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        if (tools[i].kind == wxITEM_SEPARATOR) {
            EXPECT_TRUE(tool->IsSeparator()) << i;
        } else if (tools[i].kind == wxITEM_MAX) {
            ASSERT_TRUE(tool->IsControl()) << i;
            EXPECT_EQ(tool->GetControl()->GetId(), tools[i].id) << i;
        } else {
            EXPECT_EQ(tool->GetId(), tools[i].id) << i;
            EXPECT_EQ(tool->GetKind(), tools[i].kind) << i;
            EXPECT_EQ(tool->GetShortHelp(), tools[i].help) << i;
            // Tools carry only a short help text, with no long help and no label.
            EXPECT_TRUE(tool->GetLongHelp().empty()) << i;
            EXPECT_TRUE(tool->GetLabel().empty()) << i;
            // Each tool shows its own 16 by 16 image, not the window icon.
            wxBitmap bitmap = tool->GetNormalBitmap();
            EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16)) << i;
        }
    }
    // All three show/hide tools start checked, matching the three panes being shown on screen.
    for (int id : {10009, 10010, 10011}) {
        EXPECT_TRUE(bar->GetToolState(id)) << id;
    }
}

TEST_F(MainPageTest, GridHasCaptionsAndItsLook) {
    Open();
    wxGrid* grid = page->grid;
    // These are assertions, so the loop never reads a row or column that does not exist.
    ASSERT_EQ(grid->GetNumberRows(), 6);
    ASSERT_EQ(grid->GetNumberCols(), 2);
    const char* captions[] = {"Measurement type:", "Duration (M:S.ms):", "Samples :",
                              "Data Format :",     "Sample rate :",      "Audio Channels :"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(grid->GetRowLabelValue(row), captions[row]);
        EXPECT_EQ(grid->GetCellBackgroundColour(row, 0), wxColour(255, 255, 235));
        int h, v;
        grid->GetCellAlignment(row, 1, &h, &v);
        EXPECT_EQ(h, wxALIGN_LEFT);
        EXPECT_EQ(v, wxALIGN_BOTTOM);
        EXPECT_EQ(grid->GetCellFont(row, 0).GetPointSize(), 8);
    }
    EXPECT_EQ(grid->GetColLabelValue(0), "Data");
    EXPECT_EQ(grid->GetColLabelValue(1), "Info");
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_FALSE(grid->CanDragRowSize(0));
    EXPECT_FALSE(grid->CanDragColSize(0));
    EXPECT_FALSE(grid->CanDragColMove());
    EXPECT_EQ(grid->GetColSize(1), 200);
    wxClientDC dc(grid);
    dc.SetFont(page->gridFont);
    // Every caption fits its column, in the font it is drawn in.
    EXPECT_GE(grid->GetRowLabelSize(), dc.GetTextExtent("Measurement type:-").x);
    dc.SetFont(grid->GetLabelFont());
    for (const char* caption : captions) {
        EXPECT_GT(grid->GetRowLabelSize(), dc.GetTextExtent(caption).x) << caption;
    }
    dc.SetFont(page->gridFont);
    // Column 0 is exactly as wide as this sample summary in the grid font, so changing either the
    // text or the font changes the width.
    EXPECT_EQ(grid->GetColSize(0),
              dc.GetTextExtent("Block size: 50 ms, loudness RMS size: 2000 ms, averaging size: "
                               "10 sec")
                  .x);
}

TEST_F(MainPageTest, StartsWithDefaultsWithoutSettings) {
    Open();
    // Without stored keys the page takes the last entry of each list: 400 ms, 3000 ms and 30 s.
    EXPECT_EQ(page->blockMs, 400);
    EXPECT_EQ(page->rmsMs, 3000);
    EXPECT_EQ(page->averagingSec, 30);
    EXPECT_EQ(page->blockChoice->GetStringSelection(), "400 ms");
    EXPECT_EQ(page->rmsChoice->GetStringSelection(), "3000 ms");
    EXPECT_EQ(page->averagingChoice->GetStringSelection(), "30 sec");
    // Scale index 1, set by ForgetWindowSettings, selects the second entry, 64 dB.
    EXPECT_EQ(page->scaleChoice->GetStringSelection(), "64 dB");
    EXPECT_EQ(page->scaleRangeDb, 64);
    EXPECT_EQ(page->backgroundSlider->GetValue(), 192);
    EXPECT_FALSE(page->projectMode);
    EXPECT_TRUE(page->audioPath.empty());
    EXPECT_TRUE(page->projectName.empty());
    EXPECT_EQ(page->printData.GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(page->printData.GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(page->printDialogData.GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(page->curveColours[0], wxColour(255, 0, 0));
    EXPECT_EQ(page->curveColours[2], wxColour(0, 192, 0));
    // Entries 7 and 8 share a colour.
    EXPECT_EQ(page->curveColours[7], page->curveColours[8]);
    EXPECT_EQ(page->curveColours[15], wxColour(128, 64, 0));
    EXPECT_EQ(page->analyseTimer.GetId(), 1);
    EXPECT_EQ(page->openProjectTimer.GetId(), 2);
    // Showing the window started the one-shot timer of the command-line project.
    EXPECT_EQ(page->openProjectTimer.GetInterval(), 100);
    EXPECT_TRUE(page->openProjectTimer.IsOneShot());
    EXPECT_EQ(page->openProjectTimer.GetOwner(), page);
    // No analysis is pending before a file is chosen.
    EXPECT_FALSE(page->analyseTimer.IsRunning());
    EXPECT_EQ(page->player.target, page);
    // The reads leave every key of the window in the settings.
    for (const char* key : {kKeySmallBlocks, kKeyRmsSize, kKeyAveraging}) {
        EXPECT_EQ(Settings().GetEntryType(kSectionInternal, key), 0) << key;
    }
    int stored = 0;
    Settings().ReadInt(kSectionInternal, kKeyAveraging, stored, false);
    EXPECT_EQ(stored, 30);
    EXPECT_NE(Settings().GetEntryType(kSectionInternal, kKeyWindowPos), -1);

    // Centred at the size its layout needs.
    const wxRect screen = wxGetClientDisplayRect();
    const wxRect frame = page->GetRect();
    // A tolerance of 2 pixels allows for rounding when odd sizes are halved.
    EXPECT_NEAR(frame.x + frame.width / 2, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(frame.y + frame.height / 2, screen.y + screen.height / 2, 2);
    EXPECT_GE(page->GetClientSize().x, page->GetSizer()->GetMinSize().x);
    EXPECT_GE(page->GetClientSize().x, 714);
}

TEST_F(MainPageTest, PanesHaveTitlesScalesAndTheirLook) {
    Open();
    // The titles carry the block and RMS lengths in use, so they change when those change, as the
    // stored-values test shows.
    EXPECT_EQ(page->plot1->title, "Peak/RMS 400ms");
    EXPECT_EQ(page->plot2->title, "Loudness 3000ms");
    EXPECT_EQ(page->plot3->title, "Correlation/Stereo weight 400ms");
    for (MyPlotFrame* pane : {page->plot1, page->plot2}) {
        // The 64 dB scale runs from -64 to 0 with a tick at each dB, giving 65 ticks and 65 labels
        // from 0.0 down to -64.0.
        EXPECT_DOUBLE_EQ(pane->yModel.minF, -64.0);
        EXPECT_DOUBLE_EQ(pane->yModel.maxF, 0.0);
        EXPECT_EQ(pane->yModel.ticks.GetCount(), 65u);
        std::vector<wxString> labels = TickLabels(pane->yModel.labels);
        ASSERT_EQ(labels.size(), 65u);
        EXPECT_EQ(labels.front(), "0.0");
        EXPECT_EQ(labels[1], "-1.0");
        EXPECT_EQ(labels.back(), "-64.0");
    }
    // The correlation pane runs from -1 to 1 in steps of 0.125, giving 17 ticks, but labels only
    // every 0.25, giving nine labels.
    EXPECT_DOUBLE_EQ(page->plot3->yModel.minF, -1.0);
    EXPECT_DOUBLE_EQ(page->plot3->yModel.maxF, 1.0);
    EXPECT_EQ(page->plot3->yModel.ticks.GetCount(), 17u);
    EXPECT_EQ(TickLabels(page->plot3->yModel.labels),
              (std::vector<wxString>{"-1.00", "-0.75", "-0.50", "-0.25", "0.00", "0.25", "0.50",
                                     "0.75", "1.00"}));
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        EXPECT_EQ(pane->owner, page);
        EXPECT_EQ(pane->minXLabelDistance, 30);
        EXPECT_EQ(pane->leftMargin, 15);
        EXPECT_FALSE(pane->xAutoStep);
        EXPECT_TRUE(pane->hoverTips);
        EXPECT_FALSE(pane->refShown);
        EXPECT_TRUE(pane->smooth);
        EXPECT_FALSE(pane->pointMarks);
        // The frame takes the system button face, while the plot area takes the grey of the
        // background slider.
        EXPECT_EQ(pane->frameColour, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        EXPECT_EQ(pane->viewColour, wxColour(192, 192, 192));
        EXPECT_EQ(pane->view->GetBackgroundColour(), wxColour(192, 192, 192));
        EXPECT_TRUE(pane->IsShownOnScreen());
    }
    // The plot areas really are grey 192 on screen.
    wxImage pixels = CaptureWindow(page->plot2->view);
    EXPECT_EQ(pixels.GetRed(2, 2), 192);
    EXPECT_EQ(pixels.GetGreen(2, 2), 192);
    EXPECT_EQ(pixels.GetBlue(2, 2), 192);
}

TEST_F(MainPageTest, StoredScaleAndBackgroundKeepTheirOddValues) {
    const struct {
        int dbRange;
        int background;
        int selection;
        double minF;
        int grey;
    } cases[] = {{0, 192, 0, -48.0, 192},     {3, 10, 3, -144.0, 10},   {4, 192, -1, -192.0, 192},
                 {7, 0x1a0, -1, -96.0, 0xa0}, {-1, -1, -1, -96.0, 255}, {-2, 192, -1, -96.0, 192}};
    // Indices 0 and 3 select 48 and 144 dB. Index 4 selects nothing yet gives -192. Indices 7, -1
    // and -2 select nothing and fall back to -96. A background of 0x1a0 shows as 0xa0, and -1 as
    // 255.
    for (const auto& c : cases) {
        ForgetWindowSettings();
        wxGetApp().dbRange = c.dbRange;
        wxGetApp().background = c.background;
        Open();
        EXPECT_EQ(page->scaleChoice->GetSelection(), c.selection) << c.dbRange;
        EXPECT_DOUBLE_EQ(page->plot1->yModel.minF, c.minF) << c.dbRange;
        EXPECT_DOUBLE_EQ(page->plot2->yModel.minF, c.minF) << c.dbRange;
        // There is one label per dB, so -minF + 1 labels: 49 for -48 and 193 for -192.
        EXPECT_EQ(page->plot1->yModel.labels.GetCount(), static_cast<size_t>(-c.minF + 1));
        EXPECT_EQ(page->backgroundSlider->GetValue(), c.grey) << c.background;
        EXPECT_EQ(page->plot3->viewColour, wxColour(c.grey, c.grey, c.grey));
        // Each case destroys its own page and clears the pointer, so TearDown does not destroy it
        // a second time.
        page->Destroy();
        page = nullptr;
        PumpFor(20);
    }
}

TEST_F(MainPageTest, StoredAnalysisValuesAreUsedAndBrokenOnesReplaced) {
    const struct {
        int block, rms, averaging;
        int expectBlock, expectRms, expectAveraging;
        const char* blockEntry;  // "" when no entry shows the value
    } cases[] = {
        {100, 600, 8, 100, 600, 8, "100 ms"},
        {25, 1000, 20, 25, 1000, 20, ""},
        {0, -3, 0, 400, 3000, 30, "400 ms"},
        {-400, 0, -30, 400, 3000, 30, "400 ms"},
        {2000000000, 2147483647, 999999999, 400, 3000, 30, "400 ms"},
    };
    // Positive stored values are kept even when no entry matches them: 25 ms, 1000 ms and 20 s
    // leave the block choice empty. Zero, negative and huge values fall back to 400, 3000 and 30.
    for (const auto& c : cases) {
        ForgetWindowSettings();
        Settings().WriteInt(kSectionInternal, kKeySmallBlocks, c.block);
        Settings().WriteInt(kSectionInternal, kKeyRmsSize, c.rms);
        Settings().WriteInt(kSectionInternal, kKeyAveraging, c.averaging);
        Open();
        EXPECT_EQ(page->blockMs, c.expectBlock) << c.block;
        EXPECT_EQ(page->rmsMs, c.expectRms) << c.rms;
        EXPECT_EQ(page->averagingSec, c.expectAveraging) << c.averaging;
        EXPECT_EQ(page->blockChoice->GetStringSelection(), c.blockEntry) << c.block;
        // Titles follow the values in use, not the entry shown.
        EXPECT_EQ(page->plot1->title, wxString::Format("Peak/RMS %dms", c.expectBlock));
        EXPECT_EQ(page->plot2->title, wxString::Format("Loudness %dms", c.expectRms));
        page->Destroy();
        page = nullptr;
        PumpFor(20);
    }
}

TEST_F(MainPageTest, PlacementComesFromWindowPos) {
    // With the fifth value 0, the window opens unmaximised at the stored position and size.
    Settings().WriteWindowPos(kSectionInternal, kKeyWindowPos,
                              WindowPos{40, 30, 1240, 900, 0, true, true});
    Open();
    EXPECT_EQ(page->GetPosition(), wxPoint(40, 30));
    EXPECT_EQ(page->GetSize(), wxSize(1240, 900));
    // The maximised state is read from the window's _NET_WM_STATE property on the X server.
    EXPECT_FALSE(X11WindowHasState("Korvant", "_NET_WM_STATE_MAXIMIZED_HORZ"));
    page->Destroy();
    page = nullptr;
    PumpFor(20);

    // Maximised over the stored normal placement: the window asks for it
    // (this server has no window manager to grant it).
    Settings().WriteString(kSectionInternal, kKeyWindowPos, "40,30,1240,900,1,1,1");
    Open();
    EXPECT_TRUE(X11WindowHasState("Korvant", "_NET_WM_STATE_MAXIMIZED_HORZ"));
    EXPECT_TRUE(X11WindowHasState("Korvant", "_NET_WM_STATE_MAXIMIZED_VERT"));
    // While maximised is requested, the position still comes from the stored normal placement.
    EXPECT_EQ(page->GetPosition(), wxPoint(40, 30));
    page->Destroy();
    page = nullptr;
    PumpFor(20);

    // A placement that is not seven fields leaves the laid-out size, centred.
    Settings().WriteString(kSectionInternal, kKeyWindowPos, "40,30,1240,900,0,1");
    Open();
    const wxRect screen = wxGetClientDisplayRect();
    EXPECT_NEAR(page->GetRect().GetLeft() + page->GetSize().x / 2, screen.width / 2, 2);
    // A six-field string is rejected as a whole, so the stored size is not used either.
    EXPECT_NE(page->GetSize(), wxSize(1240, 900));
    page->Destroy();
    page = nullptr;
    PumpFor(20);

    // A size below the layout's minimum stays at the minimum.
    // Damaged placements give a usable window: never below the layout's
    // minimum, never beyond what the screen can hold.
    for (const char* text :
         {"5,6,-50,0,0,1,1", "2000000000,-2000000000,2000000000,2000000000,0,1,1",
          "-32000,-32000,800,600,0,1,1", "100,100,70000,70000,1,0,0"}) {
        Settings().WriteString(kSectionInternal, kKeyWindowPos, text);
        Open();
        // The cases are a negative or zero size, overflowing coordinates, an origin far off screen
        // and a size far beyond the screen. Each must end no smaller than the sizer minimum and no
        // larger than 32767 in either direction.
        EXPECT_GE(page->GetClientSize().x, page->GetSizer()->GetMinSize().x) << text;
        EXPECT_GE(page->GetClientSize().y, page->GetSizer()->GetMinSize().y) << text;
        EXPECT_LE(page->GetSize().x, 32767) << text;
        EXPECT_LE(page->GetSize().y, 32767) << text;
        EXPECT_TRUE(page->IsShown()) << text;
        page->Destroy();
        page = nullptr;
        PumpFor(20);
    }
}

// A window manager places a window itself unless the program asks for a
// place: the stored one holds under a real one (openbox), on this test's
// own X server.
TEST_F(MainPageTest, StoredPlacementHoldsUnderAWindowManager) {
    // With wxEXEC_ASYNC, wxExecute returns the process id, or 0 when the program could not be
    // started.
    const long manager = wxExecute("openbox --sm-disable", wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
    ASSERT_NE(manager, 0) << "openbox did not start";
    // The test waits up to 10 s for the window manager to run before showing any window.
    ASSERT_TRUE(PumpUntil(X11WindowManagerRunning, 10000));
    // The first window a program shows under the manager is the one that
    // went astray; later ones took their place already.
    const wxRect places[] = {{60, 100, 1200, 880}, {40, 30, 1240, 900}, {0, 0, 1210, 850}};
    for (const wxRect& place : places) {
        SCOPED_TRACE(place.x);
        Settings().WriteWindowPos(
            kSectionInternal, kKeyWindowPos,
            WindowPos{place.x, place.y, place.width, place.height, 0, true, true});
        Open();
        int x = -1, y = -1, width = -1, height = -1;
        // What the server shows, and what the window reports and so stores.
        const auto placed = [&] {
            return X11FrameRect("Korvant", x, y, width, height) &&
                   wxRect(x, y, width, height) == place && page->GetRect() == place;
        };
        EXPECT_TRUE(PumpUntil(placed, 5000))
            << "the frame is at " << x << "," << y << " " << width << "x" << height
            << ", the window says " << page->GetRect().x << "," << page->GetRect().y << " "
            << page->GetRect().width << "x" << page->GetRect().height;
        // What Quit stores is the place it opened at.
        Settings().SaveWindowPos(kSectionInternal, kKeyWindowPos, page);
        WindowPos stored{};
        ASSERT_TRUE(Settings().ReadWindowPos(kSectionInternal, kKeyWindowPos, stored));
        EXPECT_EQ(wxRect(stored.x, stored.y, stored.width, stored.height), place);
        // The window goes where it is moved afterwards.
        page->Move(20, 40);
        EXPECT_TRUE(PumpUntil(
            [&] { return X11FrameOrigin("Korvant", x, y) && wxPoint(x, y) == wxPoint(20, 40); },
            5000));
        // Further pumping lets later notifications arrive, and the position must still be 20,40
        // after them.
        PumpFor(200);
        EXPECT_EQ(page->GetPosition(), wxPoint(20, 40));
        page->Destroy();
        page = nullptr;
        PumpFor(20);
    }
    // The window manager is stopped and waited for, so later tests run without one.
    wxKill(manager, wxSIGTERM);
    EXPECT_TRUE(PumpUntil([&] { return !wxProcess::Exists(manager); }, 5000));
}

TEST_F(MainPageTest, ListsTheTestDeviceAsOutput) {
    Open();
    ASSERT_GT(page->hostChoice->GetCount(), 0u);
    EXPECT_EQ(page->hostChoice->GetSelection(), 0);
    EXPECT_EQ(page->hostChoice->GetString(0), "ALSA");
    // The output devices of the first host interface, ALSA.
    const wxArrayString devices = page->deviceChoice->GetStrings();
    EXPECT_NE(devices.Index(AlsaTestDevices::kPlay), wxNOT_FOUND);
    EXPECT_NE(devices.Index(AlsaTestDevices::kCapture), wxNOT_FOUND);
    EXPECT_EQ(page->deviceChoice->GetSelection(), 0);
    // The selected entry maps back to the device index that the player is given.
    EXPECT_EQ(page->deviceIndex, AlsaTestDevices::FindDevice(devices[0].utf8_str()));
    EXPECT_EQ(page->player.outputDevice, page->deviceIndex);
    EXPECT_TRUE(Enabled(10029));
    EXPECT_TRUE(Enabled(10030));
}

TEST_F(MainPageTest, WithoutADeviceTheDeviceListStaysEmptyAndDisabled) {
    wxSetEnv("HOME", QuietHome());
    Open();
    EXPECT_EQ(page->deviceChoice->GetCount(), 0u);
    EXPECT_EQ(page->player.outputDevice, -1);
    // With nothing selected, applying the device choice fails.
    EXPECT_FALSE(page->ApplyDeviceChoice());
    EXPECT_TRUE(Enabled(10029)) << "another host may have devices";
    EXPECT_FALSE(Enabled(10030));
    // Without any host both lists are disabled.
    page->hostChoice->Clear();
    EXPECT_FALSE(Enabled(10029));
    EXPECT_FALSE(Enabled(10030));
}

TEST_F(MainPageTest, UpdateUiBeforeAnAnalysis) {
    Open();
    // Before any analysis, playback, saving, printing, zooming and Refresh are all disabled.
    for (int id : {10031, 10032, 10033, 10013, 10016, 10017, 10015, 10014, 10018, 10019, 10028}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    for (int id : {10034, 10003, 10027, 10026, 10020, 10012, 10009, 10010, 10011, 10023, 10024,
                   10039, 10040, 10001, 10029, 10030}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    // Refresh needs a file name, and no project on screen.
    page->fileText->SetValue("/music/a.wav");
    EXPECT_TRUE(Enabled(10028));
    page->projectMode = true;
    // In project mode, Refresh, the block, RMS and averaging choices, and Compare are all locked.
    for (int id : {10028, 10003, 10027, 10026, 10020}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    page->projectMode = false;
    // An analysis result enables what needs one; hidden panes are not synchronised to.
    page->mainParser.analysed = true;
    page->mainParser.fileInfo.frames = 1;
    for (int id : {10031, 10013, 10016, 10017, 10015, 10014, 10018, 10019}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    page->plot2->Hide();
    // Syncing to pane 2 needs pane 2 shown, while syncing to pane 1 still works.
    EXPECT_FALSE(Enabled(10018));
    EXPECT_TRUE(Enabled(10014));
    page->mainParser.analysed = false;
    page->mainParser.fileInfo.frames = 0;
}

TEST_F(MainPageTest, SpaceBarSendsItsCommand) {
    Open();
    int commands = 0;
    // Skipping lets the page still handle each ID_TOGGLE_PLAY command while the test counts it.
    page->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& event) {
            ++commands;
            event.Skip();
        },
        KivMainPage::ID_TOGGLE_PLAY);
    page->Raise();
    page->SetFocus();
    PumpFor(50);
    wxUIActionSimulator sim;
    // The window is raised, focused and given the pointer before the key is typed, so the
    // simulated space reaches it.
    sim.MouseMove(page->grid->GetScreenRect().GetPosition() + wxPoint(40, 40));
    PumpFor(50);
    sim.Char(WXK_SPACE);
    // The accelerator must turn the space into exactly one ID_TOGGLE_PLAY menu command.
    EXPECT_TRUE(PumpUntil([&] { return commands == 1; }, 2000));
}

TEST_F(MainPageTest, TimeTextsFollowTheSampleRateAndBlockLength) {
    Open();
    EXPECT_EQ(page->FormatTime(1000), "--:--.---");
    page->mainParser.fileInfo.samplerate = 44100;
    // Block times follow the block length of the results on screen, not
    // a choice made since.
    page->shownValues.blockMs = 100;
    page->blockMs = 20;
    // 2646000 frames / 44100 Hz = 60 s, shown as 1:00.000, or as 1:00 when the second argument
    // drops the milliseconds.
    EXPECT_EQ(page->FormatTime(2646000), "1:00.000");
    EXPECT_EQ(page->FormatTime(2646000, true), "1:00");
    // Block 10 of 100 ms is 1 s; under a minute, no minutes field is shown.
    EXPECT_EQ(page->FormatBlockTime(10), "01.000");
    // 64-bit: block 1,000,000 of 100 ms is past 2^31 frames.
    EXPECT_EQ(page->FormatBlockTime(1000000), "1666:40.000");
}

TEST_F(MainPageTest, StopPlaybackEndsAStreamAndResetsTheDisplay) {
    Open();
    // A 5 s stereo sine file is written with libsndfile, so the player has a real stream to open.
    const wxString path = wxFileName::CreateTempFileName("kivplay") + ".wav";
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.fn_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        std::vector<float> samples(44100 * 2 * 5);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.5f * std::sin(i * 0.01f);
        }
        sf_writef_float(file, samples.data(), 44100 * 5);
        sf_close(file);
    }
    // The whole file is played, looping, at unity gain.
    page->player.start = 0;
    page->player.end = 44100 * 5;
    page->player.gain = 1.0f;
    page->player.loop = true;
    page->player.Play(path);
    ASSERT_NE(page->player.stream, nullptr);
    EXPECT_TRUE(Enabled(10032));
    EXPECT_TRUE(Enabled(10033));
    // While a stream runs, the host choice is disabled.
    EXPECT_FALSE(Enabled(10029));
    page->playButton->SetValue(true);
    page->currentTimeLabel->SetLabel("00.100");
    // StopPlayback must release the stream, file and buffer, clear Play, reset the time text and
    // move the panes' cursor to -1.
    page->StopPlayback();
    EXPECT_EQ(page->player.stream, nullptr);
    EXPECT_EQ(page->player.file, nullptr);
    EXPECT_EQ(page->player.buffer, nullptr);
    EXPECT_FALSE(page->playButton->value);
    EXPECT_EQ(page->currentTimeLabel->GetLabel(), "--:--.---");
    EXPECT_EQ(page->plot1->cursorPos, -1);
    EXPECT_FALSE(Enabled(10032));
    EXPECT_TRUE(Enabled(10029));
    wxRemoveFile(path);
}

TEST(KivApp, TakesTheFirstArgumentAsProject) {
    auto& app = static_cast<KivTestApp&>(wxGetApp());
    const struct {
        std::vector<wxString> arguments;
        const char* project;
    } cases[] = {{{"korvant"}, ""},
                 {{"korvant", "/music/mix.kiv"}, "/music/mix.kiv"},
                 {{"korvant", "/music/a b.kiv", "/music/other.kiv", "-x"}, "/music/a b.kiv"}};
    // Only the first argument after the program name becomes the project, spaces and all. Later
    // arguments are ignored, and with none the project stays empty.
    for (const auto& c : cases) {
        app.commandLineFile.clear();
        wxArrayString arguments;
        for (const wxString& a : c.arguments) {
            arguments.Add(a);
        }
        app.TakeArguments(arguments);
        EXPECT_EQ(app.commandLineFile, c.project);
    }
    app.commandLineFile = "x";
    app.background = 5;
    app.dbRange = 3;
    app.lastFile = "/music/kept.wav";
    // Init resets the command-line file, background and scale index but keeps the last file, which
    // the test then clears so later tests start without it.
    app.Init();
    EXPECT_TRUE(app.commandLineFile.empty());
    EXPECT_EQ(app.background, 192);
    EXPECT_EQ(app.dbRange, 1);
    EXPECT_EQ(app.lastFile, "/music/kept.wav");
    app.lastFile.clear();
}
