#include "UpdateChecker.h"

#include <wx/tokenzr.h>
#include <wx/window.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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

struct UpdateChecker::Request {
    std::mutex lock;
    std::condition_variable changed;
    bool stop = false;
    bool finished = false;
    HttpGet::Outcome outcome = HttpGet::failed;
    std::string body;
};

UpdateChecker::UpdateChecker()
    : notifyWindow(nullptr),
      manualCheck(false),
      connectionFailed(false),
      request(std::make_shared<Request>()) {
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
    return 0;
}

// The transfer runs on a thread of its own that shares only the request, so
// that a stop ends the check at once, also where libcurl cannot call back;
// that thread then ends by itself whenever libcurl returns.
HttpGet::Outcome UpdateChecker::Fetch(wxMemoryBuffer& body) {
    std::thread([shared = request, address = url, trusted = caFile] {
        wxMemoryBuffer received;
        const HttpGet::Outcome outcome = UpdateInfo::Fetch(address, trusted, received, [&shared] {
            std::lock_guard<std::mutex> hold(shared->lock);
            return shared->stop;
        });
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->outcome = outcome;
        if (received.GetDataLen() > 0) {
            shared->body.assign(static_cast<const char*>(received.GetData()),
                                received.GetDataLen());
        }
        shared->finished = true;
        shared->changed.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(request->lock);
    request->changed.wait(hold, [this] { return request->finished || request->stop; });
    if (!request->finished) {
        return HttpGet::stopped;
    }
    body.AppendData(request->body.data(), request->body.size());
    return request->outcome;
}

// The offered version when it is newer, else empty.
wxString UpdateChecker::Check() {
    wxMemoryBuffer body;
    const HttpGet::Outcome outcome = Fetch(body);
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

void UpdateChecker::StopAndWait() {
    // First, so that the worker, once it wakes, finds no window to post to.
    {
        wxMutexLocker lock(notifyLock);
        notifyWindow = nullptr;
    }
    {
        std::lock_guard<std::mutex> hold(request->lock);
        request->stop = true;
        request->changed.notify_all();
    }
    if (GetThread()) {
        GetThread()->Wait();
    }
}
