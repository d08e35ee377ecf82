// Project files through the real main window: the save and load tools with
// their file dialogs, the display rebuilt from a loaded record, project
// mode, rejected files, the command-line project and playback.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AnalysisLimits.h"
#include "AppTestSupport.h"
#include "AudioFixture.h"
#include "CurveList.h"
#include "FileChooser.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "ModalCapture.h"
#include "MyPlotFrame.h"
#include "ProjectBytes.h"
#include "ProjectFile.h"
#include "SettingsKeys.h"
#include "TempFolder.h"
#include "zrbButton.h"

namespace {

// The application's settings object, which the window under test reads and writes too.
QuvConfig& Settings() {
    return wxGetApp().settings;
}

// Returns the last-output entry as stored in the settings, which can differ from
// wxGetApp().lastOutput held in memory.
wxString LastOutputEntry() {
    wxString value;
    return Settings().ReadString(kSectionInternal, kKeyLastOutput, value, false);
}

// Gives the float's exact bit pattern as eight hex digits and a space, so display comparisons are
// bit for bit; for example 1.0f gives "3f800000 ". The buffer holds those nine characters plus the
// terminator.
std::string Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[12];
    std::snprintf(text, sizeof text, "%08x ", bits);
    return text;
}

// Everything a display run shows: grid texts, pane titles, curves with
// their values bit for bit, and markers.
std::vector<std::string> Display(KivMainPage* page) {
    // One line per grid row, curve, marker and pane range, so comparing two vectors points at the
    // first line that differs.
    std::vector<std::string> lines;
    wxGrid* grid = page->grid;
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        std::string line = grid->GetRowLabelValue(row).utf8_string();
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            line += " | " + grid->GetCellValue(row, col).utf8_string();
        }
        lines.push_back(line);
    }
    // All three panes are listed in a fixed order, so the same display always gives the same
    // lines.
    for (MyPlotFrame* pane : {page->plot1, page->plot2, page->plot3}) {
        lines.push_back("pane " + pane->title.utf8_string());
        for (CurveList::compatibility_iterator node = pane->curves.GetFirst(); node;
             node = node->GetNext()) {
            const Curve* curve = node->GetData();
            std::string line = curve->name.utf8_string() + " count " +
                               std::to_string(curve->count) + " step " +
                               std::to_string(curve->xStep) + " colour " +
                               curve->colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() + ": ";
            // Each of the curve's count values goes through Bits, so even a difference in the last
            // bit or between 0 and -0 shows.
            for (int i = 0; i < curve->count; ++i) {
                line += Bits(curve->values[i]);
            }
            lines.push_back(line);
        }
        for (TicList::compatibility_iterator node = pane->xModel.markers.GetFirst(); node;
             node = node->GetNext()) {
            const TicEntry* marker = node->GetData();
            lines.push_back("marker " + std::to_string(marker->pos) + " " +
                            (marker->curve ? marker->curve->name.utf8_string() : ""));
        }
        // The pane's x range goes in too, so a change in zoom or extent counts as a different
        // display.
        lines.push_back("x range " + std::to_string(pane->xModel.maxI));
    }
    return lines;
}

int CurveCount(MyPlotFrame* pane) {
    return static_cast<int>(pane->curves.GetCount());
}

class ProjectWindowTest : public testing::Test {
  protected:
    // The deleted settings keys make each Open start from the defaults, which is why a fresh
    // window has blockMs 400. The chooser is replaced so no real file dialog ever shows.
    void SetUp() override {
        for (const char* key : {kKeyWindowPos, kKeySmallBlocks, kKeyRmsSize, kKeyAveraging}) {
            Settings().DeleteEntry(kSectionInternal, key);
        }
        wxGetApp().lastOutput = "Untitled.kiv";
        wxGetApp().commandLineFile.clear();
        // Each request is recorded for the test to check, and the current value of answer is
        // returned as the chosen path, or an empty string for a cancel.
        SetFileChooser([this](const FileRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    void TearDown() override {
        // The window is closed before the chooser is reset, so nothing still open can reach the
        // empty chooser.
        Close();
        SetFileChooser({});
        wxGetApp().commandLineFile.clear();
    }

    KivMainPage* Open() { return page = OpenMainPage(); }
    // Safe to call twice, because page is cleared after Destroy; the pump lets wx finish the
    // delayed destruction of the top-level window before the next Open.
    void Close() {
        if (page) {
            page->Destroy();
            page = nullptr;
            PumpFor(20);
        }
    }

    // Ten seconds of noise at 8 kHz, the first 400 ms silent.
    wxString WriteAudio(const std::string& name, int channels) {
        // At 8000 Hz, 80000 samples per channel are 10 s, and 3200 zeroed samples per channel are
        // the first 400 ms.
        std::vector<float> samples = AudioFixture::Noise(80000 * channels, 9);
        std::fill_n(samples.begin(), 3200 * channels, 0.0f);
        return wxString::FromUTF8(audio.Write(name, samples, channels, 8000));
    }

    // A project of noise analysed into `blocks` blocks, saved as `name`.
    wxString WriteProject(const char* name, int channels, int blocks,
                          const ProjectFile::Values& values) {
        ProjectFile project;
        AnalyseNoise(project.parser, channels, blocks);
        project.values = values;
        wxString reason;
        // An EXPECT is used because ASSERT can only appear in a gtest function that returns void.
        EXPECT_TRUE(ProjectFile::Save(folder.Path(name), project.values, project.parser, reason))
            << reason;
        return folder.Path(name);
    }

    // Opens the window and loads the project through the tool.
    void OpenAndLoad(const wxString& kiv) {
        Open();
        // The chooser returns answer, so it has to be set before the load command runs.
        answer = kiv;
        Command(KivMainPage::ID_LOAD_PROJECT);
    }

    // The event goes straight to the page's handler and is handled before Command returns, as a
    // click on the tool or control would be.
    void Command(int id, wxEventType type = wxEVT_TOOL) {
        wxCommandEvent event(type, id);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    }

    // Browse for the file and wait for its display run.
    void Analyse(const wxString& path) {
        answer = path;
        Command(KivMainPage::ID_BROWSE, wxEVT_BUTTON);
        // The analysis is finished only when its timer has stopped, no run is active and plot1 has
        // curves; the wait gives up after 10000.
        ASSERT_TRUE(PumpUntil(
            [&] {
                return !page->analyseTimer.IsRunning() && !page->IsAnalysing() &&
                       CurveCount(page->plot1) > 0;
            },
            10000));
    }

    bool Enabled(int id) {
        // Enabled states are set by update-UI handlers, so they are run first. Plain toolbar tools
        // are asked through the toolbar, and anything else is looked up as a window by its id.
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        if (wxToolBarToolBase* tool = page->toolBar->FindById(id)) {
            if (!tool->IsControl()) {
                return page->toolBar->GetToolEnabled(id);
            }
        }
        return page->FindWindow(id)->IsEnabled();
    }

    AudioFixture audio;
    TempFolder folder;
    KivMainPage* page = nullptr;
    // Every file request made through the chooser, in order.
    std::vector<FileRequest> requests;
    // The path the chooser returns on its next call.
    wxString answer;
};

}  // namespace

TEST_F(ProjectWindowTest, SavedAnalysisShowsAgainInAFreshWindow) {
    // The same round trip is run for stereo and for mono, each time with its own project file.
    for (int channels : {2, 1}) {
        SCOPED_TRACE(channels);
        const wxString wav = WriteAudio("take.wav", channels);
        const wxString kiv = folder.Path(channels == 2 ? "stereo.kiv" : "mono.kiv");
        Open();
        // Values differing from the defaults, set before the analysis, show whether the load
        // restores them or a new window's defaults stay.
        page->blockMs = 100;
        page->rmsMs = 400;
        page->averagingSec = 3;
        page->UpdatePlotTitles();
        Analyse(wav);
        const std::vector<std::string> analysed = Display(page);
        // The grid has 10 rows for stereo and 7 for mono.
        ASSERT_EQ(page->grid->GetNumberRows(), channels == 2 ? 10 : 7);

        requests.clear();
        answer = kiv;
        // The save dialog has to offer the file name of the last output from before this save.
        const wxString previousOutput = wxGetApp().lastOutput;
        Command(KivMainPage::ID_SAVE_PROJECT);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].parent, page);
        EXPECT_EQ(requests[0].title, "Save project file");
        EXPECT_EQ(requests[0].wildcard, "KIV files (*.kiv)|*.kiv");
        EXPECT_EQ(requests[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        // After the save, the last output in memory and in settings and the project name all point
        // at the new file, but the window stays out of project mode.
        EXPECT_EQ(requests[0].name, wxFileName(previousOutput).GetFullName());
        EXPECT_EQ(wxGetApp().lastOutput, kiv);
        EXPECT_EQ(LastOutputEntry(), kiv);
        EXPECT_EQ(page->projectName, kiv);
        EXPECT_FALSE(page->projectMode);
        const Bytes record = RecordBytes(page->mainParser);
        Close();

        // A fresh window with other analysis values loads it.
        Open();
        // A fresh window starts at 400 ms, so the 100 ms checked after the load can only come from
        // the project.
        ASSERT_EQ(page->blockMs, 400);
        requests.clear();
        Command(KivMainPage::ID_LOAD_PROJECT);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, "Load project file");
        EXPECT_EQ(requests[0].style, wxFD_OPEN);
        EXPECT_EQ(requests[0].wildcard, "KIV files (*.kiv)|*.kiv");
        // The load dialog opens in the folder of the last output and offers its file name.
        EXPECT_EQ(requests[0].folder, folder.path);
        EXPECT_EQ(requests[0].name, wxFileName(kiv).GetFullName());
        // The rebuilt display matches the analysed one line for line, curve values included.
        EXPECT_EQ(Display(page), analysed);
        EXPECT_EQ(RecordBytes(page->mainParser), record);
        EXPECT_TRUE(page->projectMode);
        EXPECT_EQ(page->projectName, kiv);
        EXPECT_EQ(page->fileText->GetValue(), wav);
        EXPECT_EQ(page->audioPath, wav);
        EXPECT_EQ(page->blockMs, 100);
        EXPECT_EQ(page->averagingSec, 3);
        EXPECT_EQ(page->plot1->title, "Peak/RMS 100ms");
        EXPECT_EQ(page->blockChoice->GetStringSelection(), "100 ms");
        EXPECT_EQ(page->rmsChoice->GetStringSelection(), "400 ms");
        EXPECT_EQ(page->averagingChoice->GetStringSelection(), "3 sec");
        // Cell (0, 0) has to show the loaded block size, not the default of a fresh window.
        EXPECT_TRUE(page->grid->GetCellValue(0, 0).Contains("100 ms"));
        // Project mode locks the analysis choices, Refresh and Compare.
        for (int id :
             {KivMainPage::ID_BLOCK_CHOICE, KivMainPage::ID_RMS_CHOICE,
              KivMainPage::ID_AVERAGING_CHOICE, KivMainPage::ID_REFRESH, KivMainPage::ID_COMPARE}) {
            EXPECT_FALSE(Enabled(id)) << id;
        }
        for (int id : {KivMainPage::ID_SAVE_PROJECT, KivMainPage::ID_LOAD_PROJECT,
                       KivMainPage::ID_PLAY, KivMainPage::ID_ZOOM_FIT, KivMainPage::ID_PRINT}) {
            EXPECT_TRUE(Enabled(id)) << id;
        }

        // Saved again right away, it keeps its own audio path and values.
        wxGetApp().lastFile = "/elsewhere/other.wav";
        answer = folder.Path("again.kiv");
        Command(KivMainPage::ID_SAVE_PROJECT);
        EXPECT_TRUE(page->projectMode);
        ProjectFile again;
        ASSERT_EQ(again.Load(folder.Path("again.kiv")), ProjectFile::kLoaded);
        EXPECT_EQ(again.values.audioPath, wav);
        EXPECT_EQ(again.values.blockMs, 100);
        EXPECT_EQ(again.values.rmsMs, 400);
        EXPECT_EQ(again.values.averagingSec, 3);
        EXPECT_EQ(RecordBytes(again.parser), record);
        Close();
    }
}

// Choices changed after the analysis apply to the next one; a save in
// between keeps the values its results were made with.
TEST_F(ProjectWindowTest, SaveKeepsTheValuesOfTheResultsShown) {
    const wxString wav = WriteAudio("take.wav", 2);
    Open();
    page->blockMs = 100;
    page->rmsMs = 400;
    page->averagingSec = 3;
    Analyse(wav);
    // Each choice is changed through its control and event; the ASSERT below shows the new block
    // size has taken effect.
    page->blockChoice->SetStringSelection("10 ms");
    Command(KivMainPage::ID_BLOCK_CHOICE, wxEVT_CHOICE);
    page->rmsChoice->SetStringSelection("1800 ms");
    Command(KivMainPage::ID_RMS_CHOICE, wxEVT_CHOICE);
    page->averagingChoice->SetStringSelection("15 sec");
    Command(KivMainPage::ID_AVERAGING_CHOICE, wxEVT_CHOICE);
    ASSERT_EQ(page->blockMs, 10);
    answer = folder.Path("shown.kiv");
    Command(KivMainPage::ID_SAVE_PROJECT);
    ProjectFile saved;
    ASSERT_EQ(saved.Load(answer), ProjectFile::kLoaded);
    // The file keeps 100, 400 and 3 from the analysis shown, not 10, 1800 and 15.
    EXPECT_EQ(saved.values.blockMs, 100);
    EXPECT_EQ(saved.values.rmsMs, 400);
    EXPECT_EQ(saved.values.averagingSec, 3);
    EXPECT_EQ(saved.parser.blockCount, page->mainParser.blockCount);
}

TEST_F(ProjectWindowTest, BrowseEndsProjectModeAndKeepsTheLoadedValues) {
    const wxString wav = WriteAudio("take.wav", 2);
    // A project of 100 blocks at 10 ms and 600 ms RMS, over the 10 s audio file.
    OpenAndLoad(WriteProject("p.kiv", 2, 100, {wav, 10, 600, 6}));
    ASSERT_TRUE(page->projectMode);
    EXPECT_EQ(page->blockChoice->GetStringSelection(), "10 ms");
    Analyse(wav);
    EXPECT_FALSE(page->projectMode);
    EXPECT_TRUE(Enabled(KivMainPage::ID_BLOCK_CHOICE));
    // The next analysis uses the values the project brought.
    EXPECT_EQ(page->mainParser.blockCount, 1000);
    EXPECT_EQ(page->plot2->title, "Loudness 600ms");
}

TEST_F(ProjectWindowTest, RejectedFilesLeaveTheDisplayAsItWas) {
    const wxString wav = WriteAudio("take.wav", 2);
    WriteProject("valid.kiv", 2, 50, {wav, 10, 400, 8});
    // The damaged cases come from a valid project's decompressed bytes, and each one carries the
    // status the reader should give it.
    std::vector<DamagedProject> cases = DamagedProjects(
        Decompress(ReadFileBytes(WriteProject("source.kiv", 2, 100, {"C:\\a.wav", 10, 400, 8}))));
    for (const Bytes& bomb : ZlibBombs()) {
        cases.push_back({"bomb", bomb, ProjectFile::kDamaged});
    }
    // Rejection is tested over a plain analysis and over a loaded project, since both have to stay
    // as they were.
    for (bool fromProject : {false, true}) {
        Open();
        if (fromProject) {
            answer = folder.Path("valid.kiv");
            Command(KivMainPage::ID_LOAD_PROJECT);
            ASSERT_TRUE(page->projectMode);
        } else {
            Analyse(wav);
        }
        const std::vector<std::string> before = Display(page);
        const Bytes record = RecordBytes(page->mainParser);
        const wxString name = page->projectName;
        int index = 0;
        for (const DamagedProject& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case is written to a file of its own, so the message can be checked for that
            // file's path.
            answer = folder.Path(wxString::Format("damaged%d.kiv", index++));
            ASSERT_TRUE(WriteFileBytes(answer, c.file));
            ModalCapture capture;
            Command(KivMainPage::ID_LOAD_PROJECT);
            PumpFor(5);
            // A file that is not a project is ignored silently; a wrong marker gets a "Message"
            // box; every other rejection gets an "Error" box naming the file and saying it is
            // damaged.
            if (c.expected == ProjectFile::kNotProject) {
                EXPECT_TRUE(capture.Dialogs().empty());
            } else {
                ASSERT_EQ(capture.Dialogs().size(), 1u);
                const CapturedDialog& dialog = capture.Dialogs()[0];
                if (c.expected == ProjectFile::kWrongMarker) {
                    EXPECT_EQ(dialog.caption, "Message");
                    EXPECT_EQ(dialog.message, "This is not a valid KIV file!");
                    EXPECT_EQ(dialog.style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
                } else {
                    EXPECT_EQ(dialog.caption, "Error");
                    EXPECT_TRUE(dialog.message.Contains(answer)) << dialog.message;
                    EXPECT_TRUE(dialog.message.Contains("damaged")) << dialog.message;
                }
            }
            // ASSERT stops the loop at the first case that changed the display, so later cases do
            // not repeat the failure.
            ASSERT_EQ(Display(page), before);
            ASSERT_EQ(RecordBytes(page->mainParser), record);
            EXPECT_EQ(page->projectMode, fromProject);
            EXPECT_EQ(page->projectName, name);
            // The dialog's choice is remembered all the same.
            EXPECT_EQ(wxGetApp().lastOutput, answer);
        }
        // A missing file is silent too.
        answer = folder.Path("missing.kiv");
        ModalCapture capture;
        Command(KivMainPage::ID_LOAD_PROJECT);
        EXPECT_TRUE(capture.Dialogs().empty());
        EXPECT_EQ(Display(page), before);
        Close();
    }
}

TEST_F(ProjectWindowTest, FailedSaveTellsTheUserAndKeepsTheOldFile) {
    Open();
    Analyse(WriteAudio("take.wav", 2));
    answer = folder.Path("kept.kiv");
    // A three-byte file is the old file that has to survive, and a folder named like a project
    // file is a target that cannot be written.
    ASSERT_TRUE(WriteFileBytes(answer, {1, 2, 3}));
    ASSERT_TRUE(wxFileName::Mkdir(answer + ".dir"));
    const wxString name = page->projectName;
    // The rename cannot replace a folder; a folder that does not exist
    // takes no temporary file.
    for (const wxString& target : {answer + ".dir", folder.path + "/none/p.kiv"}) {
        answer = target;
        ModalCapture capture;
        Command(KivMainPage::ID_SAVE_PROJECT);
        ASSERT_EQ(capture.Dialogs().size(), 1u);
        EXPECT_EQ(capture.Dialogs()[0].caption, "Error");
        EXPECT_TRUE(capture.Dialogs()[0].message.Contains(target)) << capture.Dialogs()[0].message;
        EXPECT_TRUE(capture.Dialogs()[0].style & wxICON_ERROR);
        EXPECT_EQ(page->projectName, name);
    }
    // The failed saves never touched the old file.
    EXPECT_EQ(ReadFileBytes(folder.Path("kept.kiv")), Bytes({1, 2, 3}));
    // No temporary file stays behind.
    wxArrayString names;
    names.Add("kept.kiv");
    names.Add("kept.kiv.dir");
    // Only the old file and the folder are left, with no temporary file from either save.
    EXPECT_EQ(folder.Names(), names);
}

// More blocks than a project can hold are refused when saving, as loading
// would refuse them: the "Error" box, and the old file stays.
TEST_F(ProjectWindowTest, SaveRefusesMoreBlocksThanALoadAccepts) {
    Open();
    Analyse(WriteAudio("take.wav", 1));
    answer = folder.Path("kept.kiv");
    // A normal save first gives the old file whose bytes must survive the refused save.
    Command(KivMainPage::ID_SAVE_PROJECT);
    const Bytes kept = ReadFileBytes(answer);
    ASSERT_FALSE(kept.empty());
    // The results of a file of one block too many, their values all in one
    // buffer of the test's, which the engine gives back whatever happens.
    struct Lent {
        AudioParser& parser;
        std::vector<float> values;
        ~Lent() {
            parser.channelData[0] = parser.channelData[1] = ChannelArrays();
            parser.stereoWeight = parser.correlation = nullptr;
            parser.blockCount = parser.loudnessCount = 0;
            parser.analysed = false;
        }
    };
    page->PrepareDisplayRun();
    // The parser's own arrays are freed first, so that only the lent buffer is referenced
    // afterwards.
    page->mainParser.FreeArrays();
    // One block more than a saved record may hold.
    const int blocks = AudioParser::kMaxRecordBlocks + 1;
    Lent lent{page->mainParser, std::vector<float>(blocks, -20.0f)};
    AudioParser& parser = lent.parser;
    float* values = lent.values.data();
    // Every array points into the same buffer of blocks floats, which is long enough for each
    // count set below.
    parser.channelData[0] = {values, values, values};
    parser.channelData[1].loudDb = values;
    parser.stereoWeight = parser.correlation = values;
    parser.blockCount = parser.loudnessCount = blocks;
    parser.fileInfo.frames = static_cast<sf_count_t>(blocks) * 80;
    {
        ModalCapture capture;
        Command(KivMainPage::ID_SAVE_PROJECT);
        ASSERT_EQ(capture.Dialogs().size(), 1u);
        EXPECT_EQ(capture.Dialogs()[0].caption, "Error");
        EXPECT_TRUE(capture.Dialogs()[0].message.Contains(answer)) << capture.Dialogs()[0].message;
        EXPECT_TRUE(capture.Dialogs()[0].message.Contains("more than a project holds"))
            << capture.Dialogs()[0].message;
    }
    // The refused save left the old file byte for byte and no temporary file.
    EXPECT_EQ(ReadFileBytes(answer), kept);
    EXPECT_EQ(folder.Names(), wxArrayString(1, "kept.kiv"));
}

// The temporary file of a save has a short name of its own, so a project
// name as long as the folder allows saves; a name too long for the folder
// is reported with the system's reason, not as the folder's fault.
TEST_F(ProjectWindowTest, SaveBesideALongNameUsesAShortTemporaryName) {
    Open();
    Analyse(WriteAudio("take.wav", 2));
    // 251 letters plus ".kiv" make a 255-byte name, the longest this test expects the folder to
    // take.
    const wxString longest = wxString('p', 251) + ".kiv";  // 255 bytes
    answer = folder.Path(longest);
    {
        ModalCapture capture;
        Command(KivMainPage::ID_SAVE_PROJECT);
        // No dialog is expected; if one shows, its message is printed.
        EXPECT_TRUE(capture.Dialogs().empty())
            << (capture.Dialogs().empty() ? "" : capture.Dialogs()[0].message);
    }
    EXPECT_EQ(page->projectName, answer);
    // Only the long file is in the folder, so the temporary file was renamed or removed.
    EXPECT_EQ(folder.Names(), wxArrayString(1, longest));
    ProjectFile project;
    EXPECT_EQ(project.Load(answer), ProjectFile::kLoaded);

    // One letter more gives a 256-byte name, one byte over that length.
    answer = folder.Path(wxString('q', 252) + ".kiv");  // 256 bytes
    ModalCapture capture;
    Command(KivMainPage::ID_SAVE_PROJECT);
    ASSERT_EQ(capture.Dialogs().size(), 1u);
    const wxString message = capture.Dialogs()[0].message;
    // The message has to carry the system's text for a name that is too long and must not blame
    // the folder.
    EXPECT_TRUE(message.Contains(wxSysErrorMsgStr(ENAMETOOLONG))) << message;
    EXPECT_FALSE(message.Contains("folder")) << message;
    EXPECT_EQ(folder.Names(), wxArrayString(1, longest)) << "no temporary file stays";
}

TEST_F(ProjectWindowTest, CommandLineProjectOpensAfterTheWindowShows) {
    const wxString wav = WriteAudio("take.wav", 2);
    WriteProject("cli.kiv", 2, 100, {wav, 10, 400, 8});
    // The stored last-output entry is set beforehand, so the check below shows that opening the
    // command-line project does not write it.
    Settings().WriteString(kSectionInternal, kKeyLastOutput, "before.kiv");
    wxGetApp().commandLineFile = folder.Path("cli.kiv");
    Open();
    // The project loads only after the window shows, so the test pumps until plot1 has its 4
    // curves.
    ASSERT_TRUE(PumpUntil([&] { return CurveCount(page->plot1) == 4; }, 5000));
    EXPECT_EQ(CurveCount(page->plot2), 2);
    EXPECT_EQ(CurveCount(page->plot3), 2);
    EXPECT_EQ(page->grid->GetNumberRows(), 10);
    EXPECT_TRUE(page->projectMode);
    // The progress gauge stays at 0, since a loaded project runs no analysis.
    EXPECT_EQ(page->gauge->GetValue(), 0);
    EXPECT_EQ(wxGetApp().lastOutput, folder.Path("cli.kiv"));
    // The application writes it at exit, not the timer.
    EXPECT_EQ(LastOutputEntry(), "before.kiv");
    Close();

    // A missing project: nothing happens.
    wxGetApp().commandLineFile = folder.Path("none.kiv");
    wxGetApp().lastOutput = "Untitled.kiv";
    {
        ModalCapture capture;
        Open();
        PumpFor(300);
        EXPECT_TRUE(capture.Dialogs().empty());
        EXPECT_FALSE(page->projectMode);
        EXPECT_FALSE(page->mainParser.analysed);
        EXPECT_EQ(wxGetApp().lastOutput, "Untitled.kiv");
    }
}

TEST_F(ProjectWindowTest, LoadedProjectPlaysItsAudioFileWhenItExists) {
    const wxString wav = WriteAudio("take.wav", 2);
    // A project whose audio file exists can start playback from project mode.
    OpenAndLoad(WriteProject("p.kiv", 2, 1000, {wav, 10, 400, 8}));
    ASSERT_TRUE(page->projectMode);
    // The menu event stands for the space bar, and a stream only exists once playback has started.
    Command(KivMainPage::ID_TOGGLE_PLAY, wxEVT_MENU);
    EXPECT_NE(page->player.stream, nullptr);
    page->StopPlayback();
}

// A project whose audio file moved away or broke still shows; Play and the
// space bar then tell the user, once, and leave the Play button unset.
TEST_F(ProjectWindowTest, PlayWithoutItsAudioFileSaysSoOnce) {
    const wxString wav = WriteAudio("take.wav", 2);
    const wxString kiv = WriteProject("p.kiv", 2, 1000, {wav, 10, 400, 8});
    // Only the four header letters, so the file exists but cannot be read as audio.
    const Bytes notAudio = {'R', 'I', 'F', 'F'};
    // The spoilers run in order on the same path: first the file is removed, then it is written
    // back as the short non-audio file.
    const struct {
        const char* what;
        std::function<bool()> spoil;
    } files[] = {
        {"moved away", [&] { return wxRemoveFile(wav); }},
        {"not audio", [&] { return WriteFileBytes(wav, notAudio); }},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        ASSERT_TRUE(file.spoil());
        OpenAndLoad(kiv);
        ASSERT_TRUE(page->projectMode);
        EXPECT_EQ(CurveCount(page->plot1), 4);
        // Both ways of starting playback have to fail the same way, with one error box each.
        for (bool spaceBar : {true, false}) {
            SCOPED_TRACE(spaceBar ? "space bar" : "Play");
            ModalCapture capture;
            if (spaceBar) {
                Command(KivMainPage::ID_TOGGLE_PLAY, wxEVT_MENU);
            } else {
                // The button is set first, as a real click sets it before its event, so the check
                // below shows the failure reset it.
                page->playButton->SetValue(true);  // as the click does
                Command(KivMainPage::ID_PLAY, wxEVT_SKIN_BUTTON_CLICKED);
            }
            EXPECT_EQ(page->player.stream, nullptr);
            EXPECT_FALSE(page->playButton->value);
            ASSERT_EQ(capture.Dialogs().size(), 1u);
            EXPECT_TRUE(capture.Dialogs()[0].message.Contains(wav)) << capture.Dialogs()[0].message;
            EXPECT_TRUE(capture.Dialogs()[0].style & wxICON_ERROR);
        }
        Close();
    }
}

// Projects at the limits of what is accepted show, draw and zoom.
TEST_F(ProjectWindowTest, ExtremeButValidProjectsShow) {
    // Each case changes the defaults to a limit the reader still accepts: extreme block, RMS and
    // averaging values, huge or infinite values, mono, and no blocks at all.
    const std::function<void(ProjectFields&)> cases[] = {
        [](ProjectFields& f) {
            f.blockMs = 1, f.rmsMs = kMaxRmsMs, f.averagingSec = kMaxAveragingSec;
            f.frames = 16, f.maxPeakFrame = 15, f.loudness = 2;
        },
        [](ProjectFields& f) { f.frames = INT64_MAX, f.value = INFINITY; },
        [](ProjectFields& f) { f.value = -1e300, f.channels = 1; },
        [](ProjectFields& f) {
            f.value = 1e30, f.blockMs = kMaxBlockMs, f.samplerate = 69, f.frames = 8280;
        },
        [](ProjectFields& f) {
            f.blocks = 0, f.loudness = 0, f.maxPeakFrame = 0, f.maxRmsBlock = 0;
        },
    };
    Open();
    int index = 0;
    for (const auto& change : cases) {
        SCOPED_TRACE(index);
        ProjectFields fields;
        change(fields);
        answer = folder.Path(wxString::Format("extreme%d.kiv", index++));
        // The fields are compressed before writing, as a saved project is.
        ASSERT_TRUE(WriteFileBytes(answer, Compress(fields.Plain())));
        Command(KivMainPage::ID_LOAD_PROJECT);
        ASSERT_TRUE(page->projectMode);
        EXPECT_EQ(page->mainParser.blockCount, fields.blocks);
        // The repaint and zoom fit run the drawing and zoom code on these values; the test passes
        // if they finish without failing.
        page->Refresh();
        page->Update();
        PumpFor(50);
        Command(KivMainPage::ID_ZOOM_FIT);
        PumpFor(20);
        // Leaving project mode makes the ASSERT above show that this next load, and not an earlier
        // one, set it.
        page->projectMode = false;
    }
}

// The README's first look: the demo opens from the command line in the
// repository's root with every curve, and plays its audio file from there.
TEST_F(ProjectWindowTest, DemoProjectShowsEverythingAndPlays) {
    // The demo program writes its files into the temporary folder and has to exit with 0.
    ASSERT_EQ(wxExecute(wxString::Format("\"%s\" \"%s\"", KORVANT_DEMO, folder.path), wxEXEC_SYNC),
              0);
    const wxString previous = wxGetCwd();
    // The demo project is opened by a relative path, so the working directory is set to the
    // folder; it is restored at the end.
    ASSERT_TRUE(wxSetWorkingDirectory(folder.path));
    wxGetApp().commandLineFile = "examples/demo.kiv";
    Open();
    // EXPECT rather than ASSERT, so the test still reaches the line that restores the working
    // directory.
    const bool shown = PumpUntil([&] { return CurveCount(page->plot1) == 4; }, 5000);
    EXPECT_TRUE(shown);
    EXPECT_EQ(CurveCount(page->plot2), 2);
    EXPECT_EQ(CurveCount(page->plot3), 2);
    EXPECT_EQ(page->grid->GetNumberRows(), 10);
    // The file field shows the audio path as stored in the project, relative to the working
    // directory.
    EXPECT_EQ(page->fileText->GetValue(), "examples/demo.wav");
    Command(KivMainPage::ID_TOGGLE_PLAY, wxEVT_MENU);
    EXPECT_NE(page->player.stream, nullptr);
    page->StopPlayback();
    wxSetWorkingDirectory(previous);
}
