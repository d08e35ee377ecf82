// Writes the starting seeds of the settings fuzz corpus into the folder
// given: a document of every entry type in each wrapping, and hand-made
// texts with the markup the limit checks walk.
#include <wx/mstream.h>
#include <wx/zstream.h>

#include <string>

#include "QuvConfig.h"
#include "SettingsFuzz.h"

namespace {

// Builds a store with one entry from every typed writer in section "Internal", plus a long string
// array and a nested section, and returns the text that Save with indent 2 produces, the same call
// the fuzz entry's save check makes. The string value holds &, <, > and quotes, so the seed starts
// out with escaped markup.
std::string EveryType() {
    QuvConfig store;
    store.SetAppPath("/opt/korvant/bin/korvant");
    const wxString s = "Internal";
    store.WriteInt(s, "Int", -12);
    store.WriteInt64(s, "Int64", 1LL << 40);
    store.WriteFloat(s, "Float", 0.25f);
    store.WriteDouble(s, "Double", -1.5);
    store.WriteBool(s, "Bool", true);
    store.WriteString(s, "String", "/x/a & <b> \"c\".wav");
    wxArrayString texts;
    texts.Add("a");
    // An empty item between two others, so the '|' joined text has an empty middle field.
    texts.Add("");
    texts.Add("b");
    store.WriteStringArray(s, "StringArray", texts);
    store.WritePath(s, "Path", "/home/u");
    store.WriteFilename(s, "Filename", "take.wav");
    store.WriteColor(s, "Color", wxColour(10, 20, 30));
    store.WriteFont(s, "Font", wxFont(wxFontInfo(11).Family(wxFONTFAMILY_MODERN).Bold()));
    wxMemoryBuffer blob;
    // The length is given as 3 because of the embedded zero byte; together with 0xff it makes the
    // hex text carry a zero byte and a high byte.
    blob.AppendData("\x00\x0a\xff", 3);
    store.WriteBlob(s, "Blob", blob);
    store.WriteWindowPos(s, "WindowPos", WindowPos{-32000, 5, 800, 600, 1, true, true});
    store.WriteSize(s, "Size", wxSize(3, 4));
    store.WritePoint(s, "Point", wxPoint(-5, 6));
    store.WriteRect(s, "Rect", wxRect(1, 2, 3, 4));
    wxArrayInt numbers;
    numbers.Add(1);
    numbers.Add(-2);
    store.WriteIntArray(s, "IntArray", numbers);
    store.WriteDateTime(s, "DateTime", wxDateTime(2, wxDateTime::May, 2013, 14, 3, 7));
    // Written as its own section of a Count entry and STRn entries, as the LongStringArray test
    // shows, so the document gains a deeper level of elements.
    store.WriteLongStringArray(s, "Long", texts);
    // The slash nests a section under "Internal", and the space in the key is stored as an
    // underscore in the element name, as the create-flag test shows for this key.
    store.WriteInt("Internal/Nested deeper", "dB Range", 60);
    wxMemoryOutputStream out;
    store.document.Save(out, 2);
    std::string text(out.GetSize(), '\0');
    out.CopyTo(&text[0], text.size());
    return text;
}

// Compresses in memory with zlib framing. The inner scope closes and destroys the zip stream
// before out is measured, so every compressed byte is already in out.
std::string Zlib(const std::string& text) {
    wxMemoryOutputStream out;
    {
        wxZlibOutputStream zip(out, wxZ_DEFAULT_COMPRESSION, wxZLIB_ZLIB);
        zip.Write(text.data(), text.size());
        zip.Close();
    }
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The leading byte is the wrap that the fuzz entry masks with kSettingsFuzzWrapBits, so each seed
// picks how its body is read.
bool WriteSeed(const wxString& folder, const char* name, uint8_t wrap, const std::string& body) {
    std::string data(1, static_cast<char>(wrap));
    data += body;
    return WriteFuzzSeed(folder, name, data.data(), data.size());
}

// A hand-made document with an XML declaration, a comment, a processing instruction, a
// single-quoted attribute, numeric character references, every named entity, CDATA mixed with
// text, and a Long section whose Count of 3 exceeds its one STRn item.
const char kMarkup[] =
    "<?xml version=\"1.0\"?>\n<!-- a comment -->\n<?pi data?>\n"
    "<Root App=\"k\">\n  <S>\n    <k type='Int' val=\"&#x35;\"/>\n"
    "    <t type=\"String\" val=\"a&#9;b&#10;c&amp;&lt;&gt;&quot;&apos;\"/>\n"
    "    <c><![CDATA[<not an element>]]>text &amp; more</c>\n"
    "    <Long><Count type=\"Int\" val=\"3\"/><STR0 type=\"String\" val=\"x\"/></Long>\n"
    "  </S>\n</Root>\n";

// A well-formed document whose root element differs from the one the store constructs, with an
// explicit encoding declaration.
const char kUpdateInfo[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QUV_Update_Info>\n  <Update_Data>\n"
    "    <Version type=\"String\" val=\"1.2.3\"/>\n  </Update_Data>\n</QUV_Update_Info>\n";

bool WriteSeeds(const wxString& folder) {
    // The zlib and gzip seeds carry plain text that the fuzz entry compresses itself. The
    // compressed-file seed is compressed here and is read as it stands. The && chain stops at the
    // first seed that fails to write.
    const std::string every = EveryType();
    // The last two bodies end inside the opener of a CDATA section and of a comment, so the reader
    // meets input that is cut off mid-token.
    return WriteSeed(folder, "every-type", kSettingsFuzzPlain, every) &&
           WriteSeed(folder, "every-type-zlib", kSettingsFuzzZlib, every) &&
           WriteSeed(folder, "every-type-gzip", kSettingsFuzzGzip, every) &&
           WriteSeed(folder, "every-type-file", kSettingsFuzzCompressedFile, Zlib(every)) &&
           WriteSeed(folder, "markup", kSettingsFuzzPlain, kMarkup) &&
           WriteSeed(folder, "markup-zlib", kSettingsFuzzZlib, kMarkup) &&
           WriteSeed(folder, "update-info", kSettingsFuzzPlain, kUpdateInfo) &&
           WriteSeed(folder, "cut-in-cdata-opener", kSettingsFuzzZlib, "<a><![CDATA") &&
           WriteSeed(folder, "cut-in-comment-opener", kSettingsFuzzPlain, "<a><!-");
}

}  // namespace

int main(int argc, char** argv) {
    return WriteFuzzSeeds(argc, argv, WriteSeeds);
}
