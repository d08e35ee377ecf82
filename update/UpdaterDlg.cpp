/*
 * Downloads one update file in a window. Create queues an init event, so StartDownload runs on a
 * later pass of the event loop; it fetches and deciphers the update information on the GUI thread
 * and settles the address and target. A joinable worker, Entry, then downloads into a temporary
 * file beside the target and posts started, progress, finished or failed events; their handlers
 * show sizes and progress and, on success, rename the file into place. The worker writes
 * lengthKnown, totalBytes and downloadedBytes before posting the event that reads them, and
 * closing makes each later event do nothing once Dismiss has run.
 */
#include "UpdaterDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>

#include <gtk/gtk.h>

#include "CryptField.h"
#include "HttpGet.h"
#include "MessageBox.h"
#include "UpdateAddress.h"
#include "UpdateInfo.h"

// Posted by the worker through Post and handled on the GUI thread.
wxDEFINE_EVENT(wxEVT_DOWNLOAD_STARTED, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_DOWNLOAD_PROGRESS, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_DOWNLOAD_FINISHED, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_DOWNLOAD_FAILED, wxNotifyEvent);

wxIMPLEMENT_DYNAMIC_CLASS(UpdaterDlg, wxFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(UpdaterDlg, wxFrame)
    EVT_INIT_DIALOG(UpdaterDlg::StartDownload)
    EVT_CLOSE(UpdaterDlg::OnCloseWindow)
    EVT_BUTTON(wxID_CANCEL, UpdaterDlg::OnCancel)
    wx__DECLARE_EVT0(wxEVT_DOWNLOAD_STARTED, wxNotifyEventHandler(UpdaterDlg::OnDownloadStarted))
    wx__DECLARE_EVT0(wxEVT_DOWNLOAD_PROGRESS, wxNotifyEventHandler(UpdaterDlg::OnDownloadProgress))
    wx__DECLARE_EVT0(wxEVT_DOWNLOAD_FINISHED, wxNotifyEventHandler(UpdaterDlg::OnDownloadFinished))
    wx__DECLARE_EVT0(wxEVT_DOWNLOAD_FAILED, wxNotifyEventHandler(UpdaterDlg::OnDownloadFailed))
wxEND_EVENT_TABLE()
// clang-format on

namespace {
const int kBorder = 5;
// One gauge step per 4096 bytes.
const std::uint32_t kStepBytes = 4096;

// GTK takes all input from the windows of a group while one of them runs
// modally, as the main window does for the whole run: the download window
// gets a group of its own, so its Cancel button can be pressed. Its message
// boxes join it as its transients.
void LeaveModalGroup(wxWindow* window) {
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(window->GetHandle()));
    g_object_unref(group);
}

// A file that replaces another takes its permissions, without set-id bits
// (the content is new).
void KeepPermissions(const wxString& replaced, const wxString& file) {
    // Only the permission bits carry over: a replaced file of mode 04755 gives the new one 0755;
    // when the old file cannot be read nothing changes.
    wxStructStat old;
    if (wxStat(replaced, &old) == 0) {
        wxFileName(file).SetPermissions(old.st_mode & 0777);
    }
}

}  // namespace

// Joinable so that StopWorker can wait for the worker.
UpdaterDlg::UpdaterDlg() : wxThreadHelper(wxTHREAD_JOINABLE) {
    Init();
}

UpdaterDlg::UpdaterDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxThreadHelper(wxTHREAD_JOINABLE) {
    Init();
    Create(parent, id, caption, pos, size, style);
}

UpdaterDlg::~UpdaterDlg() {
    // The worker is joined first, so it no longer sets temporaryPath.
    StopWorker();
    // A download that was never confirmed as saved goes with the window.
    if (!temporaryPath.empty()) {
        wxLogNull quiet;
        wxRemoveFile(temporaryPath);
    }
}

void UpdaterDlg::Init() {
    fileText = nullptr;
    sizeLabel = nullptr;
    downloadedLabel = nullptr;
    gauge = nullptr;
    targetText = nullptr;
    installAfterDownload = false;
    totalBytes = 0;
    downloadedBytes = 0;
    lengthKnown = false;
    replaceTarget = false;
    closing = false;
}

bool UpdaterDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& pos, const wxSize& size, long style) {
    HttpGet::GlobalInit();
    // Recursive validation lets TransferDataToWindow reach the validated controls, which sit on
    // the panel rather than on the frame.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxWS_EX_VALIDATE_RECURSIVELY);
    wxFrame::Create(parent, id, caption, pos, size, style, "frame");
    // The GTK window exists only after wxFrame::Create.
    LeaveModalGroup(this);
    CreateControls();
    if (GetSizer()) {
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    // Handled once the owner has set the members and shown the window.
    wxInitDialogEvent init(GetId());
    init.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(init);
    return true;
}

void UpdaterDlg::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* panel = new wxPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxSUNKEN_BORDER | wxTAB_TRAVERSAL, "panel");
    top->Add(panel, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);

    auto* fileRow = new wxFlexGridSizer(2);
    fileRow->AddGrowableCol(1);
    sizer->Add(fileRow, 0, wxEXPAND);
    fileRow->Add(new wxStaticText(panel, wxID_STATIC, _("File:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    fileText = new wxTextCtrl(panel, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY, wxDefaultValidator, "text");
    // In a grid sizer an alignment would take back wxEXPAND's height.
    fileRow->Add(fileText, 0, wxEXPAND | wxALL, kBorder);

    auto* sizeRow = new wxFlexGridSizer(5);
    sizer->Add(sizeRow, 0, wxEXPAND);
    sizeRow->Add(new wxStaticText(panel, wxID_STATIC, _("Size:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    sizeLabel =
        new wxStaticText(panel, wxID_STATIC, _("Static text"), wxDefaultPosition, wxSize(100, -1));
    sizeRow->Add(sizeLabel, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, kBorder);
    sizeRow->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
    sizeRow->Add(new wxStaticText(panel, wxID_STATIC, _("Downloaded:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    downloadedLabel =
        new wxStaticText(panel, wxID_STATIC, _("Static text"), wxDefaultPosition, wxSize(100, -1));
    sizeRow->Add(downloadedLabel, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, kBorder);

    gauge = new wxGauge(panel, ID_GAUGE, 100, wxDefaultPosition, wxSize(-1, 16), wxGA_HORIZONTAL,
                        wxDefaultValidator, "gauge");
    gauge->SetValue(0);
    sizer->Add(gauge, 0, wxEXPAND | wxALL, kBorder);

    auto* install =
        new wxCheckBox(panel, ID_INSTALL, _("Install after download"), wxDefaultPosition,
                       wxDefaultSize, 0, wxDefaultValidator, "check");
    install->SetValue(false);
    // Disabled; its value only mirrors installAfterDownload through the validator.
    install->Enable(false);
    sizer->Add(install, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, kBorder);

    auto* targetRow = new wxFlexGridSizer(3);
    targetRow->AddGrowableCol(1);
    sizer->Add(targetRow, 0, wxEXPAND | wxALL, kBorder);
    targetRow->Add(new wxStaticText(panel, wxID_STATIC, _("Target:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, kBorder);
    targetText = new wxTextCtrl(panel, ID_TARGET, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_READONLY, wxDefaultValidator, "text");
    targetRow->Add(targetText, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, kBorder);

    sizer->Add(new wxStaticLine(panel, wxID_STATIC), 0, wxEXPAND | wxALL, kBorder);
    sizer->Add(new wxButton(panel, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL,
               kBorder);

    // These validators tie the controls to installAfterDownload and targetPath for
    // TransferDataToWindow.
    install->SetValidator(wxGenericValidator(&installAfterDownload));
    targetText->SetValidator(wxTextValidator(wxFILTER_NONE, &targetPath));
}

void UpdaterDlg::KeepAbove(wxWindow* owner) {
    gtk_window_set_transient_for(GTK_WINDOW(GetHandle()), GTK_WINDOW(owner->GetHandle()));
    // A transient joins its parent's input group when the parent has one.
    LeaveModalGroup(this);
}

UpdaterDlg::InfoOutcome UpdaterDlg::FetchUpdateInfo(const wxString& name) {
    // Runs on the GUI thread and blocks it for up to UpdateInfo::maxSeconds.
    wxBusyCursor busy;
    wxMemoryBuffer body;
    // An invalid fileHost gives an empty address, which HttpGet rejects, so that case also ends as
    // infoNotFetched.
    if (UpdateInfo::Fetch(UpdateAddress::InfoUrl(settings.fileHost, name), settings.caFile, body) !=
        HttpGet::done) {
        return infoNotFetched;
    }
    // A document that does not load has no entries; the download then
    // fails at its start.
    UpdateInfo info;
    info.Parse(body);
    wxString data[5];
    // Data1 to Data5 are deciphered with infoKey; any one that DecryptField refuses makes the
    // whole information unreadable. Trim(true) drops trailing white space only.
    for (int i = 0; i < 5; ++i) {
        data[i] = info.Entry(wxString::Format("Data%d", i + 1));
        if (!DecryptField(data[i], settings.infoKey)) {
            return infoUnreadable;
        }
        data[i].Trim(true);
    }
    version = info.Entry("Version");
    downloadUrl =
        UpdateAddress::IsFolderPath(data[0])
            ? UpdateAddress::ServerUrl(settings.fileHost) + UpdateAddress::EncodePath(data[0])
            : wxString();
    fileName = data[1];
    data3 = data[2];
    userName = data[3];
    password = data[4];
    return infoRead;
}

void UpdaterDlg::StartDownload(wxInitDialogEvent&) {
    // Cancelled before it began.
    if (closing) {
        return;
    }
    // Puts installAfterDownload and the owner's targetPath into their controls.
    TransferDataToWindow();
    const InfoOutcome info = FetchUpdateInfo(infoFileName);
    if (info != infoRead) {
        ShowMessageBox(info == infoNotFetched ? "Could not connect to server"
                                              : "Could not read the update information",
                       "Error", wxOK | wxCENTRE, this);
        Dismiss();
        return;
    }
    if (targetPath.empty()) {
        // With no folder from the owner the system's temporary folder is used, ending in a
        // separator so the name can be appended.
        targetPath = wxStandardPaths::Get().GetTempDir() + wxFILE_SEP_PATH;
    }
    // The folder was checked as it was read; the name is checked here.
    if (downloadUrl.empty() || !UpdateAddress::IsPlainFileName(fileName)) {
        ShowDownloadError();
        return;
    }
    // The name joins the address encoded and the path as it is; as a plain file name it cannot
    // leave the folder.
    downloadUrl += UpdateAddress::EncodePath(fileName);
    targetPath += fileName;
    targetText->ChangeValue(targetPath);
    // GetName drops the last extension: "setup.tar.gz" with version "2.1" shows "setup.tar V2.1".
    fileText->ChangeValue(wxFileName(fileName).GetName() + " V" + version);
    // A refusal ends the window without an error message.
    if (!MayWriteTarget()) {
        Dismiss();
        return;
    }
    totalBytes = 0;
    downloadedBytes = 0;
    if (CreateThread(wxTHREAD_JOINABLE) != wxTHREAD_NO_ERROR ||
        GetThread()->Run() != wxTHREAD_NO_ERROR) {
        ShowDownloadError();
    }
}

// An existing file is replaced only when the user says so.
bool UpdaterDlg::MayWriteTarget() {
    if (!wxFileName::Exists(targetPath)) {
        return true;
    }
    // OnDownloadFinished reads replaceTarget to allow the overwrite and to copy the permissions.
    replaceTarget = ShowMessageBox(wxString::Format("%s\nalready exists. Replace it?", targetPath),
                                   GetTitle(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
    return replaceTarget;
}

wxThread::ExitCode UpdaterDlg::Entry() {
    // Silences wx's error messages for the file operations on this thread.
    wxLogNull quiet;
    wxFile file;
    const wxString folder = wxFileName(targetPath).GetPathWithSep();
    // Created exclusively, readable by the user alone.
    const wxString temporary = wxFileName::CreateTempFileName(folder + "." + fileName + ".", &file);
    if (temporary.empty()) {
        Post(wxEVT_DOWNLOAD_FAILED);
        return 0;
    }
    HttpGet get;
    get.url = downloadUrl;
    get.userName = userName;
    get.password = password;
    get.caFile = settings.caFile;
    get.maxBytes = maxDownloadBytes;
    get.onStart = [this](std::int64_t length) {
        lengthKnown = length >= 0;
        // Written on the worker before the started event is posted; OnDownloadStarted reads them
        // on the GUI thread.
        totalBytes = lengthKnown ? static_cast<std::uint32_t>(length) : 0;
        Post(wxEVT_DOWNLOAD_STARTED);
        return true;
    };
    get.onData = [this, &file](const char* data, size_t size) {
        // A short write refuses the piece, so the transfer ends as failed.
        if (file.Write(data, size) != size) {
            return false;
        }
        downloadedBytes += static_cast<std::uint32_t>(size);
        Post(wxEVT_DOWNLOAD_PROGRESS);
        return true;
    };
    // TestDestroy turns true once Delete is called, and HttpGet's progress callback then halts the
    // transfer.
    get.stopRequested = [this] { return GetThread()->TestDestroy(); };
    const HttpGet::Outcome outcome = get.Perform();
    // Only a done transfer whose flush and close succeed is kept; its path passes to the finish
    // handler, and to the destructor should that handler never run.
    const bool complete = outcome == HttpGet::done && file.Flush() && file.Close();
    if (complete) {
        temporaryPath = temporary;
    } else {
        file.Close();
        wxRemoveFile(temporary);
    }
    // A stopped transfer posts nothing, since only Delete, from a window that is closing or
    // joining the worker, stops it.
    if (outcome != HttpGet::stopped) {
        Post(complete ? wxEVT_DOWNLOAD_FINISHED : wxEVT_DOWNLOAD_FAILED);
    }
    return 0;
}

void UpdaterDlg::Post(wxEventType type) {
    wxNotifyEvent event(type, 0);
    // AddPendingEvent queues a copy for the GUI thread, so the worker may call this.
    AddPendingEvent(event);
}

void UpdaterDlg::ShowKb(wxStaticText* label, std::uint32_t bytes) {
    // Whole kibibytes, rounded down: 5000 bytes show "4 Kb".
    label->SetLabel(wxString::Format("%u Kb", bytes / 1024));
}

void UpdaterDlg::ShowProgress() {
    if (!lengthKnown) {
        gauge->Pulse();
        return;
    }
    // With 10000 bytes announced the range is 2; after 9000 bytes steps is 2, and the clamp keeps
    // a body longer than announced within the range.
    const std::uint32_t steps = downloadedBytes / kStepBytes;
    gauge->SetValue(static_cast<int>(std::min<std::uint32_t>(steps, gauge->GetRange())));
}

void UpdaterDlg::OnDownloadStarted(wxNotifyEvent&) {
    if (closing) {
        return;
    }
    if (lengthKnown) {
        ShowKb(sizeLabel, totalBytes);
    } else {
        sizeLabel->SetLabel(_("unknown"));
    }
    ShowKb(downloadedLabel, 0);
    // A range of at least one step, also for a file under 4096 bytes.
    gauge->SetRange(static_cast<int>(std::max<std::uint32_t>(1, totalBytes / kStepBytes)));
    gauge->SetValue(0);
}

void UpdaterDlg::OnDownloadProgress(wxNotifyEvent&) {
    if (closing) {
        return;
    }
    ShowKb(downloadedLabel, downloadedBytes);
    ShowProgress();
}

void UpdaterDlg::OnDownloadFinished(wxNotifyEvent&) {
    if (closing) {
        return;
    }
    // The worker posts this as its last act, so joining here is short.
    StopWorker();
    bool saved;
    {
        wxLogNull quiet;
        if (replaceTarget) {
            KeepPermissions(targetPath, temporaryPath);
        }
        // Without replaceTarget no overwrite is allowed, so a file that appeared at the target
        // meanwhile makes the rename fail.
        saved = wxRenameFile(temporaryPath, targetPath, replaceTarget);
        if (!saved) {
            wxRemoveFile(temporaryPath);
        }
    }
    // Cleared so the destructor removes nothing: the file was either renamed or deleted.
    temporaryPath.clear();
    if (!saved) {
        ShowDownloadError();
        return;
    }
    ShowKb(downloadedLabel, downloadedBytes);
    gauge->SetValue(gauge->GetRange());
    ShowMessageBox(wxString::Format("Your file has been saved to:\n%s", targetPath), "Message",
                   wxOK | wxCENTRE, this);
    Dismiss();
}

void UpdaterDlg::OnDownloadFailed(wxNotifyEvent&) {
    if (closing) {
        return;
    }
    StopWorker();
    ShowDownloadError();
}

void UpdaterDlg::ShowDownloadError() {
    ShowMessageBox("Could not download file.", "Error", wxOK | wxICON_ERROR, this);
    Dismiss();
}

void UpdaterDlg::OnCancel(wxCommandEvent&) {
    if (closing) {
        return;
    }
    wxThread* worker = GetThread();
    if (worker && worker->IsRunning()) {
        // closing is checked again because a finished or failed event may have dismissed the
        // window while the question was open.
        if (ShowMessageBox("Abort download?", GetTitle(), wxYES_NO | wxICON_QUESTION, this) !=
                wxYES ||
            closing) {
            return;
        }
        closing = true;
        // The worker removes what it has written before it ends.
        worker->Delete(nullptr, wxTHREAD_WAIT_YIELD);
    }
    Dismiss();
}

void UpdaterDlg::OnCloseWindow(wxCloseEvent& event) {
    // Closes that can be vetoed are refused, so a title-bar close does nothing; a forced close
    // goes on.
    if (event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void UpdaterDlg::StopWorker() {
    if (wxThread* worker = GetThread()) {
        // Ends a running worker, lets one that never ran go, and joins.
        worker->Delete();
        worker->Wait();
    }
}

void UpdaterDlg::Dismiss() {
    // Destroy of a top-level window is deferred, and closing makes the events already queued do
    // nothing meanwhile.
    closing = true;
    Destroy();
}
