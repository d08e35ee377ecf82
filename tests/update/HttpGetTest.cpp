// HTTP(S) transfers against a real server on 127.0.0.1.
#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include <cstdlib>
#include <string>

#include "HttpGet.h"
#include "TestHttpServer.h"

namespace {

// 20000 bytes: more than the 19999 and 5000 byte caps used below, and equal to the 20000 one.
const std::string kBody(20000, 'k');

class HttpGetTest : public testing::Test {
  protected:
    void SetUp() override {
        // Port 0 means the server did not start, because no port file could be read.
        ASSERT_NE(server.Port(), 0);
        server.WriteFile("files/update.bin", kBody);
    }

    // A GET of the path that collects the body.
    HttpGet::Outcome Get(const std::string& path, std::uint64_t maxBytes = 1 << 20) {
        get.url = server.HostSetting() + path;
        get.maxBytes = maxBytes;
        body.clear();
        get.onData = [this](const char* data, size_t size) {
            body.append(data, size);
            // Returning true lets the transfer go on; the receivers in ReceiversMayRefuse show
            // that false ends it.
            return true;
        };
        return get.Perform();
    }

    TestHttpServer server;
    HttpGet get;
    std::string body;
};

// An environment variable set for one test.
class ScopedVariable {
  public:
    // The third argument, 1, overwrites an existing value; the destructor removes the variable,
    // whatever value it had before.
    ScopedVariable(const char* name, const wxString& value) : name(name) {
        setenv(name, value.utf8_str(), 1);
    }
    ~ScopedVariable() { unsetenv(name); }

  private:
    // Only the pointer is kept, so name must outlive the object; string literals do.
    const char* name;
};

}  // namespace

TEST_F(HttpGetTest, OnlyACompleteAnswer200IsDone) {
    server.SetRoutes(R"({
        "/chunked": {"file": "files/update.bin", "length": "chunked", "chunk": 3000},
        "/nolength": {"file": "files/update.bin", "length": "none"},
        "/short": {"file": "files/update.bin", "length": "short"},
        "/moved": {"status": 302, "headers": {"Location": "/files/update.bin"}, "body": "moved"},
        "/moved-empty": {"status": 302, "headers": {"Location": "/files/update.bin"}, "body": ""},
        "/private": {"file": "files/update.bin", "auth": "user:secret"},
        "/broken": {"status": 500, "body": "broken"}
    })");
    const struct {
        const char* path;
        HttpGet::Outcome outcome;
        // -1 when the answer announces no length, as with chunked bodies and "length": "none";
        // otherwise the announced byte count, such as 5 for the "moved" body and 6 for "broken".
        std::int64_t announced;
    } cases[] = {
        {"/files/update.bin", HttpGet::done, 20000},
        {"/chunked", HttpGet::done, -1},
        {"/nolength", HttpGet::done, -1},
        {"/short", HttpGet::failed, 20000},
        {"/moved", HttpGet::failed, 5},
        {"/moved-empty", HttpGet::failed, 0},
        {"/private", HttpGet::failed, 12},
        {"/missing", HttpGet::failed, 9},
        {"/broken", HttpGet::failed, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get(c.path), c.outcome) << c.path;
        // announcedLength is recorded for refused answers too.
        EXPECT_EQ(get.announcedLength, c.announced) << c.path;
        if (c.outcome == HttpGet::done) {
            EXPECT_EQ(body, kBody) << c.path;
            EXPECT_EQ(get.status, 200);
        } else {
            // A refused answer's body never reaches the receiver.
            EXPECT_TRUE(body.empty() || std::string(c.path) == "/short") << c.path;
        }
    }
    // No redirect was followed: each path was asked for once.
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST_F(HttpGetTest, CredentialsGoAsAHeaderOnly) {
    server.SetRoutes(
        R"({"/private/update.bin": {"file": "files/update.bin", "auth": "user:pa ss"}})");
    get.userName = "user";
    get.password = "pa ss";
    EXPECT_EQ(Get("/private/update.bin"), HttpGet::done);
    EXPECT_EQ(body, kBody);
    get.userName = get.password = "";
    EXPECT_EQ(Get("/private/update.bin"), HttpGet::failed);
    // The server's 401 is kept in status even though the outcome is failed.
    EXPECT_EQ(get.status, 401);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/private/update.bin");
    EXPECT_EQ(requests[0].authorization, "Basic dXNlcjpwYSBzcw==");
    // The second request was sent after the credentials were cleared, so it carried no
    // Authorization header.
    EXPECT_EQ(requests[1].authorization, "");
}

TEST_F(HttpGetTest, BodiesAboveTheCapAreTooLarge) {
    server.SetRoutes(
        R"({"/nolength": {"file": "files/update.bin", "length": "none", "chunk": 1000}})");
    // The announced 20000 bytes exceed the cap of 19999, so the answer is refused before any data
    // reach onData.
    EXPECT_EQ(Get("/files/update.bin", 19999), HttpGet::tooLarge);
    EXPECT_TRUE(body.empty());
    // With no length announced, the cap is only found while reading the 1000-byte pieces, so some
    // data may already be in body, but never more than 5000 bytes.
    EXPECT_EQ(Get("/nolength", 5000), HttpGet::tooLarge);
    EXPECT_LE(body.size(), 5000u);
    // A body exactly as large as the cap is accepted.
    EXPECT_EQ(Get("/files/update.bin", 20000), HttpGet::done);
}

TEST_F(HttpGetTest, ReceiversMayRefuse) {
    get.onStart = [](std::int64_t) { return false; };
    EXPECT_EQ(Get("/files/update.bin"), HttpGet::failed);
    EXPECT_TRUE(body.empty());
    get.onStart = nullptr;
    // Get is not used here, so the URL has to be set by hand; the previous onData is replaced by
    // one that refuses the first piece.
    get.url = server.HostSetting() + "/files/update.bin";
    get.onData = [](const char*, size_t) { return false; };
    EXPECT_EQ(get.Perform(), HttpGet::failed);
}

TEST_F(HttpGetTest, StopsWhenAskedAndWhenTheServerStalls) {
    server.SetRoutes(R"({
        "/slow": {"file": "files/update.bin", "chunk": 100, "delay": 0.05},
        "/silent": {"file": "files/update.bin", "hold": 20}
    })");
    // Pieces of 100 bytes come every 0.05 s, so the check is true after about three pieces and the
    // transfer ends as stopped, not failed.
    get.stopRequested = [this] { return body.size() >= 300; };
    EXPECT_EQ(Get("/slow"), HttpGet::stopped);
    EXPECT_LT(body.size(), 20000u);

    get.stopRequested = nullptr;
    // The server stays silent for 20 s; a 1-second stall limit ends the request long before that.
    get.stallSeconds = 1;
    wxStopWatch clock;
    EXPECT_EQ(Get("/silent"), HttpGet::failed);
    // Long before the server's 20 s of silence end.
    EXPECT_LT(clock.Time(), 15000);
}

TEST_F(HttpGetTest, EndsAfterItsTotalTime) {
    // Fast enough for the stall limit, too slow to end within a second.
    server.SetRoutes(R"({"/dribble": {"body": "0123456789012345678901234567890123456789",
                                      "chunk": 1, "delay": 0.2}})");
    // 40 bytes at one byte per 0.2 s would take about 8 s; each 0.2 s gap is below the stall
    // limit, so only the 1-second total limit ends it.
    get.totalSeconds = 1;
    wxStopWatch clock;
    EXPECT_EQ(Get("/dribble"), HttpGet::failed);
    EXPECT_LT(body.size(), 40u);
    EXPECT_LT(clock.Time(), 5000);
}

TEST_F(HttpGetTest, PlainHttpNeverGoesThroughAProxy) {
    // The server stands in for a proxy: a request sent through it, with the
    // credentials, would show in its log.
    const ScopedVariable proxy("http_proxy", server.HostSetting());
    get.userName = "user";
    get.password = "secret";
    get.url = wxString::Format("http://127.0.0.2:%d/files/update.bin", server.Port());
    get.maxBytes = 1 << 20;
    EXPECT_EQ(get.Perform(), HttpGet::failed);
    EXPECT_TRUE(server.Requests().empty());
    // A request to the server itself still works while the variable is set.
    EXPECT_EQ(Get("/files/update.bin"), HttpGet::done);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/files/update.bin");
}

TEST_F(HttpGetTest, ClosedPortFails) {
    // ClosedPort returns the port of a server that has just been shut down.
    get.url = wxString::Format("http://127.0.0.1:%d/uvi/KIV.uvi", TestHttpServer::ClosedPort());
    get.maxBytes = 1000;
    EXPECT_EQ(get.Perform(), HttpGet::failed);
}

TEST_F(HttpGetTest, RefusesPlainHttpElsewhereAndUserInformation) {
    const wxString local = wxString::Format("127.0.0.1:%d/files/update.bin", server.Port());
    // None of these is even tried; 192.0.2.1 is a documentation address.
    for (const wxString& url : {wxString("http://192.0.2.1/files/update.bin"), "ftp://" + local,
                                wxString("file:///etc/passwd"), "http://user:pw@" + local,
                                "http://user@" + local, wxString("not a url"), wxString()}) {
        get.url = url;
        get.maxBytes = 1 << 20;
        EXPECT_EQ(get.Perform(), HttpGet::failed) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpGetTls, VerifiesCertificateAndHostName) {
    TestHttpServer server(true);
    ASSERT_NE(server.Port(), 0);
    server.WriteFile("files/update.bin", kBody);
    HttpGet get;
    get.maxBytes = 1 << 20;
    get.url = "https://" + server.HostSetting() + "/files/update.bin";
    get.caFile = server.CertFile();
    EXPECT_EQ(get.Perform(), HttpGet::done);
    // received counts the body bytes delivered.
    EXPECT_EQ(get.received, kBody.size());

    // Not trusted by the system's certificates.
    get.caFile.clear();
    EXPECT_EQ(get.Perform(), HttpGet::failed);
    // Trusted, but issued for 127.0.0.1, not for localhost.
    get.caFile = server.CertFile();
    get.url = wxString::Format("https://localhost:%d/files/update.bin", server.Port());
    EXPECT_EQ(get.Perform(), HttpGet::failed);
    // Only the first, trusted request reached the server's log; the two failed attempts logged
    // nothing.
    EXPECT_EQ(server.Requests().size(), 1u);
}
