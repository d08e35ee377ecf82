#pragma once

#include <wx/string.h>

// Associates project files (*.<extension>) with the program on the desktop:
// a shared-mime-info package, a desktop entry that opens the file with the
// executable, and the program and document icons, all under
// $XDG_DATA_HOME (default ~/.local/share). Writes only what is missing or
// names another executable; a failure changes nothing and is not reported.
void RegisterFileType(const wxString& executablePath, const wxString& extension,
                      const wxString& appName);
