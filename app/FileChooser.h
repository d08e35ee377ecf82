#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// What the main window asks of a file dialog.
struct FileRequest {
    wxWindow* parent = nullptr;
    wxString title;
    wxString folder;
    wxString name;
    wxString wildcard;
    long style = 0;
    // A folder dialog instead (title is its message, folder its default).
    bool chooseFolder = false;
};

// Asks the user for a path; empty when the dialog is cancelled. Every file
// and folder dialog of the main window goes through here, so a test can
// answer it.
wxString ChooseFile(const FileRequest& request);

// Replaces the real dialog (tests); an empty function restores it.
void SetFileChooser(std::function<wxString(const FileRequest&)> chooser);
