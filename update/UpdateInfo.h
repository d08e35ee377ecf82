#pragma once

#include <wx/buffer.h>
#include <wx/string.h>

#include <functional>

#include "HttpGet.h"
#include "QuvStore.h"

// The update information ("KIV.uvi"): plain XML in the settings store's
// layout whose section "Update Data" holds the offered version ("Version"),
// its description ("Info", "|" for line breaks) and the enciphered download
// entries ("Data1" to "Data5").
class UpdateInfo {
  public:
    // What a server may send; a larger answer is not update information.
    static constexpr size_t maxBytes = 64 * 1024;
    // How long its fetch may take in all; the download window waits for it
    // on the GUI thread.
    static constexpr long maxSeconds = 30;

    UpdateInfo();

    // Fetches the document from url into body within the limits above; the
    // transfer's outcome.
    static HttpGet::Outcome Fetch(const wxString& url, const wxString& caFile, wxMemoryBuffer& body,
                                  const std::function<bool()>& stopRequested = nullptr);

    // Reads the document through the settings store's loader and its
    // limits; false when it does not load (every entry then reads empty).
    bool Parse(const wxMemoryBuffer& body);
    // An entry of "Update Data" as stored; empty when missing.
    wxString Entry(const wxString& key);

  private:
    QuvStore store;
};
