#include "RegisterFileType.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

#include "Images.h"

namespace {

struct DesktopFile {
    wxString path;
    wxString text;  // used when bytes is null
    const EmbeddedImage* bytes;
};

wxString DataHome() {
    wxString dir;
    // Relative values are invalid by the base-directory rules and ignored.
    if (wxGetEnv("XDG_DATA_HOME", &dir) && wxFileName(dir).IsAbsolute()) {
        return dir;
    }
    return wxFileName::GetHomeDir() + "/.local/share";
}

// Quoted for the Exec key: the quoting rule first, then the string escape
// rule, so a backslash in the path becomes four.
wxString QuoteExecArgument(const wxString& arg) {
    wxString quoted;
    for (wxUniChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted.Replace("\\", "\\\\");
    quoted.Replace("%", "%%");
    return "\"" + quoted + "\"";
}

bool HasControlCharacters(const wxString& text) {
    for (wxUniChar c : text) {
        if (c < 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

wxString MimeType(const wxString& extension) {
    return "application/x-" + extension.Lower();
}

wxString MimePackage(const wxString& extension, const wxString& appName) {
    wxString type = MimeType(extension);
    wxString icon = type;
    icon.Replace("/", "-");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           type + "\">\n    <comment>" + appName + "</comment>\n    <icon name=\"" + icon +
           "\"/>\n    <glob pattern=\"*." + extension + "\"/>\n  </mime-type>\n</mime-info>\n";
}

wxString DesktopEntry(const wxString& executablePath, const wxString& extension,
                      const wxString& appName) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           appName + "\nExec=" + QuoteExecArgument(executablePath) +
           " %f\nIcon=" + appName.Lower() + "\nMimeType=" + MimeType(extension) +
           ";\nTerminal=false\nCategories=AudioVideo;Audio;\n";
}

bool SameContent(const DesktopFile& file) {
    wxFFile in;
    if (!wxFileName::FileExists(file.path) || !in.Open(file.path, "rb")) {
        return false;
    }
    if (file.bytes) {
        std::vector<unsigned char> bytes(file.bytes->size + 1);
        return in.Read(bytes.data(), bytes.size()) == file.bytes->size &&
               std::equal(file.bytes->data, file.bytes->data + file.bytes->size, bytes.begin());
    }
    wxString text;
    return in.ReadAll(&text, wxConvUTF8) && text == file.text;
}

// Written next to the target and renamed over it, so a reader never sees
// half a file.
bool WriteFile(const DesktopFile& file) {
    wxFileName name(file.path);
    if (!name.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        return false;
    }
    wxString temp = file.path + ".new";
    bool ok;
    {
        wxFFile out(temp, "wb");
        if (!out.IsOpened()) {
            return false;
        }
        if (file.bytes) {
            ok = out.Write(file.bytes->data, file.bytes->size) == file.bytes->size;
        } else {
            ok = out.Write(file.text, wxConvUTF8);
        }
        ok = out.Close() && ok;
    }
    if (!ok || !wxRenameFile(temp, file.path, true)) {
        wxRemoveFile(temp);
        return false;
    }
    return true;
}

// Runs a desktop database tool found on PATH; its output is discarded.
void RunTool(const wxString& tool, const wxString& folder) {
    wxPathList path;
    path.AddEnvList("PATH");
    wxString program = path.FindAbsoluteValidPath(tool);
    if (program.empty()) {
        return;
    }
    wxCharBuffer programArg = program.fn_str();
    wxCharBuffer folderArg = folder.fn_str();
    const char* argv[] = {programArg.data(), folderArg.data(), nullptr};
    wxProcess process;
    process.Redirect();
    wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS, &process);
}

}  // namespace

void RegisterFileType(const wxString& executablePath, const wxString& extension,
                      const wxString& appName) {
    if (executablePath.empty() || HasControlCharacters(executablePath)) {
        return;
    }
    wxLogNull quiet;
    const wxString data = DataHome();
    const wxString app = appName.Lower();
    wxString icon = MimeType(extension);
    icon.Replace("/", "-");
    const std::vector<DesktopFile> files = {
        {data + "/mime/packages/" + app + ".xml", MimePackage(extension, appName), nullptr},
        {data + "/icons/hicolor/16x16/apps/" + app + ".png", "", &img_icon_program_16},
        {data + "/icons/hicolor/32x32/apps/" + app + ".png", "", &img_icon_program_32},
        {data + "/icons/hicolor/16x16/mimetypes/" + icon + ".png", "", &img_icon_document_16},
        {data + "/icons/hicolor/32x32/mimetypes/" + icon + ".png", "", &img_icon_document_32},
        {data + "/applications/" + app + ".desktop",
         DesktopEntry(executablePath, extension, appName), nullptr},
    };
    bool changed = false;
    for (const DesktopFile& file : files) {
        if (!SameContent(file)) {
            if (!WriteFile(file)) {
                return;
            }
            changed = true;
        }
    }
    if (changed) {
        RunTool("update-mime-database", data + "/mime");
        RunTool("update-desktop-database", data + "/applications");
    }
}
