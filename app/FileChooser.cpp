/*
 * Sends every dialog request through ChooseFile. ChooseFile calls the installed function when one
 * is set, and only builds a real wxDirDialog or wxFileDialog when none is. SetFileChooser installs
 * or clears that function.
 */
#include "FileChooser.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

namespace {

// A function-local static, so the hook exists before its first use whatever the order of static
// initialisation; it is empty until SetFileChooser fills it.
std::function<wxString(const FileRequest&)>& Chooser() {
    static std::function<wxString(const FileRequest&)> chooser;
    return chooser;
}

}  // namespace

wxString ChooseFile(const FileRequest& request) {
    if (Chooser()) {
        return Chooser()(request);
    }
    if (request.chooseFolder) {
        // A folder dialog takes no name or wildcard from the request.
        wxDirDialog dialog(request.parent, request.title, request.folder, request.style,
                           wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    }
    wxFileDialog dialog(request.parent, request.title, request.folder, request.name,
                        request.wildcard, request.style, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

void SetFileChooser(std::function<wxString(const FileRequest&)> chooser) {
    Chooser() = std::move(chooser);
}
