// The update check against a real server: the version rule, the update
// information's cases and the result event.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "GuiTest.h"
#include "StalledHttps.h"
#include "TestHttpServer.h"
#include "UpdateAddress.h"
#include "UpdateChecker.h"
#include "UpdateDocuments.h"
#include "UpdateInfo.h"

namespace {

// Any running version will do; the checker is told it.
const char* const kCurrent = "5.2.40";

struct Outcome {
    bool eventSeen = false;
    int eventInt = -1;
    wxString newVersion;
    wxString infoText;
    bool connectionFailed = false;
};

// One check of url, its event received by a window of its own.
Outcome Check(const wxString& url, bool manual, const wxString& caFile = wxString()) {
    Outcome outcome;
    auto* window = new wxFrame(nullptr, wxID_ANY, "checks");
    window->Bind(wxEVT_UPDATE_CHECKED, [&](wxNotifyEvent& event) {
        outcome.eventSeen = true;
        outcome.eventInt = event.GetInt();
    });
    UpdateChecker checker;
    checker.url = url;
    checker.currentVersion = kCurrent;
    checker.manualCheck = manual;
    checker.caFile = caFile;
    checker.notifyWindow = window;
    EXPECT_TRUE(checker.Start());
    EXPECT_TRUE(PumpUntil([&] { return outcome.eventSeen; }, 20000)) << url;
    checker.GetThread()->Wait();
    outcome.newVersion = checker.newVersion;
    outcome.infoText = checker.infoText;
    outcome.connectionFailed = checker.connectionFailed;
    window->Destroy();
    return outcome;
}

}  // namespace

TEST(UpdateChecker, VersionRule) {
    const struct {
        const char* offered;
        bool newer;
    } cases[] = {
        {"5.2.40", false},  {"5.2.41", true},
        {"5.2.39", false},  {"5.3.0", true},
        {"6.0", true},      {"5.1.999", false},
        {"5.2.40.1", true}, {"5.2", true},
        {"05.2.40", true},  {"5.2.040", true},
        {"5.2.400", true},  {"5.2.4x", false},
        {"5.2.41a", true},  {"99999999999999999999.0", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateChecker::IsNewer(c.offered, kCurrent), c.newer) << c.offered;
    }
    // Parts compare as numbers, not as text.
    EXPECT_TRUE(UpdateChecker::IsNewer("1.10", "1.9"));
    EXPECT_FALSE(UpdateChecker::IsNewer("1.9", "1.10"));
}

TEST(UpdateChecker, ReadsTheOfferedVersionAndItsDescription) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    const wxString url = UpdateAddress::InfoUrl(server.HostSetting(), "KIV.uvi");
    const struct {
        std::string document;
        const char* newVersion;
        const char* infoText;
    } cases[] = {
        {UpdateInfoDocument({{"Version", "5.2.41"}, {"Info", "Faster|Fixes"}}), "5.2.41",
         "Faster\nFixes"},
        {UpdateInfoDocument({{"Version", "  5.2.41 "}, {"Info", "One line"}}), "5.2.41",
         "One line"},
        {UpdateInfoDocument({{"Version", "5.3.0"}}), "5.3.0", ""},
        {UpdateInfoDocument({{"Version", "5.2.40"}, {"Info", "x"}}), "", "x"},
        {UpdateInfoDocument({{"Version", "5.2.39"}}), "", ""},
        {UpdateInfoDocument({{"Info", "no version"}}), "", ""},
        {UpdateInfoDocument({{"Version", ""}}), "", ""},
        {"<QUV_Update_Info><Update_Data><Version val=\"2.0\"/>", "", ""},
        {"not the update information", "", ""},
    };
    for (const auto& c : cases) {
        server.WriteFile("uvi/KIV.uvi", c.document);
        for (const bool manual : {true, false}) {
            const Outcome outcome = Check(url, manual);
            EXPECT_EQ(outcome.newVersion, c.newVersion) << c.document.substr(0, 120);
            EXPECT_EQ(outcome.infoText, c.infoText) << c.document.substr(0, 120);
            EXPECT_FALSE(outcome.connectionFailed);
            EXPECT_EQ(outcome.eventInt, manual ? 1 : 0);
        }
    }
}

TEST(UpdateChecker, UnreachableOrUnusableInformationIsAConnectionFailure) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    // Over the size the update information may take, with and without a length.
    const std::string big = UpdateInfoDocument(
        {{"Version", "5.3.0"}, {"Info", std::string(UpdateInfo::maxBytes + 1, 'x')}});
    server.WriteFile("uvi/big.uvi", big);
    server.WriteFile("uvi/big-chunked.uvi", big);
    server.SetRoutes(R"({
        "/uvi/KIV.uvi": {"status": 302, "headers": {"Location": "/x"}, "body": ""},
        "/uvi/big-chunked.uvi": {"file": "uvi/big-chunked.uvi", "length": "chunked"}
    })");
    const wxString closed =
        wxString::Format("http://127.0.0.1:%d/uvi/KIV.uvi", TestHttpServer::ClosedPort());
    for (const wxString& url :
         {UpdateAddress::InfoUrl(server.HostSetting(), "KIV.uvi"),
          UpdateAddress::InfoUrl(server.HostSetting(), "missing.uvi"),
          UpdateAddress::InfoUrl(server.HostSetting(), "big.uvi"),
          UpdateAddress::InfoUrl(server.HostSetting(), "big-chunked.uvi"), closed, wxString()}) {
        const Outcome outcome = Check(url, true);
        EXPECT_TRUE(outcome.connectionFailed) << url;
        EXPECT_EQ(outcome.eventInt, 0) << url;
        EXPECT_EQ(outcome.newVersion, "");
    }
}

TEST(UpdateChecker, OverHttpsWithTheTestCertificate) {
    TestHttpServer server(true);
    ASSERT_NE(server.Port(), 0);
    server.WriteFile("uvi/KIV.uvi", UpdateInfoDocument({{"Version", "5.3.0"}}));
    const wxString url = UpdateAddress::InfoUrl(server.HostSetting(), "KIV.uvi");
    ASSERT_TRUE(url.StartsWith("https://"));
    EXPECT_EQ(Check(url, true, server.CertFile()).newVersion, "5.3.0");
    EXPECT_TRUE(Check(url, true).connectionFailed);
}

TEST(UpdateChecker, WithoutWindowKeepsItsResultAndPostsNothing) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    server.WriteFile("uvi/KIV.uvi", UpdateInfoDocument({{"Version", "5.3.0"}}));
    UpdateChecker checker;
    checker.url = UpdateAddress::InfoUrl(server.HostSetting(), "KIV.uvi");
    checker.currentVersion = kCurrent;
    ASSERT_TRUE(checker.Start());
    checker.GetThread()->Wait();
    EXPECT_EQ(checker.newVersion, "5.3.0");
}

TEST(UpdateChecker, StopsAtOnceAtShutdown) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    server.SetRoutes(R"({"/uvi/KIV.uvi": {"hold": 30, "body": "late"}})");
    StalledHttps stalled;
    ASSERT_NE(stalled.Port(), 0);
    const struct {
        const char* held;
        wxString url;
        wxString caFile;
        std::function<bool()> waiting;
    } cases[] = {
        {"by the server", UpdateAddress::InfoUrl(server.HostSetting(), "KIV.uvi"), "",
         [&] { return !server.Requests().empty(); }},
        {"inside libcurl", UpdateAddress::InfoUrl(stalled.HostSetting(), "KIV.uvi"),
         stalled.CaFile(), [] { return StalledHttps::Waiting(getpid()); }},
    };
    for (const auto& c : cases) {
        bool posted = false;
        auto* window = new wxFrame(nullptr, wxID_ANY, "checks");
        window->Bind(wxEVT_UPDATE_CHECKED, [&](wxNotifyEvent&) { posted = true; });
        auto checker = std::make_unique<UpdateChecker>();
        checker->url = c.url;
        checker->caFile = c.caFile;
        checker->notifyWindow = window;
        ASSERT_TRUE(checker->Start());
        ASSERT_TRUE(PumpUntil(c.waiting, 10000)) << c.held;
        // Well before the server would answer (30 s) or the stall would end
        // (never); the margin is for a sanitised build on a loaded machine.
        wxStopWatch clock;
        checker->StopAndWait();
        EXPECT_LT(clock.Time(), 15000) << c.held;
        checker.reset();
        PumpFor(50);
        EXPECT_FALSE(posted) << c.held;
        window->Destroy();
    }
}
