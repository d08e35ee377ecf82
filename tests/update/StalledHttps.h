#pragma once

#include <wx/string.h>

// What holds an HTTPS request inside libcurl, where no progress call can
// end it: a port on 127.0.0.1 that takes the connection and never answers
// (the kernel completes it; nothing reads), and a certificate file that is a
// pipe nobody writes, which libcurl opens once it is connected, as it does
// the certificates of the testCaFile setting. A request waits there for as
// long as the pipe has no writer, as one does in a name lookup that does not
// return. The destructor lets a waiting reader go.
class StalledHttps {
  public:
    StalledHttps();
    ~StalledHttps();
    StalledHttps(const StalledHttps&) = delete;
    StalledHttps& operator=(const StalledHttps&) = delete;

    // 0 when the port could not be opened.
    int Port() const { return port; }
    // The host setting that reaches it over HTTPS: 127.0.0.1:port.
    wxString HostSetting() const;
    const wxString& CaFile() const { return caFile; }

    // Whether a thread of the process waits to open a pipe that has no
    // writer, as a request held here does.
    static bool Waiting(long pid);

  private:
    int listener = -1;
    int port = 0;
    wxString folder;
    wxString caFile;
};
