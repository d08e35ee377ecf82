/*
 * Runs one libcurl GET per Perform call on an easy handle that lives only for that call. The
 * address's scheme is checked first and then limits the protocols libcurl may use. The static
 * Callbacks get the HttpGet through libcurl's user pointers: Receive passes the body to onData
 * under the byte cap, and Progress polls stopRequested. Start judges the response head once,
 * either on the first body piece or after a transfer that brought none. Perform then ranks the
 * flags these left: a stop, then an oversize body, then any failure, then the length check.
 */
#include "HttpGet.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "KorvantVersion.h"
#include "UpdateAddress.h"

namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

}  // namespace

// Static functions with the C signatures libcurl calls; the friend declaration lets them reach the
// private flags and Start.
struct HttpGet::Callbacks {
    static size_t Receive(char* data, size_t size, size_t count, void* self);
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
};

void HttpGet::GlobalInit() {
    static std::once_flag once;
    // call_once keeps curl_global_init to a single run however many threads or objects call this.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// HTTPS anywhere, HTTP to a loopback host; nothing else, and no user
// information in the address.
bool HttpGet::AllowedScheme(wxString& scheme) const {
    std::unique_ptr<CURLU, CurlDeleter> parsed(curl_url());
    char* part = nullptr;
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.utf8_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_USER, &part, 0) != CURLUE_NO_USER) {
        curl_free(part);
        return false;
    }
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &part, 0) != CURLUE_OK) {
        return false;
    }
    // Perform passes this scheme to CURLOPT_PROTOCOLS_STR, so libcurl cannot go on in any other
    // protocol.
    scheme = wxString::FromUTF8(part);
    curl_free(part);
    if (scheme == "https") {
        return true;
    }
    if (scheme != "http" || curl_url_get(parsed.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK) {
        return false;
    }
    const bool loopback = UpdateAddress::IsLoopbackHost(wxString::FromUTF8(part));
    curl_free(part);
    return loopback;
}

HttpGet::Outcome HttpGet::Perform() {
    status = 0;
    announcedLength = -1;
    received = 0;
    started = overflowed = halted = false;
    GlobalInit();
    wxString scheme;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl || !AllowedScheme(scheme)) {
        return failed;
    }
    CURL* c = curl.get();
    handle = c;
    const wxString agent = wxString::Format("Korvant/%s.%d", kKorvantVersion, kKorvantBuild);
    curl_easy_setopt(c, CURLOPT_URL, static_cast<const char*>(url.utf8_str()));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, static_cast<const char*>(scheme.utf8_str()));
    // Redirects are not followed, so a 3xx reaches Start as a status other than 200 and fails.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    if (scheme == "http") {
        // Plain HTTP stays on this machine, also when a proxy is configured.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(c, CURLOPT_USERAGENT, static_cast<const char*>(agent.utf8_str()));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, static_cast<const char*>(caFile.fn_str()));
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, totalSeconds);
    // libcurl refuses an announced size above the cap with CURLE_FILESIZE_EXCEEDED; Receive
    // enforces the cap for bodies without an announced length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    if (!userName.empty() || !password.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, static_cast<const char*>(userName.utf8_str()));
        curl_easy_setopt(c, CURLOPT_PASSWORD, static_cast<const char*>(password.utf8_str()));
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Callbacks::Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Callbacks::Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);

    const CURLcode result = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A stop outranks everything; a callback's 0 makes libcurl fail with a write error, which the
    // overflow flag turns into tooLarge.
    if (halted) {
        return stopped;
    }
    if (overflowed || result == CURLE_FILESIZE_EXCEEDED) {
        return tooLarge;
    }
    // An empty body never calls Receive, so Start runs here: a 200 with no body still reaches
    // onStart, and a 404 with none still fails.
    if (result != CURLE_OK || (!started && !Start())) {
        return failed;
    }
    // A short body fails: 1000 announced and 900 received gives failed; without an announcement
    // any length is done.
    return announcedLength < 0 || received == static_cast<std::uint64_t>(announcedLength) ? done
                                                                                          : failed;
}

// The answer's head is complete: only a 200 goes on, with a length within
// the cap.
bool HttpGet::Start() {
    started = true;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    announcedLength = length;
    if (status != 200) {
        return false;
    }
    // With maxBytes 65536, a Content-Length of 70000 sets overflowed and Perform returns tooLarge.
    if (announcedLength > 0 && static_cast<std::uint64_t>(announcedLength) > maxBytes) {
        overflowed = true;
        return false;
    }
    return !onStart || onStart(announcedLength);
}

size_t HttpGet::Callbacks::Receive(char* data, size_t size, size_t count, void* self) {
    auto* get = static_cast<HttpGet*>(self);
    const size_t bytes = size * count;
    if (!get->started && !get->Start()) {
        return 0;
    }
    // Compared as a difference so that received plus bytes cannot wrap; with maxBytes 100, 90
    // received and a 20-byte piece, 20 > 10 overflows.
    if (bytes > get->maxBytes - get->received) {
        get->overflowed = true;
        return 0;
    }
    get->received += bytes;
    return !get->onData || get->onData(data, bytes) ? bytes : 0;
}

int HttpGet::Callbacks::Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* get = static_cast<HttpGet*>(self);
    if (get->stopRequested && get->stopRequested()) {
        // A non-zero return aborts the transfer; halted makes Perform report stopped.
        get->halted = true;
        return 1;
    }
    return 0;
}
