// The download window against a real server: the saved file, the messages,
// the progress display, the faults that leave nothing behind, hostile
// entries of the update information, and cancelling.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GuiTest.h"
#include "ModalCapture.h"
#include "TestHttpServer.h"
#include "UpdateDocuments.h"
#include "UpdateInfo.h"
#include "UpdaterDlg.h"

namespace {

const char* const kName = "korvant-1.3.200.tar.gz";

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    }
    return bytes;
}

std::string ReadFile(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

wxArrayString FolderContents(const wxString& folder) {
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (wxString& name : names) {
        name = wxFileName(name).GetFullName();
    }
    names.Sort();
    return names;
}

// What the window showed when its worker reported the end.
struct FinalState {
    bool seen = false;
    wxString fileText;
    wxString targetText;
    wxString sizeLabel;
    wxString downloadedLabel;
    int gaugeRange = -1;
    int gaugeValue = -1;
};

class UpdaterTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(server.Port(), 0);
        folder = wxFileName::CreateTempFileName("kivdownload");
        wxRemoveFile(folder);
        wxMkdir(folder, 0700);
        server.WriteFile(std::string("files/") + kName, Pattern(10000));
    }
    void TearDown() override { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    void Offer(const std::string& folderPath, const std::string& name, const std::string& user = "",
               const std::string& password = "") {
        server.WriteFile("uvi/KIV.uvi",
                         DownloadDocument("1.3.200", folderPath, name, user, password));
    }

    // A window as the main window opens it, for the folder.
    UpdaterDlg* Open(const wxString& target) {
        auto* window =
            new UpdaterDlg(nullptr, 10000, "Online Update", wxDefaultPosition, wxSize(400, 300),
                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
        window->settings.fileHost = server.HostSetting();
        window->settings.infoKey = kTestInfoKey;
        window->infoFileName = "KIV.uvi";
        window->targetPath = target;
        window->Bind(wxEVT_DOWNLOAD_FINISHED, [this, window](wxNotifyEvent& event) {
            final.seen = true;
            final.fileText = window->fileText->GetValue();
            final.targetText = window->targetText->GetValue();
            final.sizeLabel = window->sizeLabel->GetLabel();
            final.downloadedLabel = window->downloadedLabel->GetLabel();
            final.gaugeRange = window->gauge->GetRange();
            final.gaugeValue = window->gauge->GetValue();
            event.Skip();
        });
        window->Show();
        return window;
    }

    // Opens the window for the folder and waits until it has closed itself.
    void RunToEnd(const wxString& target) {
        wxWeakRef<UpdaterDlg> window = Open(target);
        EXPECT_TRUE(PumpUntil([&] { return !window; }, 20000));
    }

    void RunToEnd() { RunToEnd(folder + "/"); }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    wxString Messages() const {
        wxString all;
        for (const CapturedDialog& dialog : capture.Dialogs()) {
            all << dialog.caption << ": " << dialog.message << "|";
        }
        return all;
    }

    TestHttpServer server;
    wxString folder;
    ModalCapture capture;
    FinalState final;
};

}  // namespace

TEST_F(UpdaterTest, DownloadsWithCredentialsIntoTheFolder) {
    server.SetRoutes(
        std::string(R"({"/private/)") + kName +
        R"(": {"file": "files/korvant-1.3.200.tar.gz", "auth": "updater:s3cret pw"}})");
    Offer("/private/", kName, "updater", "s3cret pw");
    RunToEnd();
    const wxString target = folder + "/" + kName;
    EXPECT_EQ(Messages(), "Message: Your file has been saved to:\n" + target + "|");
    EXPECT_EQ(ReadFile(target), Pattern(10000));
    EXPECT_EQ(FolderContents(folder), wxArrayString(1, wxString(kName)));
    struct stat info {};
    ASSERT_EQ(stat(target.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The information without credentials, the download with them as a header.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/uvi/KIV.uvi");
    EXPECT_EQ(requests[0].authorization, "");
    EXPECT_EQ(requests[1].path, std::string("/private/") + kName);
    EXPECT_EQ(requests[1].authorization, "Basic dXBkYXRlcjpzM2NyZXQgcHc=");

    ASSERT_TRUE(final.seen);
    EXPECT_EQ(final.fileText, "korvant-1.3.200.tar V1.3.200");
    EXPECT_EQ(final.targetText, target);
    EXPECT_EQ(final.sizeLabel, "9 Kb");
    EXPECT_EQ(final.downloadedLabel, "9 Kb");
    EXPECT_EQ(final.gaugeRange, 2);
    EXPECT_EQ(final.gaugeValue, 2);
}

TEST_F(UpdaterTest, ProgressStaysWithinTheGauge) {
    // The events without a worker, with the counters it would write.
    auto* window = new UpdaterDlg(nullptr, 10000, "Online Update", wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    EXPECT_EQ(window->sizeLabel->GetLabel(), "Static text");
    EXPECT_EQ(window->downloadedLabel->GetLabel(), "Static text");
    EXPECT_EQ(window->gauge->GetRange(), 100);
    auto send = [window](wxEventType type, std::uint32_t downloaded) {
        window->downloadedBytes = downloaded;
        wxNotifyEvent event(type, 0);
        window->ProcessWindowEvent(event);
    };
    const struct {
        bool known;
        std::uint32_t total;
        std::uint32_t downloaded;
        int range;
        int value;
        const char* size;
    } cases[] = {
        {true, 10000, 4096, 2, 1, "9 Kb"},  {true, 10000, 10000, 2, 2, "9 Kb"},
        {true, 10000, 30000, 2, 2, "9 Kb"}, {true, 100, 100, 1, 0, "0 Kb"},
        {true, 0, 0, 1, 0, "0 Kb"},         {false, 0, 50000, 1, -1, "unknown"},
    };
    for (const auto& c : cases) {
        window->lengthKnown = c.known;
        window->totalBytes = c.total;
        send(wxEVT_DOWNLOAD_STARTED, 0);
        EXPECT_EQ(window->sizeLabel->GetLabel(), c.size);
        EXPECT_EQ(window->downloadedLabel->GetLabel(), "0 Kb");
        EXPECT_EQ(window->gauge->GetRange(), c.range);
        send(wxEVT_DOWNLOAD_PROGRESS, c.downloaded);
        EXPECT_EQ(window->downloadedLabel->GetLabel(),
                  wxString::Format("%u Kb", c.downloaded / 1024));
        if (c.value >= 0) {
            EXPECT_EQ(window->gauge->GetValue(), c.value) << c.total << " " << c.downloaded;
        }
        EXPECT_LE(window->gauge->GetValue(), window->gauge->GetRange());
    }
    delete window;
}

TEST_F(UpdaterTest, FaultsAreReportedAndLeaveNoFile) {
    server.SetRoutes(R"({
        "/short/korvant-1.3.200.tar.gz": {"file": "files/korvant-1.3.200.tar.gz", "length": "short"},
        "/moved/korvant-1.3.200.tar.gz": {"status": 302, "headers": {"Location": "/files/korvant-1.3.200.tar.gz"}, "body": "moved"},
        "/private/korvant-1.3.200.tar.gz": {"file": "files/korvant-1.3.200.tar.gz", "auth": "updater:right"},
        "/broken/korvant-1.3.200.tar.gz": {"status": 500, "body": "broken"}
    })");
    for (const char* path : {"/short/", "/moved/", "/private/", "/missing/", "/broken/"}) {
        Offer(path, kName, "updater", "wrong");
        capture.Clear();
        RunToEnd();
        EXPECT_EQ(Messages(), "Error: Could not download file.|") << path;
        ASSERT_EQ(capture.Dialogs().size(), 1u);
        EXPECT_TRUE(capture.Dialogs()[0].style & wxICON_ERROR);
        EXPECT_TRUE(FolderContents(folder).empty()) << path;
    }
    // A folder that cannot take the file.
    Offer("/files/", kName);
    capture.Clear();
    RunToEnd(folder + "/missing/");
    EXPECT_EQ(Messages(), "Error: Could not download file.|");
}

TEST_F(UpdaterTest, DownloadWithoutLengthOrOfNoBytes) {
    server.WriteFile("files/empty.bin", "");
    server.SetRoutes(
        R"({"/nolength/korvant-1.3.200.tar.gz": {"file": "files/korvant-1.3.200.tar.gz", "length": "none"}})");
    Offer("/nolength/", kName);
    RunToEnd();
    EXPECT_EQ(ReadFile(folder + "/" + kName), Pattern(10000));
    EXPECT_EQ(final.sizeLabel, "unknown");
    EXPECT_EQ(final.downloadedLabel, "9 Kb");

    Offer("/files/", "empty.bin");
    capture.Clear();
    RunToEnd();
    EXPECT_EQ(Messages(), "Message: Your file has been saved to:\n" + folder + "/empty.bin|");
    EXPECT_EQ(final.gaugeRange, 1);
    EXPECT_TRUE(wxFileExists(folder + "/empty.bin"));
}

TEST_F(UpdaterTest, InformationNotFetchedOrNotReadSaysWhich) {
    const wxString notFetched = "Error: Could not connect to server|";
    const wxString notRead = "Error: Could not read the update information|";
    const std::string offer = DownloadDocument("1.3.200", "/files/", kName);
    const std::string notHex = UpdateInfoDocument(
        {{"Version", "1.3.200"}, {"Data1", "/files/"}, {"Data2", Enciphered(kName)}});
    const struct {
        std::string document;  // none: no information on the server
        const char* key;
        int port;
        wxString message;
    } cases[] = {
        {offer, "Korvant test key 24charX", 0, notRead},  // wrong key: 8-bit garbage
        {offer, "", 0, notRead},                          // no key set
        {offer, "Korvant test key", 0, notRead},          // too short
        {notHex, kTestInfoKey, 0, notRead},
        {"", kTestInfoKey, 0, notFetched},
        {offer, kTestInfoKey, TestHttpServer::ClosedPort(), notFetched},
        {offer + std::string(UpdateInfo::maxBytes, ' '), kTestInfoKey, 0,
         notFetched},  // over the cap
    };
    for (const auto& c : cases) {
        if (c.document.empty()) {
            wxRemoveFile(server.Root() + "/uvi/KIV.uvi");
        } else {
            server.WriteFile("uvi/KIV.uvi", c.document);
        }
        capture.Clear();
        wxWeakRef<UpdaterDlg> window = Open(folder + "/");
        window->settings.infoKey = c.key;
        if (c.port) {
            window->settings.fileHost = wxString::Format("http://127.0.0.1:%d", c.port);
        }
        EXPECT_TRUE(PumpUntil([&] { return !window; }, 20000));
        EXPECT_EQ(Messages(), c.message) << c.key << " " << c.document.substr(0, 160);
        EXPECT_TRUE(FolderContents(folder).empty());
    }
    // Nothing but the information was asked for.
    for (const std::string& path : Paths()) {
        EXPECT_EQ(path, "/uvi/KIV.uvi");
    }
}

TEST_F(UpdaterTest, FetchUpdateInfoFillsTheMembersOrNone) {
    auto* window = new UpdaterDlg(nullptr, 10000, "Online Update", wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // Held back, so that only the calls below fetch.
    window->Bind(wxEVT_INIT_DIALOG, [](wxInitDialogEvent&) {});
    window->settings.fileHost = server.HostSetting();
    window->settings.infoKey = "Korvant test key 24charX";
    Offer("/files/", kName, "updater", "s3cret pw");
    EXPECT_EQ(window->FetchUpdateInfo("KIV.uvi"), UpdaterDlg::infoUnreadable);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(window->version, "");
    EXPECT_EQ(window->downloadUrl, "");

    window->settings.infoKey = kTestInfoKey;
    EXPECT_EQ(window->FetchUpdateInfo("KIV.uvi"), UpdaterDlg::infoRead);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(window->version, "1.3.200");
    EXPECT_EQ(window->downloadUrl, server.HostSetting() + "/files/");
    EXPECT_EQ(window->fileName, kName);
    EXPECT_EQ(window->data3, "unused");
    EXPECT_EQ(window->userName, "updater");
    EXPECT_EQ(window->password, "s3cret pw");

    // A document without entries reads as empty values.
    server.WriteFile("uvi/KIV.uvi", "no document");
    EXPECT_EQ(window->FetchUpdateInfo("KIV.uvi"), UpdaterDlg::infoRead);
    EXPECT_EQ(window->version, "");
    EXPECT_EQ(window->fileName, "");

    window->settings.fileHost =
        wxString::Format("http://127.0.0.1:%d", TestHttpServer::ClosedPort());
    EXPECT_EQ(window->FetchUpdateInfo("KIV.uvi"), UpdaterDlg::infoNotFetched);
    EXPECT_FALSE(wxIsBusy());
    delete window;
}

TEST_F(UpdaterTest, HostileEntriesAreRefusedBeforeAnyRequest) {
    const struct {
        const char* folderPath;
        const char* name;
    } cases[] = {
        {"/../etc/", kName},     {"/files/../", kName}, {"/files?x=/", kName}, {"/a#/", kName},
        {"//evil@host/", kName}, {"files/", kName},     {"", kName},           {"/files/", "../x"},
        {"/files/", ".profile"}, {"/files/", "a/b"},    {"/files/", "a\\b"},   {"/files/", ""},
        {"/files/", "."},
    };
    for (const auto& c : cases) {
        Offer(c.folderPath, c.name);
        capture.Clear();
        RunToEnd();
        EXPECT_EQ(Messages(), "Error: Could not download file.|") << c.folderPath << c.name;
    }
    // Control characters do not even decipher.
    Offer("/files/", "x\ty");
    capture.Clear();
    RunToEnd();
    EXPECT_EQ(Messages(), "Error: Could not read the update information|");
    for (const std::string& path : Paths()) {
        EXPECT_EQ(path, "/uvi/KIV.uvi");
    }
    EXPECT_TRUE(FolderContents(folder).empty());
    EXPECT_TRUE(FolderContents(wxFileName(folder).GetPath()).Index("x") == wxNOT_FOUND);
}

TEST_F(UpdaterTest, PathPartsArePercentEncoded) {
    server.WriteFile("files/a b/x%41.bin", "encoded");
    Offer("/files/a b/", "x%41.bin");
    RunToEnd();
    EXPECT_EQ(ReadFile(folder + "/x%41.bin"), "encoded");
    EXPECT_EQ(Paths().back(), "/files/a%20b/x%2541.bin");
}

TEST_F(UpdaterTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const wxString target = folder + "/" + kName;
    std::ofstream(target.fn_str()) << "old";
    Offer("/files/", kName);
    capture.Answer(wxID_NO);
    RunToEnd();
    ASSERT_EQ(capture.Dialogs().size(), 1u);
    EXPECT_EQ(capture.Dialogs()[0].message, target + "\nalready exists. Replace it?");
    EXPECT_EQ(capture.Dialogs()[0].caption, "Online Update");
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Paths().size(), 1u);

    // The file it replaces keeps its permissions, but no set-id bit.
    const struct {
        mode_t before;
        mode_t after;
    } modes[] = {{0644, 0644}, {0755, 0755}, {0600, 0600}, {0640, 0640}, {04755, 0755}};
    for (const auto& m : modes) {
        std::ofstream(target.fn_str()) << "old";
        ASSERT_EQ(chmod(target.fn_str(), m.before), 0);
        capture.Clear();
        capture.Answer(wxID_YES);
        RunToEnd();
        EXPECT_EQ(ReadFile(target), Pattern(10000));
        EXPECT_EQ(FolderContents(folder).size(), 1u);
        struct stat info {};
        ASSERT_EQ(stat(target.fn_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, m.after) << std::oct << m.before;
    }
}

TEST_F(UpdaterTest, AFailedDownloadKeepsTheFileItWouldReplace) {
    const wxString target = folder + "/" + kName;
    std::ofstream(target.fn_str()) << "old";
    server.SetRoutes(R"({"/short/korvant-1.3.200.tar.gz":
                          {"file": "files/korvant-1.3.200.tar.gz", "length": "short"}})");
    Offer("/short/", kName);
    capture.Answer(wxID_YES);
    RunToEnd();
    EXPECT_EQ(Messages(), "Online Update: " + target +
                              "\nalready exists. Replace it?|Error: Could not download file.|");
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(FolderContents(folder), wxArrayString(1, wxString(kName)));
}

TEST_F(UpdaterTest, NoFolderMeansTheTemporaryFolder) {
    const std::string name = "korvant-update-test-" + std::to_string(server.Port()) + ".bin";
    server.WriteFile("files/" + name, "temporary");
    Offer("/files/", name);
    RunToEnd("");
    const wxString target = wxStandardPaths::Get().GetTempDir() + "/" + name;
    EXPECT_EQ(ReadFile(target), "temporary");
    wxRemoveFile(target);
}

TEST_F(UpdaterTest, CancelAsksAndOnlyYesStopsTheDownload) {
    server.SetRoutes(
        R"({"/slow/korvant-1.3.200.tar.gz": {"file": "files/korvant-1.3.200.tar.gz", "chunk": 100, "delay": 0.2}})");
    Offer("/slow/", kName);
    wxWeakRef<UpdaterDlg> window = Open(folder + "/");
    ASSERT_TRUE(PumpUntil([&] { return window && window->downloadedBytes > 0; }, 10000));
    wxWindow* cancel = window->FindWindow(wxID_CANCEL);
    ASSERT_TRUE(PumpUntil([&] { return cancel->IsShownOnScreen(); }));
    wxUIActionSimulator sim;
    auto clickCancel = [&] {
        sim.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
        PumpFor(60);
        sim.MouseClick();
    };

    capture.Answer(wxID_NO);
    clickCancel();
    ASSERT_TRUE(PumpUntil([&] { return capture.Dialogs().size() == 1; }));
    EXPECT_EQ(capture.Dialogs()[0].message, "Abort download?");
    EXPECT_EQ(capture.Dialogs()[0].caption, "Online Update");
    EXPECT_EQ(capture.Dialogs()[0].style & (wxYES_NO | wxICON_QUESTION),
              wxYES_NO | wxICON_QUESTION);
    const std::uint32_t before = window->downloadedBytes;
    EXPECT_TRUE(PumpUntil([&] { return window && window->downloadedBytes > before; }, 5000));

    capture.Answer(wxID_YES);
    clickCancel();
    EXPECT_TRUE(PumpUntil([&] { return !window; }, 10000));
    EXPECT_EQ(capture.Dialogs().size(), 2u);
    EXPECT_TRUE(FolderContents(folder).empty());
}

TEST_F(UpdaterTest, CancelWithoutAWorkerClosesAtOnceAndTheCloseBoxDoesNot) {
    auto* window = new UpdaterDlg(nullptr, 10000, "Online Update", wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    wxWeakRef<UpdaterDlg> alive = window;
    EXPECT_FALSE(window->Close());
    EXPECT_TRUE(alive);
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    window->ProcessWindowEvent(cancel);
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    EXPECT_TRUE(capture.Dialogs().empty());
}

TEST_F(UpdaterTest, ClosedWhileDownloadingLeavesNoFile) {
    // As at the program's end: the window is deleted with its worker running.
    server.SetRoutes(
        R"({"/slow/korvant-1.3.200.tar.gz": {"file": "files/korvant-1.3.200.tar.gz", "chunk": 100, "delay": 0.2}})");
    Offer("/slow/", kName);
    UpdaterDlg* window = Open(folder + "/");
    ASSERT_TRUE(PumpUntil([&] { return window->downloadedBytes > 0; }, 10000));
    // Written under a temporary name, never the target's.
    const wxArrayString partial = FolderContents(folder);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_TRUE(partial[0].StartsWith(wxString(".") + kName));
    EXPECT_NE(partial[0], "." + wxString(kName));
    delete window;
    EXPECT_TRUE(FolderContents(folder).empty());
    EXPECT_TRUE(capture.Dialogs().empty());
}

TEST_F(UpdaterTest, InstallAfterDownloadStaysOff) {
    auto* window = new UpdaterDlg(nullptr, 10000, "Online Update", wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    auto* install = dynamic_cast<wxCheckBox*>(window->FindWindow(UpdaterDlg::ID_INSTALL));
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->GetLabel(), "Install after download");
    EXPECT_FALSE(install->IsEnabled());
    EXPECT_FALSE(install->GetValue());
    EXPECT_TRUE(window->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    delete window;
}

TEST(UpdaterTls, DownloadsOverHttps) {
    TestHttpServer server(true);
    ASSERT_NE(server.Port(), 0);
    server.WriteFile("files/update.bin", "over tls");
    server.WriteFile("uvi/KIV.uvi", DownloadDocument("1.3.200", "/files/", "update.bin"));
    wxString folder = wxFileName::CreateTempFileName("kivtls");
    wxRemoveFile(folder);
    wxMkdir(folder, 0700);
    ModalCapture capture;
    auto* window = new UpdaterDlg(nullptr, 10000, "Online Update", wxDefaultPosition,
                                  wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    window->settings.fileHost = server.HostSetting();
    window->settings.infoKey = kTestInfoKey;
    window->settings.caFile = server.CertFile();
    window->infoFileName = "KIV.uvi";
    window->targetPath = folder + "/";
    window->Show();
    wxWeakRef<UpdaterDlg> alive = window;
    EXPECT_TRUE(PumpUntil([&] { return !alive; }, 20000));
    EXPECT_EQ(ReadFile(folder + "/update.bin"), "over tls");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
