// Addresses on the update servers: only the host settings name a server,
// and what the update information names is checked before it is used.
#include <gtest/gtest.h>

#include "UpdateAddress.h"

TEST(UpdateAddress, ServerFromHostSetting) {
    const struct {
        const char* setting;
        const char* url;
    } cases[] = {
        {"updates.example.org", "https://updates.example.org"},
        {"updates.example.org:8443", "https://updates.example.org:8443"},
        {"127.0.0.1:8080", "https://127.0.0.1:8080"},
        {"[::1]:8080", "https://[::1]:8080"},
        // Plain HTTP only to a loopback host.
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost", "http://localhost"},
        {"http://[::1]:80", "http://[::1]:80"},
        {"http://updates.example.org", ""},
        {"http://127.0.0.1.example.org", ""},
        {"http://10.0.0.1", ""},
        // Nothing but host[:port].
        {"", ""},
        {"https://updates.example.org", ""},
        {"user:pw@updates.example.org", ""},
        {"updates.example.org/path", ""},
        {"updates.example.org?x", ""},
        {"updates.example.org:", ""},
        {"updates.example.org:0", ""},
        {"updates.example.org:65536", ""},
        {"updates.example.org:80x", ""},
        {"upd ates.example.org", ""},
        {"[::1", ""},
        {"[::1]x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateAddress::ServerUrl(c.setting), c.url) << c.setting;
    }
    EXPECT_EQ(UpdateAddress::InfoUrl("updates.example.org", "KIV.uvi"),
              "https://updates.example.org/uvi/KIV.uvi");
    EXPECT_EQ(UpdateAddress::InfoUrl("", "KIV.uvi"), "");
}

TEST(UpdateAddress, LoopbackHosts) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "::1", "[::1]"}) {
        EXPECT_TRUE(UpdateAddress::IsLoopbackHost(host)) << host;
    }
    for (const char* host : {"128.0.0.1", "127.0.0", "127.0.0.256", "127.0.0.1.evil", "127..0.1",
                             "0x7f.0.0.1", "localhost.evil", "", "::2"}) {
        EXPECT_FALSE(UpdateAddress::IsLoopbackHost(host)) << host;
    }
}

TEST(UpdateAddress, FolderPathsOfTheUpdateInformation) {
    for (const char* path : {"/", "/downloads/", "/a/b c/", "/v1.3/files/"}) {
        EXPECT_TRUE(UpdateAddress::IsFolderPath(path)) << path;
    }
    for (const char* path :
         {"", "downloads/", "/downloads", "/../etc/", "/a/../", "/a..b/", "/a?x=/", "/a#/",
          "/user@host/", "//evil.example.org@/", "/a\r\nHost: x/", "/a\t/"}) {
        EXPECT_FALSE(UpdateAddress::IsFolderPath(path)) << path;
    }
}

TEST(UpdateAddress, PlainFileNames) {
    for (const char* name : {"korvant-1.3.200.tar.gz", "setup.exe", "a b", "x..y"}) {
        EXPECT_TRUE(UpdateAddress::IsPlainFileName(name)) << name;
    }
    for (const char* name :
         {"", ".", "..", ".bashrc", "a/b", "../x", "a\\b", "C:\\x.exe", "x\ny", "x\x7f"}) {
        EXPECT_FALSE(UpdateAddress::IsPlainFileName(name)) << name;
    }
}

TEST(UpdateAddress, PercentEncodesAllButUnreservedAndSlashes) {
    EXPECT_EQ(UpdateAddress::EncodePath("/a b/c%d/"), "/a%20b/c%25d/");
    EXPECT_EQ(UpdateAddress::EncodePath("x+y&z=1;(2)"), "x%2By%26z%3D1%3B%282%29");
    EXPECT_EQ(UpdateAddress::EncodePath("Az09-._~"), "Az09-._~");
    EXPECT_EQ(UpdateAddress::EncodePath(wxString::FromUTF8("\xc3\xa9")), "%C3%A9");
}
