// The window-bound entry of AudioParser, kept in the GUI library so the
// engine itself links the base library only.
#include <wx/utils.h>

#include "AudioParser.h"
#include "GaugeFeedback.h"

int AudioParser::AnalyseFile(const wxString& path, wxGauge* gauge, int blockMs, int windowMs) {
    wxBusyCursor busy;
    GaugeFeedback feedback(gauge);
    return AnalyseFile(path, feedback, blockMs, windowMs);
}
