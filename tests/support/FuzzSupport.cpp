#include "FuzzSupport.h"

#include <wx/debug.h>
#include <wx/init.h>

#include <cstdlib>

namespace {

void AbortOnAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) {
    std::abort();
}

}  // namespace

void StartFuzzToolkit() {
    wxInitialize();
    wxSetAssertHandler(AbortOnAssert);
}

void FuzzCheck(bool condition) {
    if (!condition) {
        std::abort();
    }
}
