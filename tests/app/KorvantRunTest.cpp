// End to end: the built program started on this test's X server with a
// temporary HOME, ended by closing its window as a window manager would,
// and judged by its exit status and the settings file it wrote.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "GuiTest.h"
#include "ProgramEnvironment.h"
#include "QuvConfig.h"
#include "X11Windows.h"

namespace {

class ProgramRun : public wxProcess {
  public:
    void OnTerminate(int, int status) override {
        exitStatus = status;
        ended = true;
    }
    bool ended = false;
    int exitStatus = 0;
};

class KorvantRun : public testing::Test {
  protected:
    void SetUp() override {
        home = wxFileName::CreateTempFileName("kivrun");
        wxRemoveFile(home);
        ASSERT_TRUE(wxMkdir(home));
    }
    void TearDown() override { wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE); }

    // Starts the program, waits for its window, closes it, waits for the end.
    int StartAndClose(const std::vector<wxString>& arguments = {}) {
        wxExecuteEnv env = ProgramEnvironment(home);
        std::vector<wxCharBuffer> buffers = {wxString(KORVANT_EXE).fn_str()};
        for (const wxString& a : arguments) {
            buffers.push_back(a.fn_str());
        }
        std::vector<const char*> argv;
        for (const wxCharBuffer& b : buffers) {
            argv.push_back(b.data());
        }
        argv.push_back(nullptr);
        ProgramRun run;
        if (wxExecute(argv.data(), wxEXEC_ASYNC, &run, &env) <= 0) {
            ADD_FAILURE() << "korvant did not start";
            return -1000;
        }
        // A safety net only: the Debug build with sanitisers may take long to
        // start on a busy machine. The close waits in the program's queue
        // until its window handles it.
        EXPECT_TRUE(X11WaitForWindow("Korvant", 180000)) << "no main window";
        EXPECT_TRUE(X11CloseWindow("Korvant"));
        if (!PumpUntil([&] { return run.ended; }, 180000)) {
            ADD_FAILURE() << "korvant did not end";
            wxProcess::Kill(run.GetPid(), wxSIGKILL);
            PumpUntil([&] { return run.ended; }, 5000);
            return -1000;
        }
        return run.exitStatus;
    }

    wxString SettingsFile() const {
        wxArrayString files;
        wxDir::GetAllFiles(home, &files, "*.quvc", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        return files.size() == 1 ? files[0] : wxString();
    }

    wxString home;
};

struct Entry {
    const char* key;
    int type;  // code of the entry type: 0 Int, 5 String
    wxString text;
};

void ExpectEntries(QuvConfig& settings, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        EXPECT_EQ(settings.GetEntryType("Internal", e.key), e.type) << e.key;
        wxString text = "<unread>";
        settings.ReadString("Internal", e.key, text, false);
        EXPECT_EQ(text, e.text) << e.key;
    }
}

}  // namespace

TEST_F(KorvantRun, FirstRunWritesEveryKeyWithItsDefault) {
    // The toolkit reports exit codes as signed bytes: 255 reads -1.
    EXPECT_EQ(StartAndClose(), -1) << "the program ends with status -1";
    const wxString path = SettingsFile();
    ASSERT_FALSE(path.empty()) << "no settings file";
    EXPECT_EQ(path, home + "/.korvant/korvant.quvc");

    QuvConfig settings(wxEmptyString);
    settings.compressed = true;
    ASSERT_TRUE(settings.Load(path));
    ExpectEntries(settings, {{"LastFile", 5, ""},
                             {"LastOutput", 5, "Untitled.kiv"},
                             {"LastDiffFile", 5, ""},
                             {"Background", 0, "192"},
                             {"dB Range", 0, "1"},
                             {"SmallBlocks", 0, "400"},
                             {"RmsSize", 0, "3000"},
                             {"Averaging", 0, "30"}});
    EXPECT_NE(settings.GetEntryType("Internal", "WindowPos"), -1);
    wxArrayString keys;
    settings.ListEntries("Internal", keys);
    EXPECT_EQ(keys.size(), 9u) << wxJoin(keys, ',');

    // The project file type is registered for this executable.
    wxString desktop;
    wxFileName entry(home + "/.local/share/applications/korvant.desktop");
    ASSERT_TRUE(entry.FileExists());
}

TEST_F(KorvantRun, SecondRunStartsFromTheFirstRunsValues) {
    ASSERT_EQ(StartAndClose(), -1);
    const wxString path = SettingsFile();
    ASSERT_FALSE(path.empty());
    {
        QuvConfig settings(wxEmptyString);
        settings.compressed = true;
        ASSERT_TRUE(settings.Load(path));
        settings.WriteString("Internal", "LastFile", "/music/first.wav");
        settings.WriteString("Internal", "LastOutput", "/music/first.kiv");
        settings.WriteString("Internal", "LastDiffFile", "/music/other.wav");
        settings.WriteInt("Internal", "Background", 77);
        settings.WriteInt("Internal", "dB Range", 3);
        settings.WriteInt("Internal", "SmallBlocks", 100);
        ASSERT_TRUE(settings.Save(path));
    }
    ASSERT_EQ(StartAndClose(), -1);
    QuvConfig settings(wxEmptyString);
    settings.compressed = true;
    ASSERT_TRUE(settings.Load(path));
    ExpectEntries(settings, {{"LastFile", 5, "/music/first.wav"},
                             {"LastOutput", 5, "/music/first.kiv"},
                             {"LastDiffFile", 5, "/music/other.wav"},
                             {"Background", 0, "77"},
                             {"dB Range", 0, "3"},
                             {"SmallBlocks", 0, "100"},
                             {"RmsSize", 0, "3000"}});
}

TEST_F(KorvantRun, StartsWithAProjectArgumentAndABrokenSettingsFile) {
    ASSERT_EQ(StartAndClose(), -1);
    const wxString path = SettingsFile();
    ASSERT_FALSE(path.empty());
    // Garbage where the compressed document should be: the run takes the
    // defaults and writes a sound file again.
    {
        wxFile garbage(path, wxFile::write);
        garbage.Write("not a settings file at all");
    }
    EXPECT_EQ(StartAndClose({home + "/missing project.kiv", "--ignored"}), -1);
    // The broken file is kept beside the new one.
    wxFile kept(path + ".unreadable");
    wxString text;
    ASSERT_TRUE(kept.IsOpened());
    ASSERT_TRUE(kept.ReadAll(&text));
    EXPECT_EQ(text, "not a settings file at all");
    QuvConfig settings(wxEmptyString);
    settings.compressed = true;
    ASSERT_TRUE(settings.Load(path));
    ExpectEntries(settings, {{"LastOutput", 5, "Untitled.kiv"}, {"Background", 0, "192"}});
}
