// The commands of the real main window: choosing files through the dialog
// seam, comparison, the choices, the view tools, the update-UI rules and
// the two ways out.
#include <gtest/gtest.h>
#include <wx/filedlg.h>

#include "AlsaTestDevices.h"
#include "AppTestSupport.h"
#include "DisplayFixture.h"
#include "FileChooser.h"
#include "GuiTest.h"
#include "ModalCapture.h"
#include "MyPlotFrame.h"
#include "PlotView.h"
#include "SettingsKeys.h"
#include "zrbButton.h"

namespace {

// Returns the same settings object the window writes to, reached through the program's own
// application object, so the tests read what the handlers stored.
QuvConfig& Settings() {
    return wxGetApp().settings;
}

wxString Stored(const char* key) {
    wxString text = "<none>";
    Settings().ReadString(kSectionInternal, key, text, false);
    return text;
}

}  // namespace

// One test walks the browse path three times: cancelled, a readable file, and a file that cannot
// be opened.
TEST_F(DisplayTest, BrowseAsksThroughTheSeamAndAnalysesOnTheTimer) {
    const std::string path = LevelsFile();
    // The last file decides where the dialog opens: "/music/old/take.wav" splits into the folder
    // "/music/old" and the name "take.wav" checked below.
    wxGetApp().lastFile = "/music/old/take.wav";
    std::vector<FileRequest> requests;
    wxString answer;  // empty: cancelled
    // The chooser captures answer by reference, so later assignments to answer change what the
    // next browse returns.
    SetFileChooser([&](const FileRequest& request) {
        requests.push_back(request);
        return answer;
    });
    Command(wxEVT_BUTTON, KivMainPage::ID_BROWSE);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].parent, page);
    EXPECT_EQ(requests[0].title, "Select audio file");
    EXPECT_EQ(requests[0].folder, "/music/old");
    EXPECT_EQ(requests[0].name, "take.wav");
    EXPECT_EQ(requests[0].wildcard,
              "Audio files (*.wav;*.aif)|*.wav;*.aif;*.aiff;*.WAV;*.AIF;*.AIFF");
    EXPECT_EQ(requests[0].style, wxFD_OPEN);
    // Cancelled: nothing changes.
    EXPECT_EQ(wxGetApp().lastFile, "/music/old/take.wav");
    // A cancelled choice starts no analysis and leaves the file field empty.
    EXPECT_FALSE(page->analyseTimer.IsRunning());
    EXPECT_TRUE(page->fileText->IsEmpty());

    // Project mode is switched on first to show that picking an audio file leaves it and names the
    // project "Unnamed.kiv".
    page->projectMode = true;
    answer = path;
    Command(wxEVT_BUTTON, KivMainPage::ID_BROWSE);
    EXPECT_EQ(wxGetApp().lastFile, path);
    EXPECT_EQ(Stored(kKeyLastFile), path);
    EXPECT_EQ(page->fileText->GetValue(), path);
    EXPECT_EQ(page->audioPath, path);
    EXPECT_EQ(page->projectName, "Unnamed.kiv");
    EXPECT_FALSE(page->projectMode);
    // The analysis is deferred to a one-shot 100 ms timer, so the grid fills only after pumping
    // events.
    EXPECT_TRUE(page->analyseTimer.IsRunning());
    EXPECT_TRUE(page->analyseTimer.IsOneShot());
    EXPECT_EQ(page->analyseTimer.GetInterval(), 100);
    ASSERT_TRUE(PumpUntil([&] { return page->grid->GetNumberRows() == 7; }, 5000));
    EXPECT_EQ(page->grid->GetCellValue(2, 0), "441000");

    // Refresh analyses the same file again with the choices of now.
    page->blockMs = 400;
    Command(wxEVT_BUTTON, KivMainPage::ID_REFRESH);
    EXPECT_TRUE(page->analyseTimer.IsRunning());
    // With 100 ms blocks the file gave 100 blocks, and 4410 frames per block makes its 441000
    // frames 10 s; at 400 ms the same 10 s gives 25 blocks.
    ASSERT_TRUE(PumpUntil([&] { return page->mainParser.blockCount == 25; }, 5000));
    EXPECT_EQ(page->grid->GetCellValue(0, 0),
              "Audio blocks: 400 ms, loudness RMS: 600 ms, averaging: 3 sec");

    // A file that cannot be read: the message, then an empty display that offers
    // nothing to save, print or play.
    const std::string bad = files.Path("gone.wav");  // never written
    answer = bad;
    // The capture collects the message boxes shown while it lives, so the error text can be read
    // instead of blocking on a modal dialog.
    ModalCapture capture;
    Command(wxEVT_BUTTON, KivMainPage::ID_BROWSE);
    ASSERT_TRUE(PumpUntil([&] { return !capture.Dialogs().empty(); }, 5000));
    EXPECT_EQ(capture.Dialogs()[0].message, "Error opening file! \n" + bad);
    // Six rows, one fewer than with a loaded file, mark the empty display.
    EXPECT_EQ(page->grid->GetNumberRows(), 6);
    EXPECT_TRUE(Curves(page->plot1).empty());
    EXPECT_FALSE(Enabled(KivMainPage::ID_PLAY));
    EXPECT_FALSE(Enabled(KivMainPage::ID_SAVE_PROJECT));
    EXPECT_FALSE(Enabled(KivMainPage::ID_PRINT));
    EXPECT_EQ(page->fileText->GetValue(), bad);
}

// GTK matches a filter's patterns as they are written: the audio filter
// keeps its text and lists every spelling of the two formats.
TEST_F(DisplayTest, AudioFilterMatchesAiffAndUpperCaseNames) {
    // Browse and Compare must hand the chooser the same audio wildcard; both answers are empty, so
    // nothing is loaded.
    std::vector<FileRequest> requests;
    SetFileChooser([&](const FileRequest& request) {
        requests.push_back(request);
        return wxString();
    });
    Command(wxEVT_BUTTON, KivMainPage::ID_BROWSE);
    Command(wxEVT_BUTTON, KivMainPage::ID_COMPARE);
    ASSERT_EQ(requests.size(), 2u);
    for (const FileRequest& request : requests) {
        wxArrayString descriptions, filters;
        // The wildcard must parse into exactly one description and pattern pair.
        ASSERT_EQ(wxParseCommonDialogsFilter(request.wildcard, descriptions, filters), 1);
        EXPECT_EQ(descriptions[0], "Audio files (*.wav;*.aif)");
        // A '\0' escape character means no character escapes a ';', so every separator splits.
        const wxArrayString patterns = wxSplit(filters[0], ';', '\0');
        const auto shown = [&](const wxString& name) {
            for (const wxString& pattern : patterns) {
                // With dots not special, "*.wav" matches by plain wildcard rules and is
                // case-sensitive, which is why the upper-case spellings must be listed too.
                if (wxMatchWild(pattern, name, false)) {
                    return true;
                }
            }
            return false;
        };
        for (const char* name : {"take.wav", "take.aif", "take.aiff", "TAKE.WAV", "TAKE.AIF",
                                 "TAKE.AIFF", "Take.WAV"}) {
            EXPECT_TRUE(shown(name)) << name;
        }
        // "take.wave" must fail because a wildcard has to match the whole name, not only its
        // start.
        for (const char* name : {"take.kiv", "take.mp3", "take.wave"}) {
            EXPECT_FALSE(shown(name)) << name;
        }
    }
}

// The scale range is stored by Quit only when the choice names one: a stored
// 192 dB range, which the choice does not offer, survives Quit.
TEST_F(DisplayTest, QuitWithoutAScaleSelectionKeepsTheStoredRange) {
    // Each case gives the range stored before opening, the selection made before Quit (wxNOT_FOUND
    // for none) and the range expected after Quit.
    const struct {
        int stored;
        int selection;
        int kept;
    } cases[] = {{4, wxNOT_FOUND, 4}, {9, wxNOT_FOUND, 9}, {4, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The window is rebuilt for each case so it reads the stored range at construction.
        page->Destroy();
        PumpFor(20);
        wxGetApp().dbRange = c.stored;
        page = OpenMainPage();
        // Neither stored value leaves a selection on opening, so only the third case gives Quit a
        // choice to store.
        ASSERT_EQ(page->scaleChoice->GetSelection(), wxNOT_FOUND);
        if (c.selection != wxNOT_FOUND) {
            page->scaleChoice->SetSelection(c.selection);
        }
        Command(wxEVT_MENU, KivMainPage::ID_QUIT);
        EXPECT_EQ(wxGetApp().dbRange, c.kept);
    }
}

// Changing the three choices updates the fields and pane titles at once, while the displayed
// results keep the sizes they were computed with.
TEST_F(DisplayTest, ChoicesTakeEffectAtTheNextAnalysisOnly) {
    ASSERT_EQ(Show(LevelsFile()), 0);
    // Taken before any choice changes, to prove later that the time labels still use the old block
    // size.
    const wxString labelTen = page->FormatBlockTime(10);
    page->blockChoice->SetStringSelection("400 ms");
    Command(wxEVT_CHOICE, KivMainPage::ID_BLOCK_CHOICE, page->blockChoice->GetSelection());
    page->rmsChoice->SetStringSelection("1800 ms");
    Command(wxEVT_CHOICE, KivMainPage::ID_RMS_CHOICE, page->rmsChoice->GetSelection());
    page->averagingChoice->SetStringSelection("15 sec");
    Command(wxEVT_CHOICE, KivMainPage::ID_AVERAGING_CHOICE, page->averagingChoice->GetSelection());
    EXPECT_EQ(page->blockMs, 400);
    EXPECT_EQ(page->rmsMs, 1800);
    EXPECT_EQ(page->averagingSec, 15);
    EXPECT_EQ(page->plot1->title, "Peak/RMS 400ms");
    EXPECT_EQ(page->plot3->title, "Correlation/Stereo weight 400ms");
    EXPECT_EQ(page->plot2->title, "Loudness 1800ms");
    // The results on screen keep the values they were made with.
    EXPECT_EQ(Curves(page->plot1)[0]->count, 100);
    EXPECT_EQ(page->FormatBlockTime(10), labelTen);
    // Block 10 at the shown 100 ms is 1 s, printed as "01.000".
    EXPECT_EQ(page->FormatBlockTime(10), "01.000");
    EXPECT_EQ(page->ShownBlockFrames(), 4410);
    EXPECT_EQ(page->shownValues.rmsMs, 600);
    EXPECT_EQ(page->shownValues.averagingSec, 3);
    // 300000 frames divided by the shown 4410 frames per block is 68.03, truncated to block 68.
    EXPECT_EQ(page->FramesToBlock(300000), 68);
    // After a project load the choices show the loaded values.
    page->blockMs = 30;
    page->rmsMs = 1000;
    page->averagingSec = 6;
    for (int which : {0, 1, 2, 3, -1}) {
        page->SelectChoiceByValue(which);
    }
    EXPECT_EQ(page->blockChoice->GetStringSelection(), "30 ms");
    // 1000 ms is not an entry of the RMS choice, so nothing is selected there.
    EXPECT_EQ(page->rmsChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->averagingChoice->GetStringSelection(), "6 sec");
}

TEST_F(DisplayTest, CompareAddsBCurvesOfAFileOfTheSameLength) {
    ASSERT_EQ(Show(StereoFile()), 0);
    // The mono file has twice the frames of the shorter one, and only the mono one is accepted as
    // the same length as the shown file.
    const std::string mono = files.Write("mono.wav", Square(2 * kRate, 0.125f), 1, kRate);
    const std::string shorter = files.Write("short.wav", Square(kRate, 0.125f), 1, kRate);
    std::vector<FileRequest> requests;
    wxString answer = shorter;
    SetFileChooser([&](const FileRequest& request) {
        requests.push_back(request);
        return answer;
    });
    // Compare remembers its own last file, separate from lastFile, and opens its dialog from it.
    wxGetApp().lastDiffFile = "/music/b/other.aif";
    {
        // The scope limits the capture to the rejected comparison.
        ModalCapture capture;
        Command(wxEVT_BUTTON, KivMainPage::ID_COMPARE);
        ASSERT_EQ(capture.Dialogs().size(), 1u);
        EXPECT_EQ(capture.Dialogs()[0].message, "File has different sample count! \n" + shorter);
        EXPECT_EQ(capture.Dialogs()[0].caption, "Korvant");
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Select audio file to compare");
    EXPECT_EQ(requests[0].folder, "/music/b");
    EXPECT_EQ(requests[0].name, "other.aif");
    // The rejected file is still remembered and stored as the last compare file.
    EXPECT_EQ(wxGetApp().lastDiffFile, shorter);
    EXPECT_EQ(Stored(kKeyLastDiffFile), shorter);
    EXPECT_EQ(Curves(page->plot1).size(), 4u) << "nothing added";

    answer = mono;
    Command(wxEVT_BUTTON, KivMainPage::ID_COMPARE);
    EXPECT_EQ(Names(page->plot1),
              (std::vector<wxString>{"Peak Ch. 1", "RMS Ch. 1", "Peak Ch. 2", "RMS Ch. 2",
                                     "B:Peak Ch. 1", "B:RMS Ch. 1"}));
    // B curves take their colours from the same table by position, continuing after the four A
    // curves.
    EXPECT_EQ(Curves(page->plot1)[4]->colour, page->curveColours[4]);
    EXPECT_EQ(Curves(page->plot1)[5]->colour, page->curveColours[5]);
    EXPECT_EQ(
        Names(page->plot2),
        (std::vector<wxString>{"Loudness all channels", "Loudness average all channels",
                               "B:Loudness all channels", "B:Loudness average all channels"}));
    EXPECT_EQ(Curves(page->plot2)[2]->colour, wxColour(0, 192, 0));
    EXPECT_EQ(Curves(page->plot2)[3]->colour, wxColour(255, 0, 255));
    EXPECT_EQ(Curves(page->plot2)[3]->xStep, 6);
    EXPECT_EQ(Curves(page->plot3).size(), 2u) << "a mono compare file adds no stereo curves";
    EXPECT_EQ(page->grid->GetNumberRows(), 10) << "the grid stays";
    // A peak of 0.125 gives 20·log10(0.125) = -18.0618 dB.
    EXPECT_FLOAT_EQ(Curves(page->plot1)[4]->values[3], -18.0618f);

    // A second comparison keeps the first one's curves, with their values.
    const std::string stereo = files.Write(
        "stereo2.wav", AudioFixture::Interleave(Square(2 * kRate, 0.5f), Square(2 * kRate, 0.5f)),
        2, kRate);
    answer = stereo;
    Command(wxEVT_BUTTON, KivMainPage::ID_COMPARE);
    const std::vector<Curve*> levels = Curves(page->plot1);
    // The stereo comparison adds four level curves to the existing six, giving ten.
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels[4]->name, "B:Peak Ch. 1");
    EXPECT_FLOAT_EQ(levels[4]->values[3], -18.0618f);
    // The compare parser now holds the second file's data, so the first B curve must keep its own
    // copy of its values while the new curve at index 6 matches the parser.
    EXPECT_NE(levels[4]->values, page->compareParser.channelData[0].peakDb);
    EXPECT_EQ(levels[6]->values, page->compareParser.channelData[0].peakDb);
    EXPECT_EQ(Names(page->plot3), (std::vector<wxString>{"Stereo weight", "Correlation",
                                                         "B:Stereo weight", "B:Correlation"}));
    // Painting every pane with both sets of B curves present exercises drawing them.
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        pane->view->Refresh();
        pane->view->Update();
    }
    // The next display run removes every "B:" curve.
    ASSERT_EQ(Show(StereoFile()), 0);
    EXPECT_EQ(Curves(page->plot1).size(), 4u);
}

TEST_F(DisplayTest, ScaleBackgroundAndPaneTools) {
    ASSERT_EQ(Show(StereoFile()), 0);
    // Each scale index maps to a dB range; indexes 4 and 9 both give 192.
    const struct {
        int index, rangeDb;
    } scales[] = {{0, 48}, {3, 144}, {4, 192}, {9, 192}, {2, 96}};
    for (const auto& s : scales) {
        Command(wxEVT_CHOICE, KivMainPage::ID_SCALE_CHOICE, s.index);
        EXPECT_EQ(page->scaleRangeDb, s.rangeDb) << s.index;
        for (MyPlotFrame* pane : {page->plot1, page->plot2}) {
            EXPECT_DOUBLE_EQ(pane->yModel.minF, -s.rangeDb);
            // One label per dB step, so a 48 dB range has 49 labels.
            EXPECT_EQ(pane->yModel.labels.GetCount(), static_cast<size_t>(s.rangeDb + 1));
        }
        // Pane 3's axis is not in dB and keeps 17 ticks and 9 labels whatever the scale.
        EXPECT_EQ(page->plot3->yModel.ticks.GetCount(), 17u);
        EXPECT_EQ(page->plot3->yModel.labels.GetCount(), 9u);
    }
    // Choosing a scale does not touch the stored range; it keeps the value it had before the
    // choices.
    EXPECT_EQ(wxGetApp().dbRange, 1) << "stored by Quit only";

    // The slider is moved as well as sent the event, so the handler finds the same value whichever
    // it reads.
    page->backgroundSlider->SetValue(100);
    Command(wxEVT_SLIDER, KivMainPage::ID_BACKGROUND, 100);
    EXPECT_EQ(wxGetApp().background, 100);
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        EXPECT_EQ(pane->viewColour, wxColour(100, 100, 100));
        EXPECT_EQ(pane->view->GetBackgroundColour(), wxColour(100, 100, 100));
    }

    // Hiding pane 2 disables synchronising to it; syncing to 1 reaches 3 only.
    page->toolBar->ToggleTool(KivMainPage::ID_SHOW_PLOT2, false);
    Command(wxEVT_MENU, KivMainPage::ID_SHOW_PLOT2, 0);
    PumpFor(30);
    EXPECT_FALSE(page->plot2->IsShown());
    EXPECT_FALSE(Enabled(KivMainPage::ID_SYNC_TO2));
    EXPECT_TRUE(Enabled(KivMainPage::ID_SYNC_TO1));
    page->plot1->Zoom(0, 2, 4.0, true);
    page->plot1->ScrollX(200, true);
    // Syncing to pane 1 copies its zoom and scroll to the visible pane 3 only; the hidden pane 2
    // stays at zoom 1.
    Command(wxEVT_MENU, KivMainPage::ID_SYNC_TO1);
    EXPECT_DOUBLE_EQ(page->plot3->view->zoomX, 4.0);
    EXPECT_EQ(page->plot3->view->scrollX, page->plot1->view->scrollX);
    EXPECT_DOUBLE_EQ(page->plot2->view->zoomX, 1.0);
    Command(wxEVT_MENU, KivMainPage::ID_SHOW_PLOT2, 1);
    PumpFor(30);
    EXPECT_TRUE(page->plot2->IsShown());
    page->plot2->Zoom(0, 2, 2.0, true);
    Command(wxEVT_MENU, KivMainPage::ID_SYNC_TO2);
    EXPECT_DOUBLE_EQ(page->plot1->view->zoomX, 2.0);
    EXPECT_DOUBLE_EQ(page->plot3->view->zoomX, 2.0);
    page->plot3->Zoom(0, 2, 3.0, true);
    Command(wxEVT_MENU, KivMainPage::ID_SYNC_TO3);
    EXPECT_DOUBLE_EQ(page->plot1->view->zoomX, 3.0);
    EXPECT_DOUBLE_EQ(page->plot2->view->zoomX, 3.0);
    // Zoom to fit resets zoom on both axes and the scroll of every pane.
    Command(wxEVT_MENU, KivMainPage::ID_ZOOM_FIT);
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        EXPECT_DOUBLE_EQ(pane->view->zoomX, 1.0);
        EXPECT_DOUBLE_EQ(pane->view->zoomY, 1.0);
        EXPECT_EQ(pane->view->scrollX, 0);
    }
    page->toolBar->ToggleTool(KivMainPage::ID_SHOW_PLOT1, false);
    Command(wxEVT_MENU, KivMainPage::ID_SHOW_PLOT1, 0);
    EXPECT_FALSE(Enabled(KivMainPage::ID_SYNC_TO1));
}

TEST_F(DisplayTest, UpdateUiRulesInEveryState) {
    // Command identifiers grouped by rule: enabled only with results, only while a stream plays,
    // only outside project mode, and always.
    const int needResults[] = {10031, 10013, 10015, 10016, 10017, 10014, 10018, 10019};
    const int needStream[] = {10032, 10033};
    const int lockedByProject[] = {10003, 10027, 10026, 10020, 10028};
    const int always[] = {10034, 10012, 10009, 10010, 10011, 10023, 10024, 10039, 10040, 10001};
    auto expect = [&](bool results, bool stream, bool project, const char* state) {
        for (int id : needResults) {
            EXPECT_EQ(Enabled(id), results) << state << " " << id;
        }
        for (int id : needStream) {
            EXPECT_EQ(Enabled(id), stream) << state << " " << id;
        }
        for (int id : lockedByProject) {
            EXPECT_EQ(Enabled(id), !project) << state << " " << id;
        }
        for (int id : always) {
            EXPECT_TRUE(Enabled(id)) << state << " " << id;
        }
        // Identifiers 10029 and 10030 follow the opposite rule: enabled only while no stream is
        // open.
        EXPECT_EQ(Enabled(10029), !stream) << state;
        EXPECT_EQ(Enabled(10030), !stream) << state;
    };
    // A non-empty file field alone does not enable the commands that need results.
    page->fileText->SetValue("x");
    expect(false, false, false, "before an analysis");
    ASSERT_EQ(Show(StereoFile()), 0);
    expect(true, false, false, "with results");
    page->projectMode = true;
    expect(true, false, true, "a project on screen");
    page->projectMode = false;
    UseDevice(AlsaTestDevices::kPlay);
    // Looping is switched on, and a non-null stream after the click shows that playback really
    // started on the test device.
    SetLoop(true);
    Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_PLAY, 1);
    ASSERT_NE(page->player.stream, nullptr);
    expect(true, true, false, "playing");
    Command(wxEVT_SKIN_BUTTON_CLICKED, KivMainPage::ID_STOP);
    expect(true, false, false, "stopped");
}

// Quit and Close store different settings: Quit stores the scale and window position, Close the
// analysis choices and position.
TEST_F(DisplayTest, QuitAndCloseStoreDifferentValues) {
    page->scaleChoice->SetSelection(3);
    page->blockChoice->SetStringSelection("10 ms");
    Command(wxEVT_CHOICE, KivMainPage::ID_BLOCK_CHOICE);
    // The position entry is deleted first, so finding it again proves this way out wrote it.
    Settings().DeleteEntry(kSectionInternal, kKeyWindowPos);
    Command(wxEVT_MENU, KivMainPage::ID_QUIT);
    EXPECT_EQ(wxGetApp().dbRange, 3);
    EXPECT_NE(Settings().GetEntryType(kSectionInternal, kKeyWindowPos), -1);
    // Quit stores the block size read at start, not the 10 ms just chosen.
    EXPECT_EQ(Stored(kKeySmallBlocks), "400") << "Quit keeps the values read at start";
    EXPECT_FALSE(page->IsShown()) << "the dialog ended";

    // Resetting the range and showing the window again shows that Close leaves the range alone.
    wxGetApp().dbRange = 1;
    page->Show();
    Settings().DeleteEntry(kSectionInternal, kKeyWindowPos);
    page->Close();
    PumpFor(30);
    // Close stores the current choices: 10 ms blocks, 600 ms RMS, 3 s averaging.
    EXPECT_EQ(Stored(kKeySmallBlocks), "10");
    EXPECT_EQ(Stored(kKeyRmsSize), "600");
    EXPECT_EQ(Stored(kKeyAveraging), "3");
    EXPECT_NE(Settings().GetEntryType(kSectionInternal, kKeyWindowPos), -1);
    EXPECT_EQ(wxGetApp().dbRange, 1) << "closing keeps the loaded scale";
}
