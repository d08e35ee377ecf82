/*
 * Tests the project file through Save, Load and Read: the exact byte layout of a saved analysis,
 * bit-for-bit round trips including gzip and an older version, unusual but valid projects,
 * rejection of damaged and oversized inputs without touching the loaded project, and saving that
 * replaces a file only when complete. Most tests save an analysis of noise through the fixture's
 * SaveNoise, which keeps the engine's record so later checks can compare the stream against it.
 * Streams are fed from memory through ReadBytes or from files in a temporary folder.
 */
#include "ProjectFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <climits>
#include <csignal>
#include <functional>
#include <random>

#include "AnalysisLimits.h"
#include "ProjectBytes.h"
#include "TempFolder.h"

namespace {

// Matches the defaults of ProjectFields: 10 ms blocks, a 400 ms loudness window and 8 s averaging.
ProjectFile::Values Values(const wxString& path) {
    ProjectFile::Values values;
    values.audioPath = path;
    values.blockMs = 10;
    values.rmsMs = 400;
    values.averagingSec = 8;
    return values;
}

// Reads from memory, so the file opening done by Load is bypassed.
ProjectFile::LoadStatus ReadBytes(ProjectFile& project, const Bytes& compressed) {
    wxMemoryInputStream in(compressed.data(), compressed.size());
    return project.Read(in);
}

// UTF-16 code units, big-endian, of an ASCII text.
Bytes Units(const std::string& text) {
    Bytes bytes;
    // Correct only for ASCII: each char becomes a zero high byte followed by its own code as the
    // low byte.
    for (char c : text) {
        bytes.push_back(0);
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

Bytes Slice(const Bytes& bytes, size_t offset, size_t size) {
    // The caller must keep offset + size within bytes.
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + size);
}

void ExpectSameProject(ProjectFile& a, ProjectFile& b) {
    EXPECT_EQ(a.values.audioPath, b.values.audioPath);
    EXPECT_EQ(a.values.blockMs, b.values.blockMs);
    EXPECT_EQ(a.values.rmsMs, b.values.rmsMs);
    EXPECT_EQ(a.values.averagingSec, b.values.averagingSec);
    EXPECT_EQ(a.parser.analysed, b.parser.analysed);
    // The record bytes cover the whole engine state, so equal bytes mean the analysis was restored
    // exactly.
    EXPECT_EQ(RecordBytes(a.parser), RecordBytes(b.parser));
}

class ProjectFileTest : public ::testing::Test {
  protected:
    // Saves an analysis of noise and returns the file's bytes.
    Bytes SaveNoise(int channels, int blocks, const wxString& audioPath) {
        ProjectFile source;
        AnalyseNoise(source.parser, channels, blocks);
        // A different count would mean the noise did not fill the requested blocks, and every
        // length checked later would be off.
        EXPECT_EQ(source.parser.blockCount, blocks);
        wxString reason;
        EXPECT_TRUE(
            ProjectFile::Save(folder.Path("saved.kiv"), Values(audioPath), source.parser, reason))
            << reason;
        // Taken from the engine that was saved, not from the file, so later comparisons check the
        // file against its source.
        record = RecordBytes(source.parser);
        return ReadFileBytes(folder.Path("saved.kiv"));
    }

    TempFolder folder;
    Bytes record;  // of the last SaveNoise
};

}  // namespace

TEST_F(ProjectFileTest, StereoProjectHasTheExactLayout) {
    const Bytes file = SaveNoise(2, 100, "C:\\a.wav");
    ASSERT_GE(file.size(), 2u);
    // 0x78 0x9C is the standard zlib header for default compression.
    EXPECT_EQ(file[0], 0x78);  // zlib, default level
    EXPECT_EQ(file[1], 0x9C);
    const Bytes plain = Decompress(file);
    // Recompressing the content reproduces the file exactly, so Save writes zlib at the default
    // level.
    EXPECT_EQ(Compress(plain), file);
    // 106 bytes of fixed prefix, 16 for the eight path units, 153 of fixed record and 88 per block
    // of 8 values: 106 + 16 + 153 + 8800 = 9075.
    ASSERT_EQ(plain.size(), 106u + 16 + 153 + 88 * 100);
    ASSERT_EQ(plain.size(), 9075u);
    // The header text's length in UTF-16 units, big-endian, then the units themselves.
    const Bytes header = {0, 0, 0, 13};
    EXPECT_EQ(Slice(plain, 0, 4), header);
    EXPECT_EQ(Slice(plain, 4, 26), Units("KIV Data File"));
    // 0x3E8 is version 1000.
    EXPECT_EQ(Slice(plain, 30, 4), Bytes({0x00, 0x00, 0x03, 0xE8}));
    // A tag and the count 22 open the marker text; the same tag opens the path below with count 8.
    EXPECT_EQ(Slice(plain, 34, 5), Bytes({0x73, 0x00, 0x00, 0x00, 0x16}));
    EXPECT_EQ(Slice(plain, 39, 44), Units("x23YktRF_@@@_123456789"));
    EXPECT_EQ(Slice(plain, 83, 5), Bytes({0x73, 0x00, 0x00, 0x00, 0x08}));
    EXPECT_EQ(Slice(plain, 88, 16), Units("C:\\a.wav"));
    // Each analysis value is 0x69 0x04 and a big-endian 32-bit int: 10, 400 (0x190) and 8.
    EXPECT_EQ(Slice(plain, 104, 6), Bytes({0x69, 0x04, 0x00, 0x00, 0x00, 0x0A}));
    EXPECT_EQ(Slice(plain, 110, 6), Bytes({0x69, 0x04, 0x00, 0x00, 0x01, 0x90}));
    EXPECT_EQ(Slice(plain, 116, 6), Bytes({0x69, 0x04, 0x00, 0x00, 0x00, 0x08}));
    // Everything from offset 122 on is the engine record, unchanged.
    EXPECT_EQ(Bytes(plain.begin() + 122, plain.end()), record);
}

TEST_F(ProjectFileTest, MonoProjectHasTheMonoLength) {
    const Bytes plain = Decompress(SaveNoise(1, 37, "/x/y.wav"));
    // Dropping a channel removes 40 bytes of fixed record and 3 values of 11 bytes per block: 153
    // − 40 = 113, 88 − 33 = 55.
    EXPECT_EQ(plain.size(), 106u + 16 + 113 + 55 * 37);
    EXPECT_EQ(Bytes(plain.begin() + 122, plain.end()), record);
}

TEST_F(ProjectFileTest, SavedProjectsLoadBitForBit) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        // A path with non-ASCII characters, one a four-byte UTF-8 sequence that needs two UTF-16
        // units, checks the text round trip.
        const Bytes file =
            SaveNoise(channels, 60, wxString::FromUTF8("/m\xC3\xBCsik/take \xF0\x9F\x8E\xB5.wav"));
        ProjectFile loaded;
        ASSERT_EQ(loaded.Load(folder.Path("saved.kiv")), ProjectFile::kLoaded);
        EXPECT_EQ(loaded.values.audioPath,
                  wxString::FromUTF8("/m\xC3\xBCsik/take \xF0\x9F\x8E\xB5.wav"));
        EXPECT_EQ(loaded.values.blockMs, 10);
        EXPECT_EQ(loaded.values.rmsMs, 400);
        EXPECT_EQ(loaded.values.averagingSec, 8);
        EXPECT_TRUE(loaded.parser.analysed);
        EXPECT_EQ(RecordBytes(loaded.parser), record);
        // AnalyseNoise starts with 400 ms of silence, so the first loudness window must come back
        // as minus infinity.
        EXPECT_EQ(loaded.parser.channelData[0].loudDb[0], -INFINITY);
        // The same content as gzip, and written by an older version.
        ProjectFile gzip;
        // The same content wrapped in gzip must load to the same project.
        ASSERT_EQ(ReadBytes(gzip, Compress(Decompress(file), wxZLIB_GZIP)), ProjectFile::kLoaded);
        ExpectSameProject(gzip, loaded);
        Bytes older = Decompress(file);
        // Bytes 30 to 33 hold the version; setting the low two to 0x03E7 makes it 999, which must
        // still load.
        older[32] = 0x03;
        older[33] = 0xE7;  // 999
        ProjectFile old;
        ASSERT_EQ(ReadBytes(old, Compress(older)), ProjectFile::kLoaded);
        ExpectSameProject(old, loaded);
    }
}

TEST_F(ProjectFileTest, UnusualButValidProjectsLoad) {
    struct Case {
        const char* name;
        std::function<void(ProjectFields&)> change;
    };
    // Each case starts from ProjectFields' valid defaults and changes only what stays legal.
    const Case cases[] = {
        {"defaults", [](ProjectFields&) {}},
        {"no blocks",
         [](ProjectFields& f) {
             f.blocks = 0, f.loudness = 0, f.maxPeakFrame = 0, f.maxRmsBlock = 0;
         }},
        {"no blocks of an announced length",
         [](ProjectFields& f) {
             // No blocks while the length announces 100000 frames is still valid, like a file that
             // ended before its first block.
             f.blocks = 0, f.loudness = 0, f.maxPeakFrame = 0, f.maxRmsBlock = 0, f.frames = 100000;
         }},
        {"block length off the list", [](ProjectFields& f) { f.blockMs = 25, f.frames = 400; }},
        {"mono", [](ProjectFields& f) { f.channels = 1; }},
        {"fewer blocks than frames (file ended early)", [](ProjectFields& f) { f.frames = 1000; }},
        {"last block partial", [](ProjectFields& f) { f.frames = 81; }},
        {"analysis values at their limits",
         [](ProjectFields& f) {
             f.averagingSec = kMaxAveragingSec, f.rmsMs = kMaxRmsMs, f.blockMs = kMaxBlockMs;
             // 8000 × 60 frames is one minute at 8 kHz, and the peak sits on its last frame,
             // 479999.
             f.frames = 8000 * 60, f.blocks = 1, f.maxPeakFrame = 479999, f.maxRmsBlock = 0;
         }},
        {"analysis values of 1",
         [](ProjectFields& f) {
             // 1 ms blocks at 8 kHz are 8 frames, so 2 blocks need 16 frames and the last frame is
             // 15.
             f.averagingSec = 1, f.rmsMs = 1, f.blockMs = 1, f.frames = 16, f.maxPeakFrame = 15;
         }},
        {"longest path",
         [](ProjectFields& f) { f.audioPath = wxString('a', ProjectFile::kMaxPathUnits); }},
        {"one frame per block",
         [](ProjectFields& f) { f.samplerate = 100, f.frames = 2, f.maxPeakFrame = 1; }},
    };
    for (const Case& c : cases) {
        ProjectFields fields;
        c.change(fields);
        ProjectFile project;
        // Each case must load and report its path and block count as written.
        EXPECT_EQ(ReadBytes(project, Compress(fields.Plain())), ProjectFile::kLoaded) << c.name;
        EXPECT_EQ(project.values.audioPath, fields.audioPath) << c.name;
        EXPECT_EQ(project.parser.blockCount, fields.blocks) << c.name;
    }
}

TEST_F(ProjectFileTest, DamagedFilesAreRejectedAndKeepThePreviousProject) {
    // The damaged variants come from a stereo project of 100 blocks with an 8-unit path, the shape
    // the offsets in DamagedProjects assume.
    const std::vector<DamagedProject> cases =
        DamagedProjects(Decompress(SaveNoise(2, 100, "C:\\a.wav")));
    ProjectFile project;
    // A project is loaded first so each failure can be checked against it.
    ASSERT_EQ(project.Load(folder.Path("saved.kiv")), ProjectFile::kLoaded);
    const Bytes before = RecordBytes(project.parser);
    for (const DamagedProject& c : cases) {
        // Memory reads and file loads must agree on the status, and neither may change the loaded
        // values or record.
        EXPECT_EQ(ReadBytes(project, c.file), c.expected) << c.name;
        ASSERT_EQ(project.values.audioPath, "C:\\a.wav") << c.name;
        ASSERT_EQ(project.values.blockMs, 10) << c.name;
        ASSERT_EQ(RecordBytes(project.parser), before) << c.name;
        ASSERT_TRUE(WriteFileBytes(folder.Path("damaged.kiv"), c.file));
        EXPECT_EQ(project.Load(folder.Path("damaged.kiv")), c.expected) << c.name << " (file)";
        ASSERT_EQ(RecordBytes(project.parser), before) << c.name;
    }
    // A missing file and a folder are reported as no project, not as damage.
    EXPECT_EQ(project.Load(folder.Path("missing.kiv")), ProjectFile::kNotProject);
    EXPECT_EQ(project.Load(folder.path), ProjectFile::kNotProject);
}

// Length fields of a small file that announce gigabytes are refused after a
// bounded part of the file was read.
TEST_F(ProjectFileTest, ZlibBombsAreRefusedEarly) {
    for (const Bytes& file : ZlibBombs()) {
        // The bombs are large compressed files, so reading under 64 KiB of them shows the reader
        // stopped on the length field rather than at the end.
        ASSERT_GT(file.size(), 100000u);
        wxMemoryInputStream in(file.data(), file.size());
        ProjectFile project;
        EXPECT_EQ(project.Read(in), ProjectFile::kDamaged);
        // TellI counts the compressed bytes consumed from the memory stream.
        EXPECT_LT(in.TellI(), 64 * 1024);
        // A refused record must not leave the engine marked as analysed.
        EXPECT_FALSE(project.parser.analysed);
    }
}

TEST_F(ProjectFileTest, SavingReplacesTheFileOnlyWhenComplete) {
    ProjectFile project;
    AnalyseNoise(project.parser, 2, 100);
    wxString reason;
    // A new file, then one replaced: no temporary file stays.
    ASSERT_TRUE(ProjectFile::Save(folder.Path("p.kiv"), Values("/a.wav"), project.parser, reason));
    ASSERT_TRUE(ProjectFile::Save(folder.Path("p.kiv"), Values("/b.wav"), project.parser, reason));
    // Only p.kiv remains, so both saves removed any temporary file they wrote.
    EXPECT_EQ(folder.Names(), wxArrayString(1, "p.kiv"));
    ProjectFile loaded;
    ASSERT_EQ(loaded.Load(folder.Path("p.kiv")), ProjectFile::kLoaded);
    EXPECT_EQ(loaded.values.audioPath, "/b.wav");
    const Bytes old = ReadFileBytes(folder.Path("p.kiv"));

    // No such folder.
    EXPECT_FALSE(
        ProjectFile::Save(folder.path + "/none/p.kiv", Values("/a.wav"), project.parser, reason));
    // Saving into a missing folder fails with the system's reason text.
    EXPECT_TRUE(reason.Contains("No such file")) << reason;

    // A folder in the way of the rename.
    ASSERT_TRUE(wxFileName::Mkdir(folder.Path("dir.kiv")));
    reason.clear();
    EXPECT_FALSE(
        ProjectFile::Save(folder.Path("dir.kiv"), Values("/a.wav"), project.parser, reason));
    EXPECT_TRUE(reason.StartsWith("The file could not replace the old one")) << reason;
    EXPECT_TRUE(wxFileName::DirExists(folder.Path("dir.kiv")));
    ASSERT_TRUE(wxFileName::Rmdir(folder.Path("dir.kiv")));

    // The disk fills up in the middle of the file (files of the process
    // limited to 1 KiB).
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    reason.clear();
    const bool saved1 =
        ProjectFile::Save(folder.Path("p.kiv"), Values("/c.wav"), project.parser, reason);
    // Limit and signal are restored right after Save, before any assertion can return early and
    // leave them changed.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved1);
    EXPECT_TRUE(reason.StartsWith("The file could not be written completely")) << reason;
    // The old file keeps its bytes and no partial file remains beside it.
    EXPECT_EQ(ReadFileBytes(folder.Path("p.kiv")), old);
    EXPECT_EQ(folder.Names(), wxArrayString(1, "p.kiv"));
}
