#pragma once

#include <wx/string.h>

#include <sys/types.h>
#include <string>
#include <vector>

// The update tests' server: a Python HTTP server on 127.0.0.1 serving a
// fresh folder, started by the test and stopped by its destructor (see
// http_test_server.py for the routes). With tls it speaks HTTPS with a
// certificate for 127.0.0.1 made by openssl for this server alone.
class TestHttpServer {
  public:
    struct Request {
        std::string path;
        std::string authorization;
    };

    explicit TestHttpServer(bool tls = false);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return port; }
    // The host setting that reaches it: http://127.0.0.1:port, or for TLS
    // 127.0.0.1:port (HTTPS).
    wxString HostSetting() const;
    const wxString& Root() const { return root; }
    // The certificate, to be trusted through the test CA setting.
    wxString CertFile() const { return root + "/cert.pem"; }

    // A file below the root ("uvi/KIV.uvi"), folders created.
    void WriteFile(const std::string& path, const std::string& bytes) const;
    // The routes file, JSON.
    void SetRoutes(const std::string& json) const;
    std::vector<Request> Requests() const;

    // A port on which nothing listens (a server's, after it stopped).
    static int ClosedPort();

  private:
    wxString root;
    pid_t pid = 0;
    int port = 0;
    bool secure;
};

// Runs a program (no shell) and waits; its exit status, or -1.
int RunProgram(const std::vector<std::string>& arguments);
