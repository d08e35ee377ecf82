/*
 * Builds server addresses from a host setting and checks the parts taken from the update
 * information before they join an address. ServerUrl and InfoUrl rest on IsHostAndPort and
 * IsLoopbackHost; folder and file names pass their checks and then EncodePath.
 */
#include "UpdateAddress.h"

#include <wx/tokenzr.h>

namespace {

const char* const kPlainPrefix = "http://";

// Non-empty and ASCII digits only, so a sign or a space that ToULong might take is refused.
bool IsDigits(const wxString& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == wxString::npos;
}

}  // namespace

wxString UpdateAddress::ServerUrl(const wxString& hostSetting) {
    wxString host;
    if (hostSetting.StartsWith(kPlainPrefix)) {
        const wxString rest = hostSetting.Mid(wxStrlen(kPlainPrefix));
        return IsHostAndPort(rest, host) && IsLoopbackHost(host) ? hostSetting : wxString();
    }
    return IsHostAndPort(hostSetting, host) ? "https://" + hostSetting : wxString();
}

wxString UpdateAddress::InfoUrl(const wxString& hostSetting, const wxString& fileName) {
    const wxString server = ServerUrl(hostSetting);
    return server.empty() ? server : server + "/uvi/" + EncodePath(fileName);
}

bool UpdateAddress::IsFolderPath(const wxString& path) {
    return path.StartsWith("/") && path.EndsWith("/") && !path.Contains("..") &&
           path.find_first_of("?#@") == wxString::npos && !HasControlCharacter(path);
}

bool UpdateAddress::IsPlainFileName(const wxString& name) {
    return !name.empty() && !name.StartsWith(".") && name.find_first_of("/\\") == wxString::npos &&
           !HasControlCharacter(name);
}

// Works on UTF-8 bytes: a space becomes "%20", a two-byte character two escapes, and "%" itself
// "%25", so no escape in the input survives as one.
wxString UpdateAddress::EncodePath(const wxString& path) {
    static const char digits[] = "0123456789ABCDEF";
    const wxScopedCharBuffer utf8 = path.utf8_str();
    wxString encoded;
    for (size_t i = 0; i < utf8.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            encoded += static_cast<char>(c);
        } else {
            encoded << '%' << digits[c >> 4] << digits[c & 15];
        }
    }
    return encoded;
}

bool UpdateAddress::IsLoopbackHost(const wxString& host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") {
        return true;
    }
    // Empty parts are kept, so "127..0.1" fails on its empty part and "127.0.0.1." on its five
    // parts.
    const wxArrayString parts = wxStringTokenize(host, ".", wxTOKEN_RET_EMPTY_ALL);
    if (parts.size() != 4 || parts[0] != "127") {
        return false;
    }
    for (const wxString& part : parts) {
        unsigned long value = 0;
        if (!IsDigits(part) || part.length() > 3 || !part.ToULong(&value) || value > 255) {
            return false;
        }
    }
    return true;
}

// host[:port] with a host of letters, digits, "-" and "." or a bracketed
// IPv6 address, and a port of 1 to 65535.
bool UpdateAddress::IsHostAndPort(const wxString& text, wxString& host) {
    wxString name;
    wxString rest;
    const char* allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";
    if (text.StartsWith("[")) {
        const size_t close = text.find(']');
        if (close == wxString::npos) {
            return false;
        }
        // "[::1]:8080" gives host "[::1]", name "::1" and rest ":8080".
        host = text.Left(close + 1);
        name = text.Mid(1, close - 1);
        rest = text.Mid(close + 1);
        allowed = "0123456789abcdefABCDEF:.";
    } else {
        // rest keeps the colon; "a:b:c" leaves the port "b:c", which is no number.
        host = name = text.BeforeFirst(':');
        rest = text.Mid(name.length());
    }
    if (name.empty() || name.find_first_not_of(allowed) != wxString::npos) {
        return false;
    }
    wxString port;
    unsigned long number = 0;
    // "host:" leaves an empty port, which IsDigits refuses.
    return rest.empty() || (rest.StartsWith(":", &port) && IsDigits(port) && port.length() <= 5 &&
                            port.ToULong(&number) && number >= 1 && number <= 65535);
}

bool UpdateAddress::HasControlCharacter(const wxString& text) {
    for (wxUniChar c : text) {
        // C0 controls and DEL.
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7f) {
            return true;
        }
    }
    return false;
}
