// The main window's project files: saving, loading, and the project named
// on the command line.
#include "KivMainPage.h"

#include <wx/filedlg.h>

#include "KivApp.h"
#include "MessageBox.h"
#include "ProjectFile.h"
#include "SettingsKeys.h"

namespace {

// Translated only where it is used, at each call.
const char* const kProjectWildcard = "KIV files (*.kiv)|*.kiv";

}  // namespace

// Every project dialog starts from the last remembered project path; the callers take an empty
// result as cancelled.
wxString KivMainPage::AskForProjectFile(const wxString& title, long style) {
    return AskForFile(title, wxGetApp().lastOutput, wxGetTranslation(kProjectWildcard), style);
}

// Keeps the in-memory path and the stored setting in step, so the next session's dialogs start
// from it too.
void KivMainPage::RememberOutput(const wxString& path) {
    wxGetApp().lastOutput = path;
    wxGetApp().settings.WriteString(kSectionInternal, kKeyLastOutput, path);
}

// On failure the reason is shown and projectName keeps its old value, so the title still names the
// last project saved or loaded.
bool KivMainPage::SaveProject(const wxString& path) {
    // The values the results were made with, not choices changed since.
    const ProjectFile::Values values{audioPath, shownValues.blockMs, shownValues.rmsMs,
                                     shownValues.averagingSec};
    wxString reason;
    if (!ProjectFile::Save(path, values, mainParser, reason)) {
        ShowMessageBox(
            wxString::Format("The project could not be saved as\n%s\n\n%s.", path, reason),
            _("Error"), wxOK | wxICON_ERROR | wxCENTRE);
        return false;
    }
    projectName = path;
    return true;
}

// Nothing of the window changes until Load reports kLoaded, so a failed load leaves the current
// results shown. kNotProject returns quietly, while the other two failures show a message.
bool KivMainPage::LoadProject(const wxString& path) {
    if (IsAnalysing()) {
        return false;
    }
    ProjectFile project;
    switch (project.Load(path)) {
        case ProjectFile::kNotProject:
            return false;
        case ProjectFile::kWrongMarker:
            ShowMessageBox("This is not a valid KIV file!", "Message", wxOK | wxCENTRE);
            return false;
        case ProjectFile::kDamaged:
            ShowMessageBox(
                wxString::Format("The project file\n%s\nis damaged and was not loaded.", path),
                _("Error"), wxOK | wxICON_ERROR | wxCENTRE);
            return false;
        case ProjectFile::kLoaded:
            break;
    }
    // The curves point into the engine's arrays: they go before the arrays.
    PrepareDisplayRun();
    mainParser.SwapRecord(project.parser);
    audioPath = project.values.audioPath;
    fileText->SetValue(audioPath);
    projectName = path;
    blockMs = project.values.blockMs;
    rmsMs = project.values.rmsMs;
    averagingSec = project.values.averagingSec;
    // Until the display run shows them, times follow the loaded results.
    shownValues = {blockMs, rmsMs, averagingSec};
    // Runs after the three time values are set, so each selection sees the loaded ones.
    for (int which = 0; which < 3; ++which) {
        SelectChoiceByValue(which);
    }
    UpdatePlotTitles();
    return true;
}

void KivMainPage::OnSaveProject(wxCommandEvent&) {
    if (!ResultsAvailable()) {
        return;
    }
    const wxString path =
        AskForProjectFile(_("Save project file"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) {
        return;
    }
    // The path is remembered even when the save then fails.
    RememberOutput(path);
    SaveProject(path);
}

void KivMainPage::OnLoadProject(wxCommandEvent&) {
    if (IsAnalysing()) {
        return;
    }
    const wxString path = AskForProjectFile(_("Load project file"), wxFD_OPEN);
    if (path.empty()) {
        return;
    }
    RememberOutput(path);
    const bool loaded = LoadProject(path);
    // The gauge is reset whether or not the load worked, and pending events are processed before
    // the analysis starts.
    gauge->SetValue(0);
    if (loaded) {
        projectMode = true;
    }
    wxTheApp->Yield(true);
    if (loaded) {
        AnalyseAndDisplay(wxEmptyString);
    }
}

// Unlike the menu load, a failure here returns without resetting the gauge, and lastOutput is set
// only in memory, not written to the settings.
void KivMainPage::OnOpenProjectTimer(wxTimerEvent&) {
    const wxString path = wxGetApp().commandLineFile;
    if (path.empty() || !LoadProject(path)) {
        return;
    }
    gauge->SetValue(0);
    projectMode = true;
    wxGetApp().lastOutput = path;
    AnalyseAndDisplay(wxEmptyString);
}
