// The main window's commands: the rules that enable its controls, choosing
// files, the analysis choices and the view, quitting, and playback of the
// stretch pane 1 shows.
#include "KivMainPage.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>

#include "FileChooser.h"
#include "KivApp.h"
#include "KivMainPageConstants.h"
#include "MyPlotFrame.h"
#include "SettingsKeys.h"
#include "TimeText.h"
#include "zrbButton.h"
#include "zrbFader.h"

namespace {

// GTK matches the patterns case-sensitively.
const char* const kAudioWildcard =
    "Audio files (*.wav;*.aif)|*.wav;*.aif;*.aiff;*.WAV;*.AIF;*.AIFF";

// The project name a newly browsed audio file gets; OnBrowse sets it each time it takes a new
// file.
const char* const kUnnamedProject = "Unnamed.kiv";

}  // namespace

// While Analyse runs, analysing is true, so this reports no results even if mainParser.analysed is
// still set from the previous run. Handlers reached through the analysis' yields then see nothing
// to save, print or play.
bool KivMainPage::ResultsAvailable() const {
    return mainParser.analysed && !analysing;
}

// An analysed file with zero frames still counts as results, so save and print stay enabled while
// Play does not.
bool KivMainPage::Playable() const {
    return ResultsAvailable() && mainParser.fileInfo.frames > 0;
}

// Playback is judged by whether the player holds a stream, not by the Play button's state.
bool KivMainPage::StreamOpen() const {
    return player.stream != nullptr;
}

// A host without output devices must not lock the user out of the others.
void KivMainPage::OnUpdateHostChoice(wxUpdateUIEvent& event) {
    // Both device choices lock while a stream is open, so the output cannot change under a running
    // playback.
    event.Enable(hostChoice->GetCount() > 0 && !StreamOpen());
}

void KivMainPage::OnUpdateDeviceChoice(wxUpdateUIEvent& event) {
    // The device list depends on the host, so an empty host list disables it as well.
    event.Enable(hostChoice->GetCount() > 0 && deviceChoice->GetCount() > 0 && !StreamOpen());
}

void KivMainPage::OnUpdatePlay(wxUpdateUIEvent& event) {
    // Play needs results of a file with frames, and no analysis running.
    event.Enable(Playable());
}

void KivMainPage::OnUpdateStop(wxUpdateUIEvent& event) {
    // Stop and Back to start act only on an open stream.
    event.Enable(StreamOpen());
}

void KivMainPage::OnUpdateBack(wxUpdateUIEvent& event) {
    event.Enable(StreamOpen());
}

void KivMainPage::OnUpdateSave(wxUpdateUIEvent& event) {
    // Save, print, preview and zoom-fit all follow ResultsAvailable, so none of them acts
    // mid-analysis.
    event.Enable(ResultsAvailable());
}

void KivMainPage::OnUpdatePrint(wxUpdateUIEvent& event) {
    event.Enable(ResultsAvailable());
}

void KivMainPage::OnUpdatePreview(wxUpdateUIEvent& event) {
    event.Enable(ResultsAvailable());
}

void KivMainPage::OnUpdateZoomFit(wxUpdateUIEvent& event) {
    event.Enable(ResultsAvailable());
}

void KivMainPage::OnUpdateSyncTo1(wxUpdateUIEvent& event) {
    // Pane 1's view is the source of the sync, so it must be shown.
    event.Enable(ResultsAvailable() && plot1->IsShown());
}

void KivMainPage::OnUpdateSyncTo2(wxUpdateUIEvent& event) {
    event.Enable(ResultsAvailable() && plot2->IsShown());
}

void KivMainPage::OnUpdateSyncTo3(wxUpdateUIEvent& event) {
    event.Enable(ResultsAvailable() && plot3->IsShown());
}

void KivMainPage::OnUpdateBlockChoice(wxUpdateUIEvent& event) {
    // Results loaded as a project are not reanalysed, so the analysis choices, Compare and Refresh
    // stay disabled until OnBrowse clears projectMode.
    event.Enable(!projectMode);
}

void KivMainPage::OnUpdateRmsChoice(wxUpdateUIEvent& event) {
    event.Enable(!projectMode);
}

void KivMainPage::OnUpdateAveragingChoice(wxUpdateUIEvent& event) {
    event.Enable(!projectMode);
}

void KivMainPage::OnUpdateCompare(wxUpdateUIEvent& event) {
    event.Enable(!projectMode);
}

void KivMainPage::OnUpdateRefresh(wxUpdateUIEvent& event) {
    // Refresh also needs a path in the file field.
    event.Enable(!projectMode && !fileText->GetValue().empty());
}

// Choosing files.

wxString KivMainPage::AskForFile(const wxString& title, const wxString& defaultPath,
                                 const wxString& wildcard, long style) {
    // The previous path is split into its folder (with volume) and its name, so the dialog opens
    // at the last choice; an empty default gives an empty folder and name.
    const wxFileName previous(defaultPath);
    FileRequest request;
    request.parent = this;
    request.title = title;
    request.folder = previous.GetPath(wxPATH_GET_VOLUME);
    request.name = previous.GetFullName();
    request.wildcard = wildcard;
    request.style = style;
    // An empty result means the user cancelled, and every caller then does nothing.
    return ChooseFile(request);
}

wxString KivMainPage::AskForAudioFile(const wxString& title, const wxString& defaultPath) {
    return AskForFile(title, defaultPath, wxGetTranslation(kAudioWildcard), wxFD_OPEN);
}

void KivMainPage::OnBrowse(wxCommandEvent&) {
    // An analysis yields to the event loop, so this handler can be reached during one; it must not
    // start another.
    if (analysing) {
        return;
    }
    const wxString path = AskForAudioFile(_("Select audio file"), wxGetApp().lastFile);
    if (path.empty()) {
        return;
    }
    // The path is kept both in memory and in the settings, for this run and the next.
    wxGetApp().lastFile = path;
    wxGetApp().settings.WriteString(kSectionInternal, kKeyLastFile, path);
    fileText->SetValue(path);
    audioPath = path;
    // A new audio file leaves project mode, which enables the analysis choices again.
    projectName = kUnnamedProject;
    projectMode = false;
    // The analysis runs from the timer 100 ms later, not here; OnAnalyseTimer analyses
    // wxGetApp().lastFile, which was just set.
    analyseTimer.StartOnce(100);
}

void KivMainPage::OnRefresh(wxCommandEvent&) {
    if (!analysing) {
        // The timer reanalyses lastFile with the current choice values.
        analyseTimer.StartOnce(100);
    }
}

void KivMainPage::OnCompare(wxCommandEvent&) {
    if (analysing) {
        return;
    }
    const wxString path =
        AskForAudioFile(_("Select audio file to compare"), wxGetApp().lastDiffFile);
    if (path.empty()) {
        return;
    }
    wxGetApp().lastDiffFile = path;
    wxGetApp().settings.WriteString(kSectionInternal, kKeyLastDiffFile, path);
    // The gauge is emptied and pending events are processed, so the empty gauge is drawn before
    // the comparison analysis starts.
    gauge->SetValue(0);
    wxTheApp->Yield(true);
    // CompareAndDisplay shows its own error messages, so its result is not needed here.
    CompareAndDisplay(path);
}

// Choices and view.

int KivMainPage::ChoiceValue(wxChoice* choice) const {
    // The number at the start of the entry: "50 ms" gives 50.
    long value = 0;
    choice->GetStringSelection().ToLong(&value, 10);
    return static_cast<int>(value);
}

void KivMainPage::OnBlockChoice(wxCommandEvent&) {
    // These handlers only store the value and retitle the panes; nothing is reanalysed until
    // Refresh or a new file. shownValues keeps the values of the results on screen.
    blockMs = ChoiceValue(blockChoice);
    UpdatePlotTitles();
}

void KivMainPage::OnRmsChoice(wxCommandEvent&) {
    rmsMs = ChoiceValue(rmsChoice);
    UpdatePlotTitles();
}

void KivMainPage::OnAveragingChoice(wxCommandEvent&) {
    averagingSec = ChoiceValue(averagingChoice);
    UpdatePlotTitles();
}

// which selects 0 = block, 1 = RMS, 2 = averaging. The entry text is rebuilt from the member, e.g.
// rmsMs 400 gives "400 ms". A text the choice lacks makes FindString return wxNOT_FOUND, which
// clears the selection, and any other which does nothing.
void KivMainPage::SelectChoiceByValue(int which) {
    wxChoice* choices[] = {blockChoice, rmsChoice, averagingChoice};
    const wxString texts[] = {wxString::Format("%d ms", blockMs), wxString::Format("%d ms", rmsMs),
                              wxString::Format("%d sec", averagingSec)};
    if (which >= 0 && which < 3) {
        choices[which]->SetSelection(choices[which]->FindString(texts[which]));
    }
}

void KivMainPage::OnScaleRange(wxCommandEvent& event) {
    const int index = event.GetSelection();
    // An index outside the table keeps the old range, but the panes are still set to it. Index 2
    // gives 96, so panes 1 and 2 span -96 to 0 dB.
    if (index >= 0 && index < static_cast<int>(std::size(kScaleRanges))) {
        scaleRangeDb = kScaleRanges[index];
    }
    // Only panes 1 and 2 are dB scales; pane 3 keeps its -1 to 1 axis.
    SetPaneRange(plot1, scaleRangeDb);
    SetPaneRange(plot2, scaleRangeDb);
    SetYAxisLabels();
    plot1->Refresh();
    plot2->Refresh();
}

void KivMainPage::OnBackground(wxCommandEvent&) {
    // The mask keeps the slider value in 0..255 for the colour channels.
    const int grey = backgroundSlider->GetValue() & 0xff;
    for (MyPlotFrame* pane : {plot1, plot2, plot3}) {
        pane->viewColour = wxColour(grey, grey, grey);
        pane->view->SetBackgroundColour(pane->viewColour);
        pane->Refresh();
    }
    // The grey level is kept in the app's background field.
    wxGetApp().background = grey;
}

void KivMainPage::ShowPlot(MyPlotFrame* pane, bool shown) {
    // With recursion off, only the pane itself is shown or hidden; Layout then shares out the
    // space among the visible panes.
    plotSizer->Show(pane, shown, false);
    plotSizer->Layout();
}

void KivMainPage::OnShowPlot1(wxCommandEvent& event) {
    // The event's integer is the toolbar toggle's checked state.
    ShowPlot(plot1, event.GetInt() != 0);
}

void KivMainPage::OnShowPlot2(wxCommandEvent& event) {
    ShowPlot(plot2, event.GetInt() != 0);
}

void KivMainPage::OnShowPlot3(wxCommandEvent& event) {
    ShowPlot(plot3, event.GetInt() != 0);
}

void KivMainPage::OnZoomFit(wxCommandEvent&) {
    ZoomAllToFit();
}

// The lower-numbered pane first.
void KivMainPage::SyncZoom(MyPlotFrame* source, MyPlotFrame* first, MyPlotFrame* second) {
    for (MyPlotFrame* pane : {first, second}) {
        if (pane->IsShown()) {
            pane->CopyView(source);
        }
    }
}

void KivMainPage::OnSyncZoomTo1(wxCommandEvent&) {
    SyncZoom(plot1, plot2, plot3);
}

void KivMainPage::OnSyncZoomTo2(wxCommandEvent&) {
    SyncZoom(plot2, plot1, plot3);
}

void KivMainPage::OnSyncZoomTo3(wxCommandEvent&) {
    SyncZoom(plot3, plot1, plot2);
}

// Ending the program: the two ways out store different values.

void KivMainPage::OnQuit(wxCommandEvent&) {
    // EndDialog ends the modal run without a close event, so OnCloseWindow's writes do not happen
    // on this path.
    wxGetApp().settings.SaveWindowPos(kSectionInternal, kKeyWindowPos, this);
    // No selection (a stored range the choice does not offer) keeps it.
    const int selected = scaleChoice->GetSelection();
    if (selected != wxNOT_FOUND) {
        // The stored value is the choice's index, not the range in dB.
        wxGetApp().dbRange = selected;
    }
    EndDialog(0);
}

void KivMainPage::OnCloseWindow(wxCloseEvent& event) {
    QuvConfig& settings = wxGetApp().settings;
    settings.SaveWindowPos(kSectionInternal, kKeyWindowPos, this);
    settings.WriteInt(kSectionInternal, kKeySmallBlocks, blockMs);
    settings.WriteInt(kSectionInternal, kKeyRmsSize, rmsMs);
    settings.WriteInt(kSectionInternal, kKeyAveraging, averagingSec);
    // Skip lets the default close handling go on and close the dialog.
    event.Skip();
}

// Playback of the range pane 1 shows.

float KivMainPage::FaderGain(float db) const {
    // The bottom of the scale is silence.
    return db == fader->GetMinDb() ? 0.0f : static_cast<float>(std::pow(10.0, db / 20.0));
}

void KivMainPage::OnPlay(wxCommandEvent&) {
    if (!Playable()) {
        return;
    }
    // The range is pane 1's visible blocks in frames. With 2400 frames per block and blocks 10 to
    // 20 visible, start is 24000 and end 48000; the end is capped at the file's frame count so a
    // last partial block does not run past the file.
    unsigned first = 0;
    unsigned last = 0;
    plot1->GetVisibleBlocks(first, last);
    // shownValues' block size, not the choice's, so the range matches the blocks on screen.
    const std::int64_t frames = ShownBlockFrames();
    player.start = frames * first;
    player.end = std::min<std::int64_t>(frames * last, mainParser.fileInfo.frames);
    player.gain = FaderGain(fader->GetValueDb());
    player.loop = loopButton->value;
    const wxString path = fileText->GetValue();
    const int result = player.Play(path);
    // Only result 1 gets a message; any other non-zero result counts as failure to start without
    // one.
    if (result == 1) {
        ShowError(_("Cannot play the audio file! \n%s"), path);
    }
    if (result != 0) {
        // The button shows whether anything plays: a playback already
        // running goes on, else nothing does.
        if (StreamOpen()) {
            playButton->SetValue(true);
        } else {
            StopPlayback();
        }
    }
}

void KivMainPage::OnTogglePlay(wxCommandEvent&) {
    if (!Playable()) {
        return;
    }
    // A second toggle stops a running playback instead of restarting it.
    if (StreamOpen()) {
        StopPlayback();
        return;
    }
    // The button is pressed first; if OnPlay fails, StopPlayback releases it again.
    playButton->SetValue(true);
    // OnPlay ignores its event, so an empty one serves.
    wxCommandEvent click;
    OnPlay(click);
}

void KivMainPage::OnStop(wxCommandEvent&) {
    StopPlayback();
}

void KivMainPage::OnBackToStart(wxCommandEvent&) {
    if (StreamOpen()) {
        // Rewinding needs an open stream.
        player.BackToStart();
    }
}

void KivMainPage::OnLoop(wxCommandEvent& event) {
    // An integer of 1 means loop on.
    player.loop = event.GetInt() == 1;
}

void KivMainPage::OnVolume(wxzrbFaderEvent& event) {
    // A gain change reaches a running playback through player.gain.
    player.gain = FaderGain(event.db);
}

void KivMainPage::OnPlaybackFinished(wxAudioPortEvent&) {
    StopPlayback();
}

void KivMainPage::OnHostApiChoice(wxCommandEvent&) {
    // Playback stops before the output changes, so no stream stays open on the old device.
    StopPlayback();
    const int selected = hostChoice->GetSelection();
    if (selected == wxNOT_FOUND) {
        return;
    }
    // Each host entry carries its index as client data, cast back from pointer width.
    hostApiIndex =
        static_cast<int>(reinterpret_cast<wxIntPtr>(hostChoice->GetClientData(selected)));
    // The device list is refilled for the new host, then its selection is applied.
    player.FillDeviceChoice(hostApiIndex, deviceChoice);
    ApplyDeviceChoice();
}

void KivMainPage::OnDeviceChoice(wxCommandEvent&) {
    StopPlayback();
    ApplyDeviceChoice();
}

void KivMainPage::StopPlayback() {
    // The cursors on all three panes go back, whatever was playing.
    plot1->ResetCursor();
    plot3->ResetCursor();
    plot2->ResetCursor();
    // Stops the stream, then closes the file and releases the buffer.
    player.Close();
    // Button and time label are reset even when nothing played, so this may be called at any time.
    playButton->SetValue(false);
    currentTimeLabel->SetLabel(kNoTimeText);
}

bool KivMainPage::ApplyDeviceChoice() {
    // Returns false with empty lists or no selection; deviceIndex and player.outputDevice then
    // keep their old values.
    if (hostChoice->GetCount() == 0 || deviceChoice->GetCount() == 0) {
        return false;
    }
    const int selected = deviceChoice->GetSelection();
    if (selected == wxNOT_FOUND) {
        return false;
    }
    deviceIndex =
        static_cast<int>(reinterpret_cast<wxIntPtr>(deviceChoice->GetClientData(selected)));
    // The device is used by the next Play; callers have stopped the stream already.
    player.outputDevice = deviceIndex;
    return true;
}
