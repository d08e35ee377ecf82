// The main window's About command and online update against a local
// server: the about box and its texts, one check at a time, the messages
// of the check's outcomes, the question, the folder and the download
// window, the wait for a running check at the end, the download window
// taking input while the main window runs modally, and the built program
// ending at once while its check is held up.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AskDownloadDlg.h"
#include "FileChooser.h"
#include "GenericAbout.h"
#include "GtkWindows.h"
#include "GuiTest.h"
#include "ImageLoader.h"
#include "Images.h"
#include "KivMainPage.h"
#include "KorvantVersion.h"
#include "ModalCapture.h"
#include "ModalClick.h"
#include "ProgramEnvironment.h"
#include "QuvConfig.h"
#include "StalledHttps.h"
#include "TestHttpServer.h"
#include "UpdateChecker.h"
#include "UpdateDocuments.h"
#include "UpdateFixture.h"
#include "UpdateInfo.h"
#include "UpdateSettings.h"
#include "UpdaterDlg.h"
#include "X11Windows.h"
#include "XPointer.h"

namespace {

wxString RunningVersion() {
    return wxString::Format("%s.%d", kKorvantVersion, kKorvantBuild);
}

// Clicks a point of a top-level window of another program, by its title.
bool ClickInWindow(const char* title, wxPoint at) {
    int x = 0, y = 0;
    return X11FrameOrigin(title, x, y) && XPointer::ClickScreen(wxPoint(x, y) + at);
}

// Points at a tool of another program's window and clicks it once the tool
// tip shows: then that program has taken the pointer onto the tool. A
// press sent before it has may still go where the pointer was.
bool ClickToolInWindow(const char* title, wxPoint at) {
    int x = 0, y = 0;
    if (!X11FrameOrigin(title, x, y)) {
        return false;
    }
    const wxPoint screen = wxPoint(x, y) + at;
    return XPointer::MoveScreen(screen) && PumpUntil(X11ToolTipShown, 30000) &&
           XPointer::ClickScreen(screen);
}

// Whether another program's window shows the icon centred near a point:
// each opaque pixel of the icon in its colour. The main window is mapped
// before its controls have their places, so a click at a tool's place
// waits for the tool to be drawn there.
bool ShowsIcon(const char* title, wxPoint centre, const wxImage& icon) {
    const int slack = 3;
    const wxRect area(centre.x - icon.GetWidth() / 2 - slack,
                      centre.y - icon.GetHeight() / 2 - slack, icon.GetWidth() + 2 * slack,
                      icon.GetHeight() + 2 * slack);
    const std::vector<unsigned long> pixels =
        X11WindowPixels(title, area.x, area.y, area.width, area.height);
    if (pixels.empty()) {
        return false;
    }
    const auto near = [](unsigned long shown, const wxImage& image, int x, int y) {
        const int colour[] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
        for (int c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(shown >> (16 - 8 * c) & 0xff) - colour[c]) > 8) {
                return false;
            }
        }
        return true;
    };
    for (int dy = 0; dy <= 2 * slack; ++dy) {
        for (int dx = 0; dx <= 2 * slack; ++dx) {
            bool all = true;
            for (int y = 0; y < icon.GetHeight() && all; ++y) {
                for (int x = 0; x < icon.GetWidth() && all; ++x) {
                    all = (icon.HasAlpha() && icon.GetAlpha(x, y) < 255) ||
                          near(pixels[(y + dy) * area.width + x + dx], icon, x, y);
                }
            }
            if (all) {
                return true;
            }
        }
    }
    return false;
}

class UpdateCommandsTest : public UpdateFixture {
  protected:
    void About() {
        wxCommandEvent command(wxEVT_MENU, KivMainPage::ID_ABOUT);
        page->ProcessWindowEvent(command);
    }

    // Waits for the running check's result to be handled.
    bool CheckHandled() {
        return PumpUntil([this] { return page->updateChecker == nullptr; }, 15000);
    }

    size_t InfoRequests() const {
        size_t count = 0;
        for (const auto& request : server.Requests()) {
            count += request.path == "/uvi/KIV.uvi";
        }
        return count;
    }
};

}  // namespace

TEST_F(UpdateCommandsTest, AboutShowsTheProgramAndOkDoesNothingMore) {
    GenericAbout* seen = nullptr;
    wxString credits, version, product, support, homepage;
    wxSize logo, icon;
    RunAndClick([this] { About(); },
                [&]() -> wxWindow* {
                    seen = FindTopLevel<GenericAbout>("About");
                    if (!seen) {
                        return nullptr;
                    }
                    product = seen->productLabel->GetLabel();
                    version = seen->versionLabel->GetLabel();
                    credits = seen->creditsLabel->GetLabel();
                    support = seen->supportUrl;
                    homepage = seen->homepageUrl;
                    logo = seen->logoBitmap.GetSize();
                    icon = seen->iconBitmap.GetSize();
                    return seen->okButton;
                });
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(product, "Korvant");
    EXPECT_EQ(version, wxString::Format("v%s Build %d ", kKorvantVersion, kKorvantBuild));
    EXPECT_TRUE(credits.StartsWith("This software is programmed using:\nwxWidgets - http"));
    EXPECT_TRUE(credits.Contains("\nlibsndfile - http"));
    EXPECT_EQ(support, "mailto:support@example.org");
    EXPECT_EQ(homepage, "https://example.org/korvant/");
    EXPECT_EQ(logo, wxSize(96, 96));
    EXPECT_EQ(icon, wxSize(32, 32));
    EXPECT_EQ(page->updateChecker, nullptr);
    PumpFor(100);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdateCommandsTest, CheckForUpdatesAsksAndDownloadsIntoTheChosenFolder) {
    // The information comes slowly, so a second request meets a running check.
    server.SetRoutes(R"({"/uvi/KIV.uvi": {"file": "uvi/KIV.uvi", "hold": 0.5}})");
    RunAndClick([this] { About(); },
                [] {
                    auto* about = FindTopLevel<GenericAbout>("About");
                    return about ? about->updateButton : nullptr;
                });
    ASSERT_NE(page->updateChecker, nullptr);
    EXPECT_TRUE(page->updateChecker->manualCheck);
    EXPECT_EQ(page->updateChecker->currentVersion, RunningVersion());
    EXPECT_EQ(page->updateChecker->url, server.HostSetting() + "/uvi/KIV.uvi");
    UpdateChecker* first = page->updateChecker;
    page->CheckForUpdate(true);
    EXPECT_EQ(page->updateChecker, first);

    // The question ends with wxYES, as its "Yes" button does.
    ModalCapture capture;
    capture.Answer(wxYES);
    ASSERT_TRUE(CheckHandled());
    ASSERT_NE(page->updaterWindow, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].chooseFolder);
    EXPECT_EQ(requests[0].parent, page);
    EXPECT_EQ(requests[0].title, "Please select download path");

    const wxString target = folder + "/" + kName;
    ASSERT_TRUE(PumpUntil([&] { return capture.Dialogs().size() == 2; }, 15000));
    EXPECT_EQ(capture.Dialogs()[0].className, "AskDownloadDlg");
    EXPECT_EQ(capture.Dialogs()[0].caption, "Online Update");
    EXPECT_EQ(capture.Dialogs()[1].message, "Your file has been saved to:\n" + target);
    EXPECT_EQ(ReadFile(target), "the new version");
    // The check and the download window each read the information once.
    EXPECT_EQ(InfoRequests(), 2u);
}

TEST_F(UpdateCommandsTest, TheQuestionNamesBothVersionsAndNoMeansNoDownload) {
    server.WriteFile("uvi/KIV.uvi", UpdateInfoDocument({{"Version", " 99.0 "}, {"Info", "A|B"}}));
    wxString message, info;
    RunAndClick(
        [this] {
            page->CheckForUpdate(false);
            CheckHandled();
        },
        [&]() -> wxWindow* {
            auto* ask = FindTopLevel<AskDownloadDlg>("Online Update");
            if (!ask) {
                return nullptr;
            }
            message = ask->messageLabel->GetLabel();
            info = ask->infoCtrl->GetValue();
            return ask->FindWindow(wxID_NO);
        });
    EXPECT_EQ(message, "New version available!\nCurrent: " + RunningVersion() +
                           " <-> New: 99.0 \n\nDownload?");
    EXPECT_EQ(info, "A\nB");
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(page->updaterWindow, nullptr);
}

TEST_F(UpdateCommandsTest, OutcomesOfTheCheckAndTheirMessages) {
    const wxString closed = wxString::Format("http://127.0.0.1:%d", TestHttpServer::ClosedPort());
    const wxString failure =
        "Connection Error: Could not connect to server!\nPlease check your internet connection.";
    const std::string current = UpdateInfoDocument({{"Version", RunningVersion().ToStdString()}});
    // Over the size the update information may take.
    const std::string oversized = UpdateInfoDocument(
        {{"Version", "99.0"}, {"Info", std::string(UpdateInfo::maxBytes + 1, 'x')}});
    const struct {
        wxString host;
        std::string document;
        bool manual;
        wxString message;
        long style;
    } cases[] = {
        {"", current, true, failure, wxOK | wxICON_ERROR},
        {closed, current, false, failure, wxOK | wxICON_ERROR},
        {server.HostSetting(), current, true, "Message: No update available!", wxOK | wxCENTRE},
        {server.HostSetting(), current, false, "", 0},
        {server.HostSetting(), oversized, true, failure, wxOK | wxICON_ERROR},
    };
    for (const auto& c : cases) {
        SetUpdateSetting("updateCheckHost", c.host);
        server.WriteFile("uvi/KIV.uvi", c.document);
        ModalCapture capture;
        page->CheckForUpdate(c.manual);
        ASSERT_TRUE(CheckHandled());
        wxString shown;
        long style = 0;
        for (const CapturedDialog& dialog : capture.Dialogs()) {
            shown += dialog.caption + ": " + dialog.message;
            style = dialog.style;
        }
        EXPECT_EQ(shown, c.message) << c.host << " " << c.manual << " " << c.document.size();
        EXPECT_EQ(style & (wxOK | wxICON_ERROR | wxCENTRE), c.style);
    }
}

TEST_F(UpdateCommandsTest, TheDownloadFolderGetsThePlatformSeparator) {
    const struct {
        wxString chosen;
        wxString target;
    } cases[] = {
        {"/data/updates", "/data/updates/"},
        {"/data/updates/", "/data/updates/"},
        {"/data/odd\\", "/data/odd\\/"},
    };
    for (const auto& c : cases) {
        SetFileChooser([&](const FileRequest&) { return c.chosen; });
        page->DownloadUpdate();
        UpdaterDlg* window = page->updaterWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->targetPath, c.target);
        EXPECT_EQ(window->infoFileName, "KIV.uvi");
        EXPECT_EQ(window->GetId(), 10000);
        EXPECT_EQ(window->GetTitle(), "Online Update");
        EXPECT_EQ(window->GetParent(), nullptr);
        EXPECT_FALSE(window->HasFlag(wxRESIZE_BORDER));
        EXPECT_EQ(window->settings.fileHost, server.HostSetting());
        EXPECT_TRUE(window->IsShown());
        // Before it starts.
        delete window;
        page->updaterWindow = nullptr;
    }
    SetFileChooser([](const FileRequest&) { return wxString(); });
    page->DownloadUpdate();
    EXPECT_EQ(page->updaterWindow, nullptr);
}

TEST_F(UpdateCommandsTest, AtTheEndARunningCheckIsStoppedAndDeleted) {
    server.SetRoutes(R"({"/uvi/KIV.uvi": {"hold": 30, "body": "late"}})");
    page->CheckForUpdate(true);
    ASSERT_TRUE(PumpUntil([&] { return !server.Requests().empty(); }));
    wxWeakRef<KivMainPage> alive = page;
    page->Destroy();
    page = nullptr;
    // Long before the server would answer; a checker left behind would be a
    // leak, one deleted too early a use after free.
    EXPECT_TRUE(PumpUntil([&] { return !alive; }, 15000));
}

TEST_F(UpdateCommandsTest, TheDownloadWindowTakesInputWhileTheMainWindowIsModal) {
    server.SetRoutes(std::string(R"({"/files/)") + kName + R"(": {"file": "files/)" + kName +
                     R"(", "chunk": 1, "delay": 0.5}})");
    std::unique_ptr<ModalCapture> inner;
    std::vector<CapturedDialog> asked;
    wxWeakRef<UpdaterDlg> window;
    // Ends the main window's modal run once the download window has gone.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (inner && !inner->Dialogs().empty() && !window && page->IsModal()) {
            page->EndModal(wxID_CANCEL);
        }
    });
    watch.Start(50);
    RunAndClick(
        [&] {
            page->CallAfter([&] {
                inner = std::make_unique<ModalCapture>();
                inner->Answer(wxID_YES);
                page->DownloadUpdate();
                window = page->updaterWindow;
            });
            page->ShowModal();
            // Captures end in the order they began.
            if (inner) {
                asked = inner->Dialogs();
                inner.reset();
            }
        },
        [&]() -> wxWindow* {
            return window && window->downloadedBytes > 0 ? window->FindWindow(wxID_CANCEL)
                                                         : nullptr;
        });
    watch.Stop();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Abort download?");
    EXPECT_FALSE(window);
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(folder, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u);
}

TEST_F(UpdateCommandsTest, TheProgramEndsAtOnceWhileItsCheckIsHeldUp) {
    StalledHttps stalled;
    ASSERT_NE(stalled.Port(), 0);
    // Where a user clicks, found in this program's windows: the built
    // program lays out the same ones.
    wxPoint aboutTool;
    ASSERT_TRUE(ToolCentreIn(page->toolBar, KivMainPage::ID_ABOUT, page, aboutTool));
    wxPoint updateButton;
    RunAndClick([this] { About(); },
                [&]() -> wxWindow* {
                    auto* about = FindTopLevel<GenericAbout>("About");
                    if (!about) {
                        return nullptr;
                    }
                    updateButton = CentreIn(about->updateButton, about);
                    return about->okButton;
                });
    // Only the program's windows are left with these titles.
    wxWeakRef<KivMainPage> alive = page;
    page->Destroy();
    page = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return !alive; }, 15000));

    const wxString home = folder + "/home";
    ASSERT_TRUE(wxFileName::Mkdir(home + "/.korvant", 0700, wxPATH_MKDIR_FULL));
    {
        QuvConfig settings(wxEmptyString);
        settings.compressed = true;
        settings.WriteString(UpdateSettings::section, "updateCheckHost", stalled.HostSetting());
        settings.WriteString(UpdateSettings::section, "testCaFile", stalled.CaFile());
        settings.WriteString(UpdateSettings::section, "supportUrl", "mailto:support@example.org");
        settings.WriteString(UpdateSettings::section, "homepageUrl", "https://example.org/");
        ASSERT_TRUE(settings.Save(home + "/.korvant/korvant.quvc"));
    }
    wxExecuteEnv env = ProgramEnvironment(home);
    wxProcess program;
    bool ended = false;
    int status = 0;
    program.Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& event) {
        ended = true;
        status = event.GetExitCode();
    });
    const long pid = wxExecute(KORVANT_EXE, wxEXEC_ASYNC, &program, &env);
    ASSERT_GT(pid, 0);
    // Long enough for a sanitised build to start on a busy machine.
    ASSERT_TRUE(X11WaitForWindow("Korvant", 180000));
    const wxImage aboutIcon = LoadEmbeddedBitmap(img_tool_about).ConvertToImage();
    ASSERT_TRUE(PumpUntil([&] { return ShowsIcon("Korvant", aboutTool, aboutIcon); }, 60000))
        << "the About tool is not drawn where this program has it";
    ASSERT_TRUE(ClickToolInWindow("Korvant", aboutTool));
    ASSERT_TRUE(X11WaitForWindow("About", 30000)) << "the About tool was missed";
    ASSERT_TRUE(ClickInWindow("About", updateButton));
    EXPECT_TRUE(PumpUntil([&] { return StalledHttps::Waiting(pid); }, 30000))
        << "no check was held up";

    wxStopWatch clock;
    EXPECT_TRUE(X11CloseWindow("Korvant"));
    // It ends in well under a second; a held-up check kept it running for
    // good. The margin is for a sanitised program's exit on a loaded machine.
    EXPECT_TRUE(PumpUntil([&] { return ended; }, 15000))
        << "still running " << clock.Time() << " ms after its window was closed";
    if (!ended) {
        wxProcess::Kill(pid, wxSIGKILL);
        PumpUntil([&] { return ended; }, 5000);
    }
    // The toolkit reports exit codes as signed bytes: 255 reads -1. A leak
    // at the end would have given the sanitiser's status instead.
    EXPECT_EQ(status, -1);
}
