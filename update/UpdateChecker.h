#pragma once

#include <wx/buffer.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <memory>

#include "HttpGet.h"

class wxWindow;

// Posted to the notifying window when a check ends; its integer is the
// checker's manualCheck. The result stays in the checker.
wxDECLARE_EVENT(wxEVT_UPDATE_CHECKED, wxNotifyEvent);
#define EVT_UPDATE_CHECKED(func) wx__DECLARE_EVT0(wxEVT_UPDATE_CHECKED, wxNotifyEventHandler(func))

// One background update check: a joinable worker fetches the update
// information, compares the offered version with the running one, keeps
// the result here and posts wxEVT_UPDATE_CHECKED as its last action. The
// owner deletes the checker only after the worker has ended.
class UpdateChecker : public wxObject, public wxThreadHelper {
  public:
    UpdateChecker();
    ~UpdateChecker() override;

    // Creates and runs the worker; false when it could not be started.
    bool Start();
    wxThread::ExitCode Entry() override;

    // Whether the offered version is newer: at the first "."-separated part
    // where the two differ, the greater number wins; when the shared parts
    // are equal, any other text counts as newer.
    static bool IsNewer(const wxString& offered, const wxString& current);

    // At shutdown: the worker gives up at once, posts nothing more and is
    // joined. Its request, when libcurl holds it up where it cannot be ended
    // (a name lookup, a file that does not open), is left to end by itself.
    void StopAndWait();

    // Written by the owner before the start.
    wxString url;
    wxString currentVersion;
    // Written by the worker before it posts the event.
    wxString newVersion;
    wxString infoText;
    wxWindow* notifyWindow;
    bool manualCheck;
    bool connectionFailed;
    // Certificates trusted instead of the system's (tests).
    wxString caFile;

  private:
    // The request of one check, shared with the thread that runs it.
    struct Request;

    wxString Check();
    HttpGet::Outcome Fetch(wxMemoryBuffer& body);

    std::shared_ptr<Request> request;
    // Guards notifyWindow once the worker runs.
    wxMutex notifyLock;
};
