#pragma once

#include <wx/string.h>

class QuvStore;

// The settings of the online update and the about box's links, in a section
// of their own. Nothing here has a built-in value: without them the check
// and the download fail with their usual messages.
struct UpdateSettings {
    static const char* const section;

    // Hosts as host[:port], reached over HTTPS; "http://host[:port]" is
    // accepted for a loopback host only.
    wxString checkHost;  // updateCheckHost
    wxString fileHost;   // updateFileHost
    // The 24 characters of the enciphered entries' key.
    wxString infoKey;      // updateInfoKey
    wxString supportUrl;   // supportUrl: a mailto link
    wxString homepageUrl;  // homepageUrl
    // Certificates trusted instead of the system's; for tests only.
    wxString caFile;  // testCaFile

    static UpdateSettings Read(QuvStore& store);
};
