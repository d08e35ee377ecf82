// The titles of the main window's message boxes as the window server has
// them (under openbox on this program's own X server): each box is shown
// for real and read off its X window.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "GtkWindows.h"
#include "GuiTest.h"
#include "KivMainPage.h"
#include "KorvantVersion.h"
#include "ModalCapture.h"
#include "ProjectBytes.h"
#include "TestHttpServer.h"
#include "UpdateDocuments.h"
#include "UpdateFixture.h"
#include "WindowManager.h"

namespace {

WindowManager* const g_manager = WindowManager::ForTheRun();

class MessageCaptionTest : public UpdateFixture {
  protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        ASSERT_TRUE(g_manager->Running()) << "openbox did not take the screen";
    }

    // Runs the action and then the event loop until as many boxes as asked
    // for have been shown, and returns their titles; each box is closed once
    // its title is read.
    std::vector<std::string> Titles(const std::function<void()>& action, size_t boxes) {
        ModalCapture capture;
        for (size_t i = 0; i < boxes; ++i) {
            capture.Answer(wxID_NONE);  // shown for real
        }
        std::vector<std::string> titles;
        unsigned long last = 0;
        wxTimer steps;
        // Inside each box's modal run.
        steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const unsigned long box = ShownMessageBox();
            if (box && box != last) {
                titles.push_back(ShownMessageTitle());
                last = box;
                CloseShownMessage();
            }
        });
        steps.Start(20);
        action();
        EXPECT_TRUE(PumpUntil([&] { return titles.size() == boxes && !ShownMessageBox(); }, 15000))
            << titles.size() << " of " << boxes << " boxes";
        steps.Stop();
        return titles;
    }

    AudioFixture files;
};

}  // namespace

TEST_F(MessageCaptionTest, EveryBoxIsTitledWithItsCaption) {
    const wxString wrongMarker = files.Path("wrong.kiv");
    ProjectFields fields;
    fields.marker = "x23YktRF_@@@_12345678X";
    ASSERT_TRUE(WriteFileBytes(wrongMarker, Compress(fields.Plain())));
    const std::string threeChannels =
        files.Write("three.wav", std::vector<float>(3 * 4410, 0.25f), 3, 44100);
    const wxString noAudio = files.Path("text.wav");
    ASSERT_TRUE(WriteFileBytes(noAudio, Bytes(100, 'x')));
    const wxString unwritable = files.Path("none") + "/project.kiv";
    const wxString closed = wxString::Format("http://127.0.0.1:%d", TestHttpServer::ClosedPort());
    const std::string running =
        wxString::Format("%s.%d", kKorvantVersion, kKorvantBuild).ToStdString();
    const std::string current = UpdateInfoDocument({{"Version", running}});
    const auto check = [this] {
        page->CheckForUpdate(true);
        EXPECT_TRUE(PumpUntil([this] { return page->updateChecker == nullptr; }, 15000));
    };
    const struct {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> titles;
    } cases[] = {
        {"a project of another marker", [&] { page->LoadProject(wrongMarker); }, {"Message"}},
        {"no update",
         [&] {
             server.WriteFile("uvi/KIV.uvi", current);
             check();
         },
         {"Message"}},
        {"no connection",
         [&] {
             SetUpdateSetting("updateCheckHost", closed);
             check();
         },
         {"Connection Error"}},
        {"a project that cannot be written", [&] { page->SaveProject(unwritable); }, {"Error"}},
        // The engine's own message explains the refusal.
        {"three channels", [&] { page->AnalyseAndDisplay(threeChannels); }, {"Load audio file"}},
        {"no audio file", [&] { page->AnalyseAndDisplay(noAudio); }, {"Korvant"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Titles(c.action, c.titles.size()), c.titles);
    }
}
