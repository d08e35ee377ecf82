#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxWindow;

// The toolkit's modal message box, with the same styles and results, whose
// window is titled with its caption whatever that is: GTK's leaves the
// title empty when the caption is the toolkit's default one, "Message".
int ShowMessageBox(const wxString& message, const wxString& caption, long style = wxOK | wxCENTRE,
                   wxWindow* parent = nullptr);
