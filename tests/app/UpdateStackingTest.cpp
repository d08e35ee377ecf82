// The download window and its messages under a real window manager (openbox
// on this program's own X server) while the main window runs modally, as it
// does for the whole run of the program: each is stacked above the main
// window and takes real pointer input (xdotool).
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "GtkWindows.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "ModalCapture.h"
#include "TestHttpServer.h"
#include "UpdateDocuments.h"
#include "UpdateFixture.h"
#include "UpdaterDlg.h"
#include "WindowManager.h"
#include "X11Windows.h"
#include "XPointer.h"

namespace {

WindowManager* const g_manager = WindowManager::ForTheRun();

// Whether the window is stacked above the main window.
bool StackedAbove(unsigned long window, unsigned long main) {
    const std::vector<unsigned long> order = X11StackingOrder();
    const auto top = std::find(order.begin(), order.end(), window);
    const auto below = std::find(order.begin(), order.end(), main);
    return top != order.end() && below != order.end() && top > below;
}

// A message the download window shows (a part of its text), the title of
// its window and the button that answers it.
struct Reply {
    const char* text;
    const char* title;
    int answer;
};

// What one run of the download window saw.
struct Seen {
    bool windowAbove = false;
    bool cancelled = false;
    // Those stacked above the main window and the download window, and
    // their titles as the window server has them.
    std::vector<wxString> messages;
    std::vector<std::string> titles;
    bool timedOut = false;
};

class UpdateStackingTest : public UpdateFixture {
  protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        ASSERT_TRUE(g_manager->Running()) << "openbox did not take the screen";
    }

    // Opens the download window from the main window's modal run and takes
    // it to its end: Cancel clicked once the download runs (when asked),
    // each message answered in turn with a click on its button.
    Seen Run(bool clickCancel, const std::vector<Reply>& replies) {
        Seen seen;
        ModalCapture capture;
        // The main window's run and every message are shown for real.
        for (size_t i = 0; i <= replies.size(); ++i) {
            capture.Answer(wxID_NONE);
        }
        wxWeakRef<UpdaterDlg> window;
        const unsigned long main = X11WindowOf(page);
        size_t replied = 0;
        unsigned long lastBox = 0;
        wxRect lastPlace;
        wxStopWatch clock;
        wxTimer steps;
        // Each step acts without handling events: they run inside the main
        // window's and the message boxes' modal runs.
        steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const unsigned long box = ShownMessageBox();
            if (clock.Time() > 30000) {
                seen.timedOut = true;
                if (box) {
                    CloseShownMessage();
                } else if (window) {
                    window->Destroy();
                } else {
                    page->EndModal(wxID_CANCEL);
                }
                return;
            }
            if (window && !seen.windowAbove) {
                seen.windowAbove = StackedAbove(X11WindowOf(window), main);
            }
            if (box && box != lastBox && replied < replies.size()) {
                // Answered once the manager has stacked it.
                if (StackedAbove(box, main) &&
                    (!window || StackedAbove(box, X11WindowOf(window)))) {
                    seen.messages.push_back(ShownMessageText());
                    seen.titles.push_back(ShownMessageTitle());
                    lastBox = box;
                    XPointer::ClickScreen(ShownMessageButton(replies[replied++].answer));
                }
                return;
            }
            if (clickCancel && !seen.cancelled && window && window->downloadedBytes > 0 &&
                seen.windowAbove) {
                // Once the manager has placed it for good.
                const wxRect place = window->GetScreenRect();
                if (place == lastPlace) {
                    seen.cancelled = XPointer::ClickScreen(
                        window->ClientToScreen(CentreIn(window->FindWindow(wxID_CANCEL), window)));
                }
                lastPlace = place;
                return;
            }
            if (!window && !box && replied == replies.size() && page->IsModal()) {
                page->EndModal(wxID_OK);
            }
        });
        steps.Start(50);
        page->CallAfter([&] {
            page->DownloadUpdate();
            window = page->updaterWindow;
        });
        page->ShowModal();
        steps.Stop();
        for (size_t i = 0; i < seen.messages.size(); ++i) {
            EXPECT_TRUE(seen.messages[i].Contains(replies[i].text))
                << seen.messages[i] << " in place of " << replies[i].text;
            EXPECT_EQ(seen.titles[i], replies[i].title) << replies[i].text;
        }
        EXPECT_EQ(seen.messages.size(), replies.size()) << "a message was not above the others";
        EXPECT_TRUE(seen.windowAbove) << "the download window stayed below the main window";
        EXPECT_FALSE(seen.timedOut);
        return seen;
    }
};

}  // namespace

TEST_F(UpdateStackingTest, ProgressAndTheAbortQuestion) {
    server.SetRoutes(std::string(R"({"/files/)") + kName + R"(": {"file": "files/)" + kName +
                     R"(", "chunk": 1, "delay": 0.5}})");
    const Seen seen = Run(true, {{"Abort download?", "Online Update", wxID_YES}});
    EXPECT_TRUE(seen.cancelled);
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(folder, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u);
}

TEST_F(UpdateStackingTest, TheReplaceQuestionAndTheSavedMessage) {
    const wxString target = folder + "/" + kName;
    std::ofstream(target.fn_str()) << "old";
    Run(false, {{"already exists. Replace it?", "Online Update", wxID_YES},
                {"Your file has been saved to:", "Message", wxID_OK}});
    EXPECT_EQ(ReadFile(target), "the new version");
}

TEST_F(UpdateStackingTest, TheErrors) {
    const wxString closed = wxString::Format("http://127.0.0.1:%d", TestHttpServer::ClosedPort());
    const struct {
        const char* message;
        wxString host;
        const char* key;
        const char* folderPath;
    } cases[] = {
        {"Could not connect to server", closed, kTestInfoKey, "/files/"},
        {"Could not read the update information", server.HostSetting(), "wrong key", "/files/"},
        {"Could not download file.", server.HostSetting(), kTestInfoKey, "/none/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SetUpdateSetting("updateFileHost", c.host);
        SetUpdateSetting("updateInfoKey", c.key);
        server.WriteFile("uvi/KIV.uvi", DownloadDocument("99.0", c.folderPath, kName));
        Run(false, {{c.message, "Error", wxID_OK}});
    }
}
