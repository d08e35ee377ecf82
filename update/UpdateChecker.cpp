#include "UpdateChecker.h"

#include <wx/tokenzr.h>
#include <wx/window.h>

#include "HttpGet.h"
#include "UpdateInfo.h"

wxDEFINE_EVENT(wxEVT_UPDATE_CHECKED, wxNotifyEvent);

namespace {

// The part's leading decimal digits without leading zeros ("" for none), so
// that numbers of any length compare without overflow.
wxString LeadingNumber(const wxString& part) {
    const wxString digits = part.Left(part.find_first_not_of("0123456789"));
    const size_t first = digits.find_first_not_of('0');
    return first == wxString::npos ? wxString() : digits.Mid(first);
}

}  // namespace

UpdateChecker::UpdateChecker()
    : notifyWindow(nullptr),
      manualCheck(false),
      connectionFailed(false),
      stopRequested(false),
      ended(0, 1) {
    HttpGet::GlobalInit();
}

UpdateChecker::~UpdateChecker() = default;

bool UpdateChecker::Start() {
    return CreateThread(wxTHREAD_JOINABLE) == wxTHREAD_NO_ERROR &&
           GetThread()->Run() == wxTHREAD_NO_ERROR;
}

wxThread::ExitCode UpdateChecker::Entry() {
    newVersion = Check();
    {
        wxMutexLocker lock(notifyLock);
        if (notifyWindow) {
            wxNotifyEvent event(wxEVT_UPDATE_CHECKED, 0);
            event.SetInt(manualCheck ? 1 : 0);
            notifyWindow->GetEventHandler()->AddPendingEvent(event);
        }
    }
    ended.Post();
    return 0;
}

// The offered version when it is newer, else empty.
wxString UpdateChecker::Check() {
    wxMemoryBuffer body;
    const HttpGet::Outcome outcome =
        UpdateInfo::Fetch(url, caFile, body, [this] { return stopRequested.load(); });
    // Any answer that is not the update information, one over its size too.
    if (outcome == HttpGet::failed || outcome == HttpGet::tooLarge) {
        connectionFailed = true;
        manualCheck = false;
        return wxString();
    }
    UpdateInfo info;
    if (outcome != HttpGet::done || !info.Parse(body)) {
        return wxString();
    }
    wxString version = info.Entry("Version");
    if (version.empty()) {
        return version;
    }
    infoText = info.Entry("Info");
    infoText.Replace("|", "\n");
    version.Trim(true).Trim(false);
    return IsNewer(version, currentVersion) ? version : wxString();
}

bool UpdateChecker::IsNewer(const wxString& offered, const wxString& current) {
    if (offered == current) {
        return false;
    }
    const wxArrayString a = wxStringTokenize(offered, ".");
    const wxArrayString b = wxStringTokenize(current, ".");
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const wxString x = LeadingNumber(a[i]);
        const wxString y = LeadingNumber(b[i]);
        if (x != y) {
            return x.length() != y.length() ? x.length() > y.length() : x > y;
        }
    }
    return true;
}

bool UpdateChecker::StopAndWait(int timeoutMs) {
    stopRequested = true;
    {
        wxMutexLocker lock(notifyLock);
        notifyWindow = nullptr;
    }
    if (!GetThread() || ended.WaitTimeout(timeoutMs) != wxSEMA_NO_ERROR) {
        return false;
    }
    GetThread()->Wait();
    return true;
}
