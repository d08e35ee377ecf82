/*
 * Makes a unique empty folder under the system's temporary folder by creating a temporary file and
 * putting a folder in its place. It lists the folder's entries in sorted order and removes
 * everything when destroyed.
 */
#include "TempFolder.h"

#include <wx/dir.h>
#include <wx/filename.h>

TempFolder::TempFolder() {
    const wxString file = wxFileName::CreateTempFileName("korvant-project");
    wxRemoveFile(file);
    wxFileName::Mkdir(file);
    path = file;
}

TempFolder::~TempFolder() {
    wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempFolder::Path(const wxString& name) const {
    return wxFileName(path, name).GetFullPath();
}

wxArrayString TempFolder::Names() const {
    wxArrayString names;
    wxDir dir(path);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        names.Add(name);
    }
    names.Sort();
    return names;
}
