// The desktop registration of project files under a temporary data folder,
// checked through the files written and the desktop databases built from them.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Images.h"
#include "RegisterFileType.h"

namespace {

wxString ReadText(const wxString& path) {
    wxFFile file(path, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) {
        return "<missing>";
    }
    return text;
}

// SameBytes compares a file byte for byte with an embedded image. The length check comes first and
// rejects a missing file or one of another size, so the buffer below always matches the file's
// size.
bool SameBytes(const wxString& path, const EmbeddedImage& image) {
    wxFFile file(path, "rb");
    if (!file.IsOpened() || file.Length() != static_cast<wxFileOffset>(image.size)) {
        return false;
    }
    std::vector<unsigned char> bytes(image.size);
    return file.Read(bytes.data(), bytes.size()) == image.size &&
           std::equal(bytes.begin(), bytes.end(), image.data);
}

wxString ExecLine(const wxString& desktopEntry) {
    // A '\0' escape character turns off wxSplit's escaping, so backslashes in the Exec value reach
    // the comparison unchanged.
    for (const wxString& line : wxSplit(desktopEntry, '\n', '\0')) {
        if (line.StartsWith("Exec=")) {
            return line.Mid(5);
        }
    }
    return "<none>";
}

// Each test gets a fresh root under the temporary folder, with XDG_DATA_HOME pointed at root/data.
// That folder is not created, so a test can tell whether registration made it.
class RegisterFileTypeTest : public testing::Test {
  protected:
    void SetUp() override {
        // CreateTempFileName makes a uniquely named file. Removing it frees the name for a folder.
        root = wxFileName::CreateTempFileName("kivreg");
        wxRemoveFile(root);
        ASSERT_TRUE(wxMkdir(root));
        data = root + "/data";
        // HOME is saved as well as XDG_DATA_HOME because DefaultsToTheHomeDataFolder changes it.
        // TearDown puts both back before deleting the tree.
        wxGetEnv("XDG_DATA_HOME", &savedData);
        wxGetEnv("HOME", &savedHome);
        wxSetEnv("XDG_DATA_HOME", data);
    }
    void TearDown() override {
        wxSetEnv("XDG_DATA_HOME", savedData);
        wxSetEnv("HOME", savedHome);
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    }
    wxString Desktop() const { return data + "/applications/korvant.desktop"; }
    wxString Globs() const { return data + "/mime/globs2"; }

    wxString root, data, savedData, savedHome;
};

}  // namespace

TEST_F(RegisterFileTypeTest, WritesMimePackageDesktopEntryAndIcons) {
    RegisterFileType("/opt/korvant/bin/korvant", "kiv", "Korvant");

    const wxString entry = ReadText(Desktop());
    EXPECT_EQ(ExecLine(entry), "\"/opt/korvant/bin/korvant\" %f");
    // The newlines on both sides make each search match a whole line, not a prefix of a longer
    // line.
    EXPECT_NE(entry.Find("\nName=Korvant\n"), wxNOT_FOUND);
    EXPECT_NE(entry.Find("\nMimeType=application/x-kiv;\n"), wxNOT_FOUND);
    EXPECT_NE(entry.Find("\nIcon=korvant\n"), wxNOT_FOUND);

    const wxString package = ReadText(data + "/mime/packages/korvant.xml");
    EXPECT_NE(package.Find("<mime-type type=\"application/x-kiv\">"), wxNOT_FOUND);
    EXPECT_NE(package.Find("<glob pattern=\"*.kiv\"/>"), wxNOT_FOUND);
    EXPECT_NE(package.Find("<icon name=\"application-x-kiv\"/>"), wxNOT_FOUND);
    EXPECT_NE(package.Find("<comment>Korvant</comment>"), wxNOT_FOUND);

    // Document icons are named after the MIME type with the slash turned into a dash. Program
    // icons are named after the program, and each comes in sizes 16 and 32.
    const wxString icons = data + "/icons/hicolor/";
    EXPECT_TRUE(SameBytes(icons + "16x16/mimetypes/application-x-kiv.png", img_icon_document_16));
    EXPECT_TRUE(SameBytes(icons + "32x32/mimetypes/application-x-kiv.png", img_icon_document_32));
    EXPECT_TRUE(SameBytes(icons + "16x16/apps/korvant.png", img_icon_program_16));
    EXPECT_TRUE(SameBytes(icons + "32x32/apps/korvant.png", img_icon_program_32));

    // The desktop's own tools accept the entries and map the extension.
    EXPECT_NE(ReadText(Globs()).Find("application/x-kiv:*.kiv"), wxNOT_FOUND);
    // mimeinfo.cache ties the MIME type to the entry's file name.
    EXPECT_NE(
        ReadText(data + "/applications/mimeinfo.cache").Find("application/x-kiv=korvant.desktop"),
        wxNOT_FOUND);
    wxArrayString output, errors;
    // An exit status of 0 from desktop-file-validate means the entry passed. Its output and errors
    // are printed only when it fails.
    EXPECT_EQ(wxExecute("desktop-file-validate " + Desktop(), output, errors, wxEXEC_SYNC), 0)
        << wxJoin(output, '\n') << wxJoin(errors, '\n');
}

TEST_F(RegisterFileTypeTest, RewritesOnlyWhatIsMissingOrNamesAnotherExecutable) {
    RegisterFileType("/opt/korvant/korvant", "kiv", "Korvant");
    ASSERT_TRUE(wxFileExists(Globs()));

    // Unchanged: nothing is written and the databases are not rebuilt.
    wxRemoveFile(Globs());
    // globs2 is written only when the databases are rebuilt. Its absence after an unchanged call
    // shows that no rebuild happened.
    RegisterFileType("/opt/korvant/korvant", "kiv", "Korvant");
    EXPECT_FALSE(wxFileExists(Globs()));

    // A missing icon is put back.
    const wxString icon = data + "/icons/hicolor/32x32/mimetypes/application-x-kiv.png";
    wxRemoveFile(icon);
    // With one icon gone, the call writes it back and rebuilds, so globs2 appears again.
    RegisterFileType("/opt/korvant/korvant", "kiv", "Korvant");
    EXPECT_TRUE(SameBytes(icon, img_icon_document_32));
    EXPECT_TRUE(wxFileExists(Globs()));

    // A moved executable registers its new path.
    RegisterFileType("/usr/local/bin/korvant", "kiv", "Korvant");
    EXPECT_EQ(ExecLine(ReadText(Desktop())), "\"/usr/local/bin/korvant\" %f");
}

TEST_F(RegisterFileTypeTest, QuotesEveryReservedCharacterOfThePath) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/my apps/korvant", "\"/opt/my apps/korvant\" %f"},
        {"/opt/a\"b/korvant", "\"/opt/a\\\\\"b/korvant\" %f"},
        {"/opt/$HOME/korvant", "\"/opt/\\\\$HOME/korvant\" %f"},
        {"/opt/a`id`/korvant", "\"/opt/a\\\\`id\\\\`/korvant\" %f"},
        {"/opt/back\\slash/korvant", "\"/opt/back\\\\\\\\slash/korvant\" %f"},
        {"/opt/100%/korvant", "\"/opt/100%%/korvant\" %f"},
        {"/opt/a;b|c&d/korvant", "\"/opt/a;b|c&d/korvant\" %f"},
    };
    // Each case names a different path from the one before, so every pass rewrites the same entry.
    for (const auto& c : cases) {
        RegisterFileType(c.path, "kiv", "Korvant");
        // In the file, a quote, dollar sign or backquote gets two backslashes before it, a
        // backslash becomes four, and a percent sign is doubled. The characters ;|& stay as they
        // are inside the quotes.
        EXPECT_EQ(ExecLine(ReadText(Desktop())), c.exec) << c.path;
        wxArrayString output, errors;
        EXPECT_EQ(wxExecute("desktop-file-validate " + Desktop(), output, errors, wxEXEC_SYNC), 0)
            << c.path << ": " << wxJoin(output, '\n') << wxJoin(errors, '\n');
    }
}

TEST_F(RegisterFileTypeTest, FailsSilentlyAndWritesNothingUnsafe) {
    // A path that would end the Exec line early is not registered at all.
    RegisterFileType("/opt/korvant\nExec=/bin/sh", "kiv", "Korvant");
    // The data folder does not exist even afterwards, so the path is turned down before anything
    // is written.
    EXPECT_FALSE(wxDirExists(data));

    // A data folder that cannot be created.
    wxFFile blocker(data, "w");
    // Closing leaves an empty regular file where the data folder belongs, so that folder cannot be
    // created.
    blocker.Close();
    RegisterFileType("/opt/korvant/korvant", "kiv", "Korvant");
    EXPECT_TRUE(wxFileExists(data));
    EXPECT_FALSE(wxFileExists(Desktop()));
}

// The files are replaced as a set: when one of them cannot be written or
// put in place, the desktop keeps the whole old set, and nothing is left
// over of the attempt.
TEST_F(RegisterFileTypeTest, AFailurePartWayKeepsTheOldSetWhole) {
    const wxString package = data + "/mime/packages/korvant.xml";
    const wxString icon = data + "/icons/hicolor/16x16/apps/korvant.png";
    const struct {
        const char* what;
        // A directory at this path stops a file from being written to it or renamed onto it.
        wxString folderInTheWay;  // the entry is written or placed last
        // In the second case the old entry is removed first, so there is nothing to compare.
        bool entryStays;
    } cases[] = {
        {"the entry cannot be written", Desktop() + ".new", true},
        {"the entry cannot be put in place", Desktop(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An older set: another executable, package and icon.
        RegisterFileType("/opt/old/korvant", "kiv", "Korvant");
        ASSERT_TRUE(wxFFile(package, "wb").Write(wxString("old package")));
        ASSERT_TRUE(wxFFile(icon, "wb").Write(wxString("old icon")));
        if (!c.entryStays) {
            // The old entry must go before a directory can be made at its path.
            ASSERT_TRUE(wxRemoveFile(Desktop()));
        }
        ASSERT_TRUE(wxMkdir(c.folderInTheWay));

        RegisterFileType("/opt/new/korvant", "kiv", "Korvant");
        EXPECT_EQ(ReadText(package), "old package");
        EXPECT_EQ(ReadText(icon), "old icon");
        if (c.entryStays) {
            EXPECT_EQ(ExecLine(ReadText(Desktop())), "\"/opt/old/korvant\" %f");
        }
        wxArrayString left;
        // wxDIR_DIRS makes GetAllFiles descend into subfolders, but only files are listed. The
        // blocking directory is not reported, while any leftover file ending in .new or .old is.
        wxDir::GetAllFiles(data, &left, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (const wxString& file : left) {
            EXPECT_FALSE(file.EndsWith(".new") || file.EndsWith(".old")) << file;
        }

        // Out of the way, the next start writes the new set.
        ASSERT_TRUE(wxRmdir(c.folderInTheWay));
        RegisterFileType("/opt/new/korvant", "kiv", "Korvant");
        EXPECT_EQ(ExecLine(ReadText(Desktop())), "\"/opt/new/korvant\" %f");
        EXPECT_NE(ReadText(package).Find("<glob pattern=\"*.kiv\"/>"), wxNOT_FOUND);
        EXPECT_TRUE(SameBytes(icon, img_icon_program_16));
    }
}

TEST_F(RegisterFileTypeTest, DefaultsToTheHomeDataFolder) {
    const wxString home = root + "/home";
    ASSERT_TRUE(wxMkdir(home));
    wxSetEnv("HOME", home);
    // With XDG_DATA_HOME unset, files go under HOME/.local/share.
    wxUnsetEnv("XDG_DATA_HOME");
    RegisterFileType("/opt/korvant/korvant", "kiv", "Korvant");
    EXPECT_TRUE(wxFileExists(home + "/.local/share/applications/korvant.desktop"));

    // A relative value is not a data folder.
    wxSetEnv("XDG_DATA_HOME", "relative/data");
    // Removing the entry makes the check below prove a fresh write under HOME.
    wxRemoveFile(home + "/.local/share/applications/korvant.desktop");
    RegisterFileType("/opt/korvant/korvant", "kiv", "Korvant");
    EXPECT_TRUE(wxFileExists(home + "/.local/share/applications/korvant.desktop"));
    // Nothing is created relative to the working directory.
    EXPECT_FALSE(wxDirExists("relative"));
}
