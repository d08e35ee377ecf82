#include "FuzzSupport.h"

#include <wx/debug.h>
#include <wx/ffile.h>
#include <wx/filename.h>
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

int WriteFuzzSeeds(int argc, char** argv,
                   const std::function<bool(const wxString& folder)>& write) {
    wxInitializer init;
    if (argc != 2) {
        return 2;
    }
    return write(wxString::FromUTF8(argv[1])) ? 0 : 1;
}

bool WriteFuzzSeed(const wxString& folder, const wxString& name, const void* data, size_t size) {
    wxFFile file(wxFileName(folder, "seed-" + name).GetFullPath(), "wb");
    return file.IsOpened() && file.Write(data, size) == size && file.Close();
}
