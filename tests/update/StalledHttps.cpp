#include "StalledHttps.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

StalledHttps::StalledHttps() {
    // CreateTempFileName creates a unique file; it is removed and replaced by a directory with the
    // same name.
    folder = wxFileName::CreateTempFileName("kivstall");
    wxRemoveFile(folder);
    wxMkdir(folder, 0700);
    caFile = folder + "/ca.pem";
    mkfifo(caFile.fn_str(), 0600);
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0 so the kernel chooses one; getsockname then reads it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(listener, 16) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
}

StalledHttps::~StalledHttps() {
    // A reader that waits for a writer gets one, then the end of the file.
    const int writer = open(caFile.fn_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        close(writer);
    }
    if (listener >= 0) {
        close(listener);
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

wxString StalledHttps::HostSetting() const {
    return wxString::Format("127.0.0.1:%d", port);
}

bool StalledHttps::Waiting(long pid) {
    const wxString tasks = wxString::Format("/proc/%ld/task", pid);
    wxDir dir(tasks);
    wxString task;
    for (bool more = dir.IsOpened() && dir.GetFirst(&task); more; more = dir.GetNext(&task)) {
        std::ifstream in((tasks + "/" + task + "/wchan").fn_str());
        std::string where;
        // A thread blocked opening a pipe that has no writer reports wait_for_partner in its wchan
        // file.
        if (std::getline(in, where) && where == "wait_for_partner") {
            return true;
        }
    }
    return false;
}
