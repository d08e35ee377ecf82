#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    wxString Path(const wxString& name) const;
    // Names of the entries, sorted.
    wxArrayString Names() const;

    wxString path;
};
