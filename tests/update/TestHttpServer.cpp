/*
 * Runs a Python test server as a child process that serves a private temporary root folder. Tests
 * write files and routes.json into that root; the server writes its port to root/port and logs
 * each request to requests.log as a line of path, tab and Authorization value. With TLS, openssl
 * first creates a key and a certificate for 127.0.0.1. The destructor sends SIGTERM, waits for the
 * child and removes the root.
 */
#include "TestHttpServer.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include <spawn.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// Starts a program with its output discarded.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

std::string ReadAll(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Returns -1 when the program could not be started, could not be waited for, or did not exit
// normally (for example, when killed by a signal); otherwise returns its exit status.
int RunProgram(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments);
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TestHttpServer::TestHttpServer(bool tls) : secure(tls) {
    root = wxFileName::CreateTempFileName("kivhttp");
    wxRemoveFile(root);
    wxMkdir(root, 0700);
    std::vector<std::string> command = {"/usr/bin/python3", UPDATE_TEST_SERVER,
                                        std::string(root.fn_str())};
    if (tls) {
        const std::string key = std::string(root.fn_str()) + "/key.pem";
        if (RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out",
                        std::string(CertFile().fn_str()), "-days", "2", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"}) != 0) {
            // Returning here leaves pid and port at 0, which Port() reports as a server that did
            // not start.
            return;
        }
        command.push_back(std::string(CertFile().fn_str()));
        command.push_back(key);
    }
    pid = Spawn(command);
    const wxString portFile = root + "/port";
    // Waits up to 200 x 25 ms = 5 s for the server to write its port file.
    for (int i = 0; pid != 0 && i < 200 && !wxFileExists(portFile); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // A missing port file reads as an empty string, which atoi turns into 0.
    port = std::atoi(ReadAll(portFile).c_str());
}

TestHttpServer::~TestHttpServer() {
    if (pid != 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}

wxString TestHttpServer::HostSetting() const {
    return wxString::Format("%s127.0.0.1:%d", secure ? "" : "http://", port);
}

void TestHttpServer::WriteFile(const std::string& path, const std::string& bytes) const {
    const wxFileName name(root + "/" + path);
    // Creates any missing parent folders, so writing "files/update.bin" also creates root/files.
    wxFileName::Mkdir(name.GetPath(), 0700, wxPATH_MKDIR_FULL);
    std::ofstream out(name.GetFullPath().fn_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

void TestHttpServer::SetRoutes(const std::string& json) const {
    WriteFile("routes.json", json);
}

std::vector<TestHttpServer::Request> TestHttpServer::Requests() const {
    std::vector<Request> requests;
    std::istringstream lines(ReadAll(root + "/requests.log"));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        // "/p\tBasic x" becomes path "/p" with authorization "Basic x"; a line without a tab
        // becomes the path, with an empty authorization.
        requests.push_back(
            {line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
    }
    return requests;
}

// Starts a server and shuts it down again, returning the port it listened on; nothing listens
// there once the inner server's destructor has run.
int TestHttpServer::ClosedPort() {
    int closed = 0;
    {
        TestHttpServer server;
        closed = server.Port();
    }
    return closed;
}
