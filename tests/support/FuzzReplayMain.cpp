// Runs the fuzz entry once over every file of the given folders, so that the
// seed corpus is a regression test of the normal build.
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstdio>
#include <vector>

#include "FuzzSupport.h"

namespace {

bool RunFile(const wxString& path) {
    wxFFile file(path, "rb");
    if (!file.IsOpened()) {
        return false;
    }
    std::vector<uint8_t> data(static_cast<size_t>(file.Length()));
    if (!data.empty() && file.Read(data.data(), data.size()) != data.size()) {
        return false;
    }
    LLVMFuzzerTestOneInput(data.data(), data.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        wxArrayString files;
        wxDir::GetAllFiles(wxString::FromUTF8(argv[i]), &files, wxEmptyString, wxDIR_FILES);
        for (const wxString& path : files) {
            if (!RunFile(path)) {
                std::fprintf(stderr, "cannot read %s\n", path.utf8_str().data());
                return 1;
            }
            ++runs;
        }
    }
    std::printf("%d inputs ran clean\n", runs);
    return runs > 0 ? 0 : 1;
}
