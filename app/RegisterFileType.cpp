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

// A file of the set, written next to its target until the whole set can
// replace the old one.
struct StagedFile {
    const DesktopFile* file;
    wxString temp;
    wxString backup;  // the old file while the set is put in place
};

bool WriteTemporary(const StagedFile& staged) {
    const DesktopFile& file = *staged.file;
    wxFileName name(file.path);
    if (!name.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        return false;
    }
    wxFFile out(staged.temp, "wb");
    if (!out.IsOpened()) {
        return false;
    }
    const bool ok = file.bytes ? out.Write(file.bytes->data, file.bytes->size) == file.bytes->size
                               : out.Write(file.text, wxConvUTF8);
    return out.Close() && ok;
}

// Renames every written file over its target, the old ones set aside first;
// when one cannot be placed, those placed go and the old ones come back, so
// the desktop keeps either the whole new set or the whole old one.
bool PlaceAll(std::vector<StagedFile>& staged) {
    size_t placed = 0;
    for (; placed < staged.size(); ++placed) {
        StagedFile& s = staged[placed];
        const wxString& target = s.file->path;
        if (wxFileName::FileExists(target)) {
            if (!wxRenameFile(target, target + ".old", true)) {
                break;
            }
            s.backup = target + ".old";
        }
        if (!wxRenameFile(s.temp, target, true)) {
            if (!s.backup.empty()) {
                wxRenameFile(s.backup, target, true);
            }
            break;
        }
    }
    const bool complete = placed == staged.size();
    for (size_t i = placed; i-- > 0;) {
        if (!complete) {
            wxRemoveFile(staged[i].file->path);
            if (!staged[i].backup.empty()) {
                wxRenameFile(staged[i].backup, staged[i].file->path, true);
            }
        } else if (!staged[i].backup.empty()) {
            wxRemoveFile(staged[i].backup);
        }
    }
    return complete;
}

// Writes what differs from the files in place, then replaces them all.
bool ReplaceChanged(const std::vector<DesktopFile>& files, bool& changed) {
    std::vector<StagedFile> staged;
    for (const DesktopFile& file : files) {
        if (!SameContent(file)) {
            staged.push_back({&file, file.path + ".new", wxString()});
        }
    }
    changed = !staged.empty();
    bool written = true;
    for (const StagedFile& s : staged) {
        written = written && WriteTemporary(s);
    }
    const bool placed = written && PlaceAll(staged);
    for (const StagedFile& s : staged) {
        if (wxFileName::FileExists(s.temp)) {
            wxRemoveFile(s.temp);
        }
    }
    return placed;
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
    if (ReplaceChanged(files, changed) && changed) {
        RunTool("update-mime-database", data + "/mime");
        RunTool("update-desktop-database", data + "/applications");
    }
}
