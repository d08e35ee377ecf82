// The settings file: its place and bytes, zlib and gzip, the atomic save and
// files that are broken or hostile.
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>
#include <wx/zstream.h>

#include <string>

#include "QuvStore.h"
#include "SettingsFile.h"
#include "TempHome.h"

namespace {

// A file that cannot be opened yields an empty string, so a missing file and an empty one read
// alike.
std::string ReadBytes(const wxString& path) {
    wxFFile file(path, "rb");
    std::string bytes;
    if (file.IsOpened()) {
        bytes.resize(file.Length());
        file.Read(&bytes[0], bytes.size());
    }
    return bytes;
}

// An ASSERT in a void helper ends only the helper, but it still fails the test.
void WriteBytes(const wxString& path, const std::string& bytes) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
}

// format picks the zlib or gzip wrapping; the inner scope closes the compressor so its trailer is
// in out before the bytes are copied.
std::string Compress(const std::string& text, int format) {
    wxMemoryOutputStream out;
    {
        wxZlibOutputStream zip(out, wxZ_DEFAULT_COMPRESSION, format);
        zip.Write(text.data(), text.size());
        EXPECT_TRUE(zip.Close());
    }
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Accepts only the zlib wrapping; reading in 4096-byte chunks stops at the first empty read, and
// Eof() confirms that the stream ended rather than a read error.
std::string Decompress(const std::string& bytes) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxZlibInputStream unzip(in, wxZLIB_ZLIB);
    std::string text;
    char buffer[4096];
    while (unzip.Read(buffer, sizeof(buffer)).LastRead() > 0) {
        text.append(buffer, unzip.LastRead());
    }
    EXPECT_TRUE(unzip.Eof());
    return text;
}

// Lists only plain files directly in folder, hidden ones included, so a leftover temporary would
// be counted but a subfolder would not.
wxArrayString FilesIn(const wxString& folder) {
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxString(), wxDIR_FILES | wxDIR_HIDDEN);
    return files;
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Attributes a0="" a1="" ... in a start tag.
std::string Attributes(int count, const std::string& value = "") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += " a" + std::to_string(i) + "=\"" + value + "\"";
    }
    return text;
}

// The exact bytes a plain save of FillExample must produce: version 1.1, UTF-8, a two-space
// indent, each entry a self-closing element with type before val, and &, <, > and double quotes
// escaped.
const char kExpectedText[] =
    "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n"
    "<QUV-configuration App=\"korvant\">\n"
    "  <Internal>\n"
    "    <LastFile type=\"String\" val=\"/x/a &amp; &lt;b&gt; &quot;c&quot;.wav\"/>\n"
    "    <dB_Range type=\"Int\" val=\"60\"/>\n"
    "    <Nested>\n"
    "      <Deeper type=\"Bool\" val=\"1\"/>\n"
    "    </Nested>\n"
    "  </Internal>\n"
    "</QUV-configuration>\n";

// App gets the path's last component, "dB Range" is stored as dB_Range, the Bool true becomes "1",
// and the slash in Nested/Deeper makes a subsection.
void FillExample(QuvStore& store) {
    store.SetAppPath("/opt/korvant/bin/korvant");
    store.WriteString("Internal", "LastFile", "/x/a & <b> \"c\".wav");
    store.WriteInt("Internal", "dB Range", 60);
    store.WriteBool("Internal", "Nested/Deeper", true);
}

TEST(SettingsFile, FirstStartCreatesTheFileInTheDataFolder) {
    TempHome home;
    {
        QuvStore store;
        store.compressed = true;
        store.SetAppPath("/opt/korvant/bin/korvant");
        // No file exists yet, so Load fails and the store stays empty.
        EXPECT_FALSE(store.Load());
        wxString last = "none";
        int range = 60;
        // With true, each missing entry is stored with the value passed in, which is what the
        // second store reads back.
        store.ReadString("Internal", "LastFile", last, true);
        store.ReadInt("Internal", "dB Range", range, true);
        // Save without a path writes the default path, and the checks below place it in the user
        // data folder under the temporary home.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(store.GetDefaultPath(),
                  wxStandardPaths::Get().GetUserDataDir() + "/korvant.quvc");
        EXPECT_TRUE(store.GetDefaultPath().StartsWith(home.Path()));
        EXPECT_TRUE(wxFileExists(store.GetDefaultPath()));
    }
    // A different folder with the same base name leads to the same default file.
    QuvStore again;
    again.compressed = true;
    again.SetAppPath("/elsewhere/korvant");
    // The root and its App attribute come from the file.
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.document.GetRoot()->GetName(), "QUV-configuration");
    EXPECT_EQ(again.document.GetRoot()->GetAttribute("App"), "korvant");
    wxString last;
    int range = 0;
    EXPECT_EQ(again.ReadString("Internal", "LastFile", last), "none");
    EXPECT_EQ(again.ReadInt("Internal", "dB Range", range), 60);
}

TEST(SettingsFile, DefaultNameWithoutAppPath) {
    TempHome home;
    QuvStore store;
    // Without SetAppPath the default name is config.xml with its extension replaced.
    EXPECT_TRUE(store.GetDefaultPath().EndsWith("/config.quvc"));
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(wxFileExists(store.GetDefaultPath()));
}

TEST(SettingsFile, CompressedBytes) {
    TempHome home;
    QuvStore store;
    store.compressed = true;
    FillExample(store);
    const wxString path = home.File("s.quvc");
    ASSERT_TRUE(store.Save(path));
    const std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    // zlib header: deflate, 32 KiB window, check bits.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);
    EXPECT_EQ(
        (static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1])) % 31,
        0);
    // Decompressed, the file matches the plain serialisation byte for byte.
    EXPECT_EQ(Decompress(bytes), kExpectedText);
}

TEST(SettingsFile, PlainBytes) {
    TempHome home;
    QuvStore store;
    FillExample(store);
    const wxString path = home.File("s.xml");
    ASSERT_TRUE(store.Save(path));
    // An uncompressed save writes exactly the expected text.
    EXPECT_EQ(ReadBytes(path), kExpectedText);
}

struct WrapCase {
    const char* name;
    int format;  // -1: plain
    bool compressed;
    bool loads;
};

TEST(SettingsFile, Wrappings) {
    // With compressed set, zlib and gzip wrappings load alike; a plain file is refused when
    // compression is expected, and a compressed file is refused when it is not.
    const WrapCase cases[] = {
        {"zlib", wxZLIB_ZLIB, true, true},
        {"gzip", wxZLIB_GZIP, true, true},
        {"plain", -1, false, true},
        {"plain as compressed", -1, true, false},
        {"zlib as plain", wxZLIB_ZLIB, false, false},
    };
    TempHome home;
    for (const WrapCase& c : cases) {
        const wxString path = home.File("w.quvc");
        WriteBytes(path,
                   c.format < 0 ? std::string(kExpectedText) : Compress(kExpectedText, c.format));
        QuvStore store;
        store.compressed = c.compressed;
        EXPECT_EQ(store.Load(path), c.loads) << c.name;
        int range = 0;
        // A failed load leaves no entries, so ReadInt returns the 0 it was given.
        EXPECT_EQ(store.ReadInt("Internal", "dB Range", range), c.loads ? 60 : 0) << c.name;
    }
}

TEST(SettingsFile, LoadReplacesRootAndVersion) {
    TempHome home;
    const wxString path = home.File("r.xml");
    WriteBytes(
        path,
        "<?xml version=\"1.0\"?>\n<Other App=\"old.exe\">\n <S>\n  <k type=\"Int\" val=\"3\"/>\n"
        " </S>\n text <!-- note -->\n</Other>\n");
    // Loading replaces the root name "Mine" and the App attribute set here with the file's root,
    // attributes and version.
    QuvStore store("Mine");
    store.SetAppPath("/bin/mine");
    ASSERT_TRUE(store.Load(path));
    EXPECT_EQ(store.document.GetRoot()->GetName(), "Other");
    EXPECT_EQ(store.document.GetRoot()->GetAttribute("App"), "old.exe");
    EXPECT_EQ(store.document.GetVersion(), "1.0");
    // Only elements are entries; text and comments stay out of the way.
    wxArrayString names;
    store.ListEntries("", names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "S");
    EXPECT_EQ(store.GetEntryType("S", "k"), QuvStore::typeInt);
    // k is S's only element, so deleting it removes S as well.
    store.DeleteEntry("S", "k");
    EXPECT_EQ(store.FindNode("S"), nullptr);

    // A file without a declaration still loads, and the version then reads "1.0".
    WriteBytes(path, "<NoDeclaration/>");
    ASSERT_TRUE(store.Load(path));
    EXPECT_EQ(store.document.GetVersion(), "1.0");
}

TEST(SettingsFile, ValuesSurviveTheFile) {
    TempHome home;
    // Markup characters, tab, CR, LF, multi-byte UTF-8 characters and a trailing space must
    // survive a compressed save and load unchanged.
    const wxString special =
        wxString::FromUTF8("<&\"'>\t\n\r \xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5 ");
    QuvStore store;
    store.compressed = true;
    store.WriteString("S", "special", special);
    store.WriteString("S", "control", "kept");
    // XML has no form for most control characters: such a text is not stored.
    store.WriteString("S", "control", wxString("bad\x01"));
    // A string holding NUL is refused too, and since there was no earlier value, no element is
    // made.
    store.WriteString("S", "nul", wxString("a\0b", 3));
    const wxString path = home.File("v.quvc");
    ASSERT_TRUE(store.Save(path));
    QuvStore loaded;
    loaded.compressed = true;
    ASSERT_TRUE(loaded.Load(path));
    wxString value;
    EXPECT_EQ(loaded.ReadString("S", "special", value), special);
    EXPECT_EQ(loaded.ReadString("S", "control", value), "kept");
    EXPECT_EQ(loaded.FindNode("S/nul"), nullptr);
}

TEST(SettingsFile, SaveReplacesTheFileAndLeavesNoTemporary) {
    TempHome home;
    const wxString path = home.File("a.quvc");
    // An existing file with other content gets replaced.
    WriteBytes(path, "old");
    QuvStore store;
    store.compressed = true;
    FillExample(store);
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(Decompress(ReadBytes(path)), kExpectedText);
    // Only one file remains, so the temporary used by the save is gone.
    EXPECT_EQ(FilesIn(home.Path()).size(), 1u);
}

TEST(SettingsFile, RelativePathSavesBesideItself) {
    TempHome home;
    const wxString before = wxGetCwd();
    // The working directory is changed so the relative path resolves inside the temporary home.
    ASSERT_TRUE(wxSetWorkingDirectory(home.Path()));
    QuvStore store;
    store.WriteInt("S", "k", 1);
    const bool saved = store.Save("relative.quvc");
    const wxArrayString files = FilesIn(home.Path());
    // Restored before any assertion, so a failing check cannot leave later tests running in this
    // folder.
    wxSetWorkingDirectory(before);
    EXPECT_TRUE(saved);
    ASSERT_EQ(files.size(), 1u);
    // The file lands in the working directory, and nothing else is left there.
    EXPECT_TRUE(files[0].EndsWith("/relative.quvc"));
}

struct FailCase {
    const char* name;
    bool compressed;
};

TEST(SettingsFile, FailedSaveLeavesTheOldFile) {
    // Each failure is tried with plain and compressed output, in a fresh home each time.
    for (const FailCase& c : {FailCase{"plain", false}, FailCase{"compressed", true}}) {
        TempHome home;
        const wxString path = home.File("a.quvc");
        WriteBytes(path, "old settings");

        // Too large to load again: refused before the file is touched.
        QuvStore big;
        big.compressed = c.compressed;
        // A value of maxTextBytes + 1 characters makes the saved text larger than a load would
        // accept.
        big.WriteString("S", "k", wxString('x', SettingsFile::maxTextBytes + 1));
        EXPECT_FALSE(big.Save(path)) << c.name;

        // An element name the parser would refuse, put in behind the store's back.
        QuvStore bad;
        bad.compressed = c.compressed;
        // The document owns the added node.
        bad.document.GetRoot()->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "1bad"));
        EXPECT_FALSE(bad.Save(path)) << c.name;

        // Neither failed save changed the old file or left a temporary beside it.
        EXPECT_EQ(ReadBytes(path), "old settings") << c.name;
        EXPECT_EQ(FilesIn(home.Path()).size(), 1u) << c.name;

        // The rename itself fails: a folder stands where the file should go.
        const wxString folder = home.File("folder.quvc");
        ASSERT_TRUE(wxMkdir(folder));
        WriteBytes(folder + "/inside", "kept");
        QuvStore store;
        store.compressed = c.compressed;
        // Saving onto a directory fails; the directory and its contents survive, and since only
        // plain files are counted, a.quvc is still the only file.
        EXPECT_FALSE(store.Save(folder)) << c.name;
        EXPECT_EQ(ReadBytes(folder + "/inside"), "kept");
        EXPECT_EQ(FilesIn(home.Path()).size(), 1u) << c.name;

        // A path whose folder does not exist fails as well.
        EXPECT_FALSE(store.Save(home.File("missing/a.quvc"))) << c.name;
    }
}

struct UnreadableCase {
    const char* name;
    std::string bytes;
};

TEST(SettingsFile, AFileThatDidNotLoadIsMovedAsideByTheFirstSave) {
    // One character of the valid text is replaced by '<', which makes it malformed.
    const std::string typo = std::string(kExpectedText).replace(100, 1, "<");
    // Each case fails to load for a different reason: malformed XML, nesting past the limits,
    // plain text where compression is expected, and bytes that are not XML at all.
    const UnreadableCase cases[] = {
        {"one typo", Compress(typo, wxZLIB_ZLIB)},
        {"beyond the limits", Compress(Repeat("<a>", 100), wxZLIB_ZLIB)},
        {"not compressed", kExpectedText},
        {"garbage", "not a settings file at all"},
    };
    for (const UnreadableCase& c : cases) {
        TempHome home;
        QuvStore store;
        store.compressed = true;
        store.SetAppPath("/opt/korvant/bin/korvant");
        const wxString path = store.GetDefaultPath();
        const wxString aside = path + ".unreadable";
        // An older aside file already exists and must be overwritten by the new one.
        WriteBytes(aside, "an older unreadable file");
        WriteBytes(path, c.bytes);
        EXPECT_FALSE(store.Load()) << c.name;
        FillExample(store);
        // The first save after the failed load moves the failed file to path + ".unreadable"
        // before it writes.
        ASSERT_TRUE(store.Save()) << c.name;
        EXPECT_EQ(ReadBytes(aside), c.bytes) << c.name;
        EXPECT_EQ(Decompress(ReadBytes(path)), kExpectedText) << c.name;
        // Only the first save moves a file aside: the next one replaces the
        // file it wrote itself.
        store.WriteInt("Internal", "dB Range", 3);
        ASSERT_TRUE(store.Save()) << c.name;
        // The second save leaves the aside file alone, so the folder holds just the settings file
        // and its aside copy.
        EXPECT_EQ(ReadBytes(aside), c.bytes) << c.name;
        EXPECT_EQ(FilesIn(wxPathOnly(path)).size(), 2u) << c.name;
    }
}

TEST(SettingsFile, NothingIsMovedAsideWithoutAFileThatFailed) {
    TempHome home;
    const wxString path = home.File("s.quvc");
    const wxString other = home.File("other.quvc");
    QuvStore store;
    store.compressed = true;
    FillExample(store);
    // No file at all, then a file that loads.
    EXPECT_FALSE(store.Load(path));
    ASSERT_TRUE(store.Save(path));
    ASSERT_TRUE(store.Load(path));
    ASSERT_TRUE(store.Save(path));
    EXPECT_FALSE(wxFileExists(path + ".unreadable"));
    // A file that failed is kept when saving elsewhere, and a failed save
    // moves nothing.
    WriteBytes(other, "broken");
    EXPECT_FALSE(store.Load(other));
    // other failed to load, yet saving to path moves nothing aside.
    ASSERT_TRUE(store.Save(path));
    EXPECT_FALSE(wxFileExists(path + ".unreadable"));
    QuvStore big;
    big.compressed = true;
    EXPECT_FALSE(big.Load(other));
    big.WriteString("S", "k", wxString('x', SettingsFile::maxTextBytes + 1));
    EXPECT_FALSE(big.Save(other));
    // The failed save left other with its broken bytes and made no aside copy.
    EXPECT_EQ(ReadBytes(other), "broken");
    EXPECT_FALSE(wxFileExists(other + ".unreadable"));
    // Loaded again after it was mended, the file is an ordinary one.
    WriteBytes(other, Compress(kExpectedText, wxZLIB_ZLIB));
    // After a successful load the earlier failure no longer matters, and the next save simply
    // replaces the file.
    ASSERT_TRUE(big.Load(other));
    ASSERT_TRUE(big.Save(other));
    EXPECT_FALSE(wxFileExists(other + ".unreadable"));
}

struct HostileCase {
    const char* name;
    std::string bytes;
    bool compressed;
};

TEST(SettingsFile, BrokenAndHostileFilesLoadAsNoSettings) {
    const std::string valid = kExpectedText;
    const std::string zipped = Compress(valid, wxZLIB_ZLIB);
    // 200000 nested elements, used open, closed and compressed below.
    const std::string deep = Repeat("<a>", 200000);
    // Four nested entities, each expanding to ten copies of the one before, so d stands for 10000
    // characters.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
        "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><r v=\"&d;\"/>";
    // Empty files, cut-off XML or zlib, invalid zlib data, wrappings that decompress to 64 MiB of
    // spaces, a text of maxTextBytes, deep nesting, entity expansion and malformed XML must all
    // fail.
    const HostileCase cases[] = {
        {"not XML", "settings? no.", false},
        {"empty", "", false},
        {"empty compressed", "", true},
        {"truncated XML", valid.substr(0, valid.size() / 2), false},
        {"truncated zlib", zipped.substr(0, zipped.size() / 2), true},
        {"zlib without trailer", zipped.substr(0, zipped.size() - 4), true},
        {"garbage after a zlib header", std::string("\x78\x9c") + Repeat("\xff\x00\x13", 1000),
         true},
        {"zlib bomb", Compress("<a>" + std::string(64 << 20, ' ') + "</a>", wxZLIB_ZLIB), true},
        {"gzip bomb", Compress("<a>" + std::string(64 << 20, ' ') + "</a>", wxZLIB_GZIP), true},
        {"oversized plain", "<a v=\"" + std::string(SettingsFile::maxTextBytes, 'x') + "\"/>",
         false},
        {"deeply nested, open", deep, false},
        {"deeply nested, closed", deep + Repeat("</a>", 200000), false},
        {"deeply nested, compressed", Compress(deep, wxZLIB_ZLIB), true},
        {"nesting hidden behind quotes",
         "<r x='/>' y=\">\">" + Repeat("<a>", 100) + Repeat("</a>", 100) + "</r>", false},
        {"entity expansion", laughs, false},
        {"two roots", "<a/><b/>", false},
        {"stray end tag", "</a></a><a/>", false},
        {"NUL byte", std::string("<a>\0</a>", 8), false},
        {"duplicate attribute", "<a x=\"1\" x=\"2\"/>", false},
        // The parser appends attributes one by one to the end of a list.
        {"attribute flood", "<r><S><k" + Attributes(90000) + "/></S></r>", false},
        // The parser also adds text piece by piece to a copy of what it has.
        {"text in many pieces", "<r>" + Repeat("a&amp;", 150000) + "</r>", false},
        {"lines in many pieces", "<r>x" + Repeat("\n", 500000) + "</r>", false},
        {"CDATA in many pieces", "<r><![CDATA[" + Repeat("\n", 500000) + "]]></r>", false},
    };
    TempHome home;
    for (const HostileCase& c : cases) {
        const wxString path = home.File("h.quvc");
        WriteBytes(path, c.bytes);
        QuvStore store;
        store.compressed = c.compressed;
        // The marker written before the load must still be there afterwards: a failed load leaves
        // the document as it was, root name included.
        store.WriteInt("Internal", "marker", 7);
        EXPECT_FALSE(store.Load(path)) << c.name;
        int marker = 0;
        EXPECT_EQ(store.ReadInt("Internal", "marker", marker), 7) << c.name;
        EXPECT_EQ(store.document.GetRoot()->GetName(), "QUV-configuration") << c.name;
    }
}

TEST(SettingsFile, TextEndingInsideMarkupLoadsAsNoSettings) {
    TempHome home;
    const wxString path = home.File("e.quvc");
    // Every prefix of each markup opener, from one character up to the whole opener, ends the
    // text, in plain and compressed form.
    for (const std::string opener : {"<![CDATA[", "<!--", "<?", "</", "<k a='"}) {
        for (size_t length = 1; length <= opener.size(); ++length) {
            const std::string text = "<a>" + opener.substr(0, length);
            for (const bool compressed : {false, true}) {
                WriteBytes(path, compressed ? Compress(text, wxZLIB_ZLIB) : text);
                QuvStore store;
                store.compressed = compressed;
                EXPECT_FALSE(store.Load(path)) << text << (compressed ? " compressed" : "");
            }
        }
    }
}

struct NestingCase {
    const char* name;
    std::string text;
    bool loads;
};

// Each case written to a file in a fresh HOME loads, or fails, as it says.
template <std::size_t N>
void ExpectLoads(const NestingCase (&cases)[N], const char* fileName) {
    // One home and one file name serve all cases; each case overwrites the file and loads into a
    // fresh default store, which expects plain text.
    TempHome home;
    for (const NestingCase& c : cases) {
        const wxString path = home.File(fileName);
        WriteBytes(path, c.text);
        QuvStore store;
        EXPECT_EQ(store.Load(path), c.loads) << c.name;
    }
}

TEST(SettingsFile, NestingBoundIsExact) {
    const int limit = SettingsFile::maxDepth;
    // limit opening tags nest limit levels deep and load, and one more tag fails.
    const NestingCase cases[] = {
        {"at the limit", Repeat("<a>", limit) + Repeat("</a>", limit), true},
        {"one beyond", Repeat("<a>", limit + 1) + Repeat("</a>", limit + 1), false},
        {"empty elements do not nest",
         "<r>" + Repeat("<a/>", 1000) + Repeat("<b x='1' />", 10) + "</r>", true},
        {"markup in comments and CDATA",
         "<r><!--" + Repeat("<a>", 1000) + "--><![CDATA[" + Repeat("<a>", 1000) +
             "]]><?pi <a><a>?></r>",
         true},
        {"'>' inside attribute values",
         "<r x=\"a>b\" y='/>'>" + Repeat("<a k=\">\">", limit - 1) + Repeat("</a>", limit - 1) +
             "</r>",
         true},
    };
    // Self-closing elements add no depth, and markup inside comments, CDATA or processing
    // instructions is not counted. The last case reaches exactly limit levels, r plus limit - 1 a
    // elements, with '>' inside quoted values that must not end a tag.
    ExpectLoads(cases, "n.xml");
}

TEST(SettingsFile, AttributeBoundIsExact) {
    const int limit = SettingsFile::maxAttributes;
    // limit attributes load and limit + 1 fail, on an inner element or on the root; '=' and the
    // other quote character inside values do not count as attributes.
    const NestingCase cases[] = {
        {"at the limit", "<r><k" + Attributes(limit) + "/></r>", true},
        {"one beyond", "<r><k" + Attributes(limit + 1) + "/></r>", false},
        {"one beyond on the root", "<r" + Attributes(limit + 1) + "></r>", false},
        {"'=' inside values", "<r><k" + Attributes(limit, "a='b'=c") + "/></r>", true},
    };
    ExpectLoads(cases, "a.xml");
}

TEST(SettingsFile, TextPieceBoundIsExact) {
    const int limit = SettingsFile::maxTextPieces;
    // After the leading x, limit entity references still load, while limit + 1 newlines fail.
    const NestingCase cases[] = {
        {"at the limit", "<r>x" + Repeat("&lt;", limit) + "<k/></r>", true},
        {"one beyond", "<r>x" + Repeat("\n", limit + 1) + "<k/></r>", false},
        {"white space before the text is free",
         "<r>" + Repeat("\r\n", 10 * limit) + "x" + Repeat("\n", limit) + "</r>", true},
        {"white space alone is dropped", "<r>" + Repeat("\n", 10 * limit) + "<k/></r>", true},
        {"CDATA at the limit", "<r><![CDATA[" + Repeat("\n", limit) + "]]></r>", true},
        {"CDATA one beyond", "<r><![CDATA[" + Repeat("\n", limit + 1) + "]]></r>", false},
        {"each text counts alone",
         "<r>" + Repeat("<k/>x" + Repeat("\n", limit) + "<!---->y" + Repeat("&amp;", limit), 4) +
             "</r>",
         true},
    };
    // White space before the first character is not counted, and text of white space alone is
    // dropped. CDATA has the same bound, and the count restarts at every element or comment, so
    // four repetitions of two full texts still load.
    ExpectLoads(cases, "t.xml");
}

TEST(SettingsFile, UpdateInformationFromAStream) {
    const char text[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QUV_Update_Info>\n  <Update_Data>\n"
        "    <Version type=\"String\" val=\"1.2.3\"/>\n  </Update_Data>\n</QUV_Update_Info>\n";
    QuvStore info("QUV Update Info");
    wxStringInputStream in(text);
    // Load also reads from a stream, and the section name "Update Data" is addressed as
    // Update_Data.
    ASSERT_TRUE(info.Load(in));
    wxString version;
    EXPECT_EQ(info.ReadString("Update Data", "Version", version), "1.2.3");

    QuvStore hostile("QUV Update Info");
    const std::string deep = Repeat("<a>", 100000);
    wxMemoryInputStream bad(deep.data(), deep.size());
    // A stream gets the same nesting bound as a file, so 100000 open elements fail.
    EXPECT_FALSE(hostile.Load(bad));
}

}  // namespace
