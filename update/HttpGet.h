#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>

// One HTTP GET through libcurl, for the update's worker threads: HTTPS with
// the peer's certificate and host name verified (plain HTTP to a loopback
// host only), no redirects, time-outs, and a cap on the body. Only a
// complete 200 answer of the announced length counts as done.
class HttpGet {
  public:
    enum Outcome {
        done,
        failed,    // no connection, refused, not 200, short, or a receiver's refusal
        tooLarge,  // the body is or was announced above maxBytes
        stopped,   // stopRequested said so
    };

    // Prepares libcurl; called once on the GUI thread before any worker.
    static void GlobalInit();

    wxString url;
    // Sent as a Basic authorisation header, never in the address; none when
    // both are empty.
    wxString userName;
    wxString password;
    // Certificates trusted instead of the system's (tests).
    wxString caFile;
    std::uint64_t maxBytes = 0;
    long connectSeconds = 15;
    // A transfer slower than one byte per second for this long ends.
    long stallSeconds = 30;
    // The whole transfer ends after this long; 0 for no limit.
    long totalSeconds = 0;

    // Called once the answer is a 200, with its announced length (-1 when
    // none); false refuses the body.
    std::function<bool(std::int64_t length)> onStart;
    // Each piece of the body; false ends the transfer as failed.
    std::function<bool(const char* data, size_t size)> onData;
    // Polled during the transfer, at least once a second.
    std::function<bool()> stopRequested;

    Outcome Perform();

    // What the last Perform saw.
    long status = 0;
    std::int64_t announcedLength = -1;
    std::uint64_t received = 0;

  private:
    // libcurl's callbacks.
    struct Callbacks;
    friend struct Callbacks;

    bool AllowedScheme(wxString& scheme) const;
    bool Start();

    void* handle = nullptr;

    bool started = false;
    bool overflowed = false;
    bool halted = false;
};
