#include "FuzzSupport.h"

#include <wx/debug.h>
#include <wx/init.h>

#include <cstdlib>

namespace {

void AbortOnAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) {
    std::abort();
}

}  // namespace

// Starts the base library and makes every toolkit assertion abort, so the
// fuzzer reports it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Dates are read, written and broken down in local time: UTC unless a
    // zone is chosen.
    setenv("TZ", "UTC", 0);
    wxInitialize();
    wxSetAssertHandler(AbortOnAssert);
    return 0;
}

void FuzzCheck(bool condition) {
    if (!condition) {
        std::abort();
    }
}
