/*
 * Fetches the update information with an HttpGet capped at maxBytes and maxSeconds, appending each
 * piece to the caller's buffer, and reads it through a QuvStore whose "Update Data" section Entry
 * looks up.
 */
#include "UpdateInfo.h"

#include <wx/mstream.h>

UpdateInfo::UpdateInfo() : store("QUV Update Info") {}

HttpGet::Outcome UpdateInfo::Fetch(const wxString& url, const wxString& caFile,
                                   wxMemoryBuffer& body,
                                   const std::function<bool()>& stopRequested) {
    HttpGet get;
    get.url = url;
    get.caFile = caFile;
    get.maxBytes = maxBytes;
    get.totalSeconds = maxSeconds;
    get.onData = [&body](const char* data, size_t size) {
        body.AppendData(data, size);
        return true;
    };
    get.stopRequested = stopRequested;
    return get.Perform();
}

bool UpdateInfo::Parse(const wxMemoryBuffer& body) {
    // Checked here too, for bodies that came by another way.
    if (body.GetDataLen() > maxBytes) {
        return false;
    }
    wxMemoryInputStream in(body.GetData(), body.GetDataLen());
    return store.Load(in);
}

wxString UpdateInfo::Entry(const wxString& key) {
    wxString value;
    return store.ReadString("Update Data", key, value);
}
