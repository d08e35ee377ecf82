/*
 * Gives a test its own empty HOME folder. The constructor reserves a unique temporary name, makes
 * it a folder and points HOME at it. The destructor restores HOME and deletes the folder tree.
 */
#include "TempHome.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

TempHome::TempHome() {
    path_ = wxFileName::CreateTempFileName("korvant-home");
    // CreateTempFileName makes a file, so it is removed before the same unique name becomes a
    // folder.
    wxRemoveFile(path_);
    wxMkdir(path_);
    wxGetEnv("HOME", &oldHome_);
    wxSetEnv("HOME", path_);
}

TempHome::~TempHome() {
    wxSetEnv("HOME", oldHome_);
    wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
}

wxString TempHome::File(const wxString& name) const {
    return path_ + wxFILE_SEP_PATH + name;
}
