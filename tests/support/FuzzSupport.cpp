#include "FuzzSupport.h"

#include <wx/debug.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/init.h>
#ifdef KORVANT_FUZZ_GUI
#include <wx/app.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace {

void AbortOnAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) {
    std::abort();
}

#ifdef KORVANT_FUZZ_GUI
// GTK and its display, for bitmaps and system colours; the program's own
// arguments stay the fuzzer's.
bool StartToolkit(const char* program) {
    int argc = 1;
    char* argv[] = {const_cast<char*>(program), nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit did not start: no display? (xvfb-run)\n");
        return false;
    }
    return true;
}

void StopToolkit() {
    wxEntryCleanup();
}
#else
bool StartToolkit(const char*) {
    return wxInitialize();
}

void StopToolkit() {
    wxUninitialize();
}
#endif

}  // namespace

// Starts the toolkit and makes every toolkit assertion abort, so the fuzzer
// reports it.
extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    // Dates are read, written and broken down in local time: UTC unless a
    // zone is chosen.
    setenv("TZ", "UTC", 0);
    if (!StartToolkit((*argv)[0])) {
        std::exit(2);
    }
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
    if (argc != 2) {
        return 2;
    }
    if (!StartToolkit(argv[0])) {
        return 1;
    }
    const bool written = write(wxString::FromUTF8(argv[1]));
    StopToolkit();
    return written ? 0 : 1;
}

bool WriteFuzzSeed(const wxString& folder, const wxString& name, const void* data, size_t size) {
    wxFFile file(wxFileName(folder, "seed-" + name).GetFullPath(), "wb");
    return file.IsOpened() && file.Write(data, size) == size && file.Close();
}
