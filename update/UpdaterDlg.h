#pragma once

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>

#include "UpdateSettings.h"

// Posted by the download worker to its window, in this order of creation.
wxDECLARE_EVENT(wxEVT_DOWNLOAD_STARTED, wxNotifyEvent);
wxDECLARE_EVENT(wxEVT_DOWNLOAD_PROGRESS, wxNotifyEvent);
wxDECLARE_EVENT(wxEVT_DOWNLOAD_FINISHED, wxNotifyEvent);
// The download ended without a complete file (nothing is left on disk).
wxDECLARE_EVENT(wxEVT_DOWNLOAD_FAILED, wxNotifyEvent);

// The download window: reads the update information again, downloads the
// offered file in a worker thread into the chosen folder with progress,
// and reports where it saved it. Nothing downloaded is ever run. The file
// is written beside its target under a temporary name and takes the
// target's name only once it is complete. The window destroys itself.
class UpdaterDlg : public wxFrame, public wxThreadHelper {
  public:
    enum {
        ID_UPDATERDLG = 10000,
        ID_GAUGE = 10001,
        ID_INSTALL = 10002,
        ID_TARGET = 10003,
        ID_PANEL = 10004,
    };
    // The largest download accepted.
    static constexpr std::uint32_t maxDownloadBytes = 256u << 20;

    UpdaterDlg();
    UpdaterDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
               const wxSize& size, long style);
    ~UpdaterDlg() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void CreateControls();
    // Stacked above owner, and its messages with it, while it stays a window
    // of its own (no parent, input of its own). A window manager may keep a
    // modal window without a transient parent, as the main window is, above
    // every other window of the program that is not transient for it.
    void KeepAbove(wxWindow* owner);

    enum InfoOutcome {
        infoRead,
        infoNotFetched,  // no usable answer from the file host
        infoUnreadable,  // the key does not fit, or an entry is not enciphered text
    };
    // Reads the update information from the file host (GUI thread, busy
    // cursor): the version, the download address and the credentials. No
    // member changes unless it is read.
    InfoOutcome FetchUpdateInfo(const wxString& name);
    wxThread::ExitCode Entry() override;
    // "Could not download file.", then the window closes.
    void ShowDownloadError();

    wxTextCtrl* fileText;
    wxStaticText* sizeLabel;
    wxStaticText* downloadedLabel;
    wxGauge* gauge;
    wxTextCtrl* targetText;
    // The folder (set by the owner, ending in a separator), then the file.
    wxString targetPath;
    bool installAfterDownload;
    // The full address of the download, without user information.
    wxString downloadUrl;
    wxString userName;
    wxString password;
    wxString infoFileName;
    wxString version;
    wxString fileName;
    wxString data3;
    // Written by the worker, read by the handlers; they only feed the display.
    std::atomic<std::uint32_t> totalBytes;
    std::atomic<std::uint32_t> downloadedBytes;
    std::atomic<bool> lengthKnown;
    // Hosts, key and trust, set by the owner before the window is shown.
    UpdateSettings settings;

  private:
    void Init();
    void StartDownload(wxInitDialogEvent& event);
    bool MayWriteTarget();
    void Post(wxEventType type);
    void StopWorker();
    void Dismiss();

    void OnDownloadStarted(wxNotifyEvent& event);
    void OnDownloadProgress(wxNotifyEvent& event);
    void OnDownloadFinished(wxNotifyEvent& event);
    void OnDownloadFailed(wxNotifyEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    void ShowKb(wxStaticText* label, std::uint32_t bytes);
    void ShowProgress();

    // The worker's file until it ends; then the GUI thread's.
    wxString temporaryPath;
    bool replaceTarget;
    bool closing;

    wxDECLARE_DYNAMIC_CLASS(UpdaterDlg);
    wxDECLARE_EVENT_TABLE();
};
