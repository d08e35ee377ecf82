#pragma once

#include <wx/string.h>

// Addresses on the update servers. The server part comes only from a host
// setting; the paths the update information names are checked and
// percent-encoded before they become part of an address.
class UpdateAddress {
  public:
    // "https://" and the setting (host[:port]); "http://host[:port]" stays
    // as it is for a loopback host. Empty when the setting is no such host.
    static wxString ServerUrl(const wxString& hostSetting);
    // The update information's address: the server, "/uvi/" and the name;
    // empty when the setting is no host.
    static wxString InfoUrl(const wxString& hostSetting, const wxString& fileName);
    // A folder on the server: starts and ends with "/", holds no "..", "?",
    // "#", "@" and no control characters.
    static bool IsFolderPath(const wxString& path);
    // A plain file name: no separator, not "." or "..", no leading dot, no
    // control characters.
    static bool IsPlainFileName(const wxString& name);
    // Every byte but unreserved characters and "/" as %XX (UTF-8).
    static wxString EncodePath(const wxString& path);
    // 127.x.x.x, ::1 (bracketed or not) and localhost.
    static bool IsLoopbackHost(const wxString& host);

  private:
    static bool IsHostAndPort(const wxString& text, wxString& host);
    static bool HasControlCharacter(const wxString& text);
};
