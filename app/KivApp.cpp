/*
 * Runs the whole program from OnInit. It reads the settings, adds the image handlers, builds the
 * main window and runs it modally, then writes the settings back. OnInit then returns false, so no
 * event loop starts. LoadSettings and SaveSettings move the same five values, under the same keys,
 * between the members and the internal section of the settings file.
 */
#include "KivApp.h"

#include <wx/image.h>
#include <wx/stdpaths.h>

#include "KivMainPage.h"
#include "RegisterFileType.h"
#include "SettingsKeys.h"

wxIMPLEMENT_CLASS(KivApp, wxApp);

wxBEGIN_EVENT_TABLE(KivApp, wxApp) wxEND_EVENT_TABLE()

KivApp::KivApp()
    : dbRange(1), background(192), lastOutput(_("Untitled.kiv")), settings(wxEmptyString) {}

void KivApp::Init() {
    commandLineFile.clear();
    background = 192;
    dbRange = 1;
}

bool KivApp::OnInit() {
    PrepareSettings();
    auto* page = new KivMainPage(nullptr, KivMainPage::ID_DIALOG, "Korvant", wxDefaultPosition,
                                 wxSize(400, 300), KivMainPage::kStyle);
    // Taken after the window is built and before its modal run, so commandLineFile is already set
    // when that run begins.
    TakeCommandLineFile(argv.GetArguments());
    page->ShowModal();
    // Runs only after the modal run has ended, so the file gets the values as the window left
    // them.
    SaveSettings();
    page->Destroy();
    // No main loop: the program ends when the main window's modal run does.
    return false;
}

void KivApp::PrepareSettings() {
    settings.SetAppPath(wxStandardPaths::Get().GetExecutablePath());
    RegisterFileType(wxStandardPaths::Get().GetExecutablePath(), "kiv", "Korvant");
    // Defaults in place before LoadSettings reads the stored values over them.
    settings.compressed = true;
    background = 192;
    dbRange = 1;
    LoadSettings();
    // A handler is added only when none of its type is present, so a second call does not register
    // a duplicate.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM)) {
        wxImage::AddHandler(new wxXPMHandler);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
}

void KivApp::TakeCommandLineFile(const wxArrayString& arguments) {
    // arguments[0] is the program itself; any argument after the first file name is ignored.
    if (arguments.size() > 1) {
        commandLineFile = arguments[1];
    }
}

void KivApp::LoadSettings() {
    settings.Load(wxEmptyString);
    settings.ReadString(kSectionInternal, kKeyLastFile, lastFile, true);
    settings.ReadString(kSectionInternal, kKeyLastOutput, lastOutput, true);
    settings.ReadString(kSectionInternal, kKeyLastDiffFile, lastDiffFile, true);
    settings.ReadInt(kSectionInternal, kKeyBackground, background, true);
    settings.ReadInt(kSectionInternal, kKeyDbRange, dbRange, true);
}

void KivApp::SaveSettings() {
    settings.WriteString(kSectionInternal, kKeyLastFile, lastFile);
    settings.WriteString(kSectionInternal, kKeyLastOutput, lastOutput);
    settings.WriteString(kSectionInternal, kKeyLastDiffFile, lastDiffFile);
    settings.WriteInt(kSectionInternal, kKeyBackground, background);
    settings.WriteInt(kSectionInternal, kKeyDbRange, dbRange);
    // Save comes after all five writes, so the file is written with the whole set.
    settings.Save(wxEmptyString);
}
