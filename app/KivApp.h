#pragma once

#include <wx/app.h>

#include "QuvConfig.h"

// The application object: its start-up routine is the whole life of the
// program (settings, file type, the modal main window, settings again).
class KivApp : public wxApp {
  public:
    KivApp();

    bool OnInit() override;

    void Init();
    void LoadSettings();
    void SaveSettings();

    int dbRange;
    int background;
    wxString commandLineFile;
    wxString lastFile;
    wxString lastOutput;
    wxString lastDiffFile;
    QuvConfig settings;

  protected:
    // Steps of the start-up before the main window exists.
    void PrepareSettings();
    // The first argument after the program's name names a project to open.
    void TakeCommandLineFile(const wxArrayString& arguments);

  private:
    wxDECLARE_CLASS(KivApp);
    wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(KivApp);
