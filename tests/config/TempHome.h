#pragma once

#include <wx/string.h>

// Points the user's data folder at a fresh temporary HOME for the lifetime
// of the object and removes it afterwards.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const wxString& Path() const { return path_; }
    // A file name inside the temporary folder.
    wxString File(const wxString& name) const;

  private:
    wxString path_;
    wxString oldHome_;
};
