// Writes the starting seeds of the fuzz corpus into the folder given:
// streams from the writer, each with a script that reads it.
#include <wx/mstream.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "SerializeFuzz.h"
#include "wxSerialize.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One corpus file: name names it, projectHeader picks the header and version the writer is built
// with and sets the leading flag byte, script lists the read operations to replay, and write fills
// the body.
struct Seed {
    const char* name;
    bool projectHeader;
    Bytes script;
    std::function<void(wxSerialize&)> write;
    Bytes tail;  // raw bytes after what the writer wrote
};

// Writes one value of every kind the writer offers, in the order kEverythingScript reads them
// back. It includes a character outside the BMP, an empty string and a date with milliseconds.
void WriteEverything(wxSerialize& s) {
    wxArrayString texts;
    texts.Add(L"a\U0001F600");
    texts.Add("");
    wxMemoryBuffer record;
    record.AppendData("\x01\x02\x03", 3);
    s << wxUint8(1) << wxUint16(2) << wxUint32(3);
    s.WriteUint64(4);
    s << 5 << wxSerialize::IntPair(6, -6) << wxString(L"seven \u00E9") << texts << true << 0.1
      << wxDateTime(5, wxDateTime::Mar, 2024, 14, 7, 9, 250);
    s.WriteRecord(record);
    s << wxSerialize::IntPair(1, 2) << wxSerialize::UintPair(3, 4) << wxInt64(-9);
}

// Lists one read per value written by WriteEverything, in the same order, so a change to one of
// the two must be matched in the other.
const Bytes kEverythingScript = {kReadUint8,   kReadUint16,   kReadUint32,   kReadUint64,
                                 kReadInt,     kReadIntInt,   kReadString,   kReadArrayString,
                                 kReadBool,    kReadDouble,   kReadDateTime, kReadRecord,
                                 kReadIntPair, kReadUintPair, kReadInt64};

// Writes an object nested inside another, then an empty object, with plain ints between them. The
// three nested seeds read this same body by entering everything, by leaving early, or by letting a
// read meet a pending marker.
void WriteNested(wxSerialize& s) {
    s << 1;
    s.EnterObject();
    s << 2 << wxString("x");
    s.EnterObject();
    s << 3.5 << std::nan("") << -std::numeric_limits<double>::infinity();
    s.LeaveObject();
    s << 4;
    s.LeaveObject();
    s.EnterObject();
    s.LeaveObject();
    s << 5;
}

// Writes the body behind the project header. Its script reads only the leading values, and the
// rest stays as bytes for the fuzzer to mutate. The final loop writes 2 × 2 + 2 × 3 × 2 = 16
// infinities.
void WriteProject(wxSerialize& s) {
    s.WriteString("x23YktRF_@@@_123456789");
    s.WriteString("/music/take 1.wav");
    s.WriteInt(100);
    s.WriteInt(400);
    s << 3;
    s << wxInt64(96000) << 48000 << 2 << 0x10002 << 1 << 1;
    for (int c = 0; c < 2; ++c) {
        s << -0.5 << -3.0 << wxInt64(100) << wxInt64(2);
    }
    s << 0.1 << 0.9 << 2 << 1;
    for (int i = 0; i < 2 * 2 + 2 * 3 * 2; ++i) {
        s << -std::numeric_limits<double>::infinity();
    }
}

// Seeds with an empty writer get their whole body from tail. This puts bytes the writer would
// never produce, such as other integer sizes, huge announced lengths and out-of-range fields, in
// front of the fuzzer.
const Seed kSeeds[] = {
    {"everything", false, kEverythingScript, WriteEverything, {}},
    {"everything-skipped", false, {kSkipRecord, kSkipRecord, kSkipRecord}, WriteEverything, {}},
    {"nested-entered",
     false,
     {kReadInt, kEnterObject, kReadInt, kReadString, kEnterObject, kReadDouble, kReadDouble,
      kReadDouble, kReadDouble, kLeaveObject, kReadInt, kLeaveObject, kEnterObject, kReadInt,
      kLeaveObject, kReadInt},
     WriteNested,
     {}},
    {"nested-left-early",
     false,
     {kReadInt, kEnterObject, kReadInt, kLeaveObject, kEnterObject, kLeaveObject, kReadInt},
     WriteNested,
     {}},
    {"nested-pending",
     false,
     {kReadInt, kEnterObject, kReadInt, kReadString, kReadInt, kLeaveObject, kEnterObject,
      kReadString, kLeaveObject, kReadInt},
     WriteNested,
     {}},
    {"project",
     true,
     {kReadString, kReadString, kReadInt, kReadInt, kReadInt, kReadInt64, kReadInt, kReadInt,
      kReadInt, kReadInt, kReadInt, kReadDouble, kReadDouble, kReadInt64, kReadInt64},
     WriteProject,
     {}},
    {"untagged",
     false,
     {kLoadInt, kLoadIntInt, kLoadString, kLoadArrayString, kLoadDouble, kLoadDateTime, kLoadRecord,
      kLoadUint64},
     [](wxSerialize& s) {
         // Writes with the untagged Save calls, so the script must use the matching Load reads.
         // The tail supplies the bytes those loads consume beyond these.
         s.SaveUint8(1);
         s.SaveUint8(9);
         s.SaveUint8(2);
         s.SaveUint16(1);
         s.SaveUint16(2);
         s.SaveString("ab");
         s.SaveUint32(1);
         s.SaveString("c");
     },
     {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0, 1, 0, 7, 0xE8, 0, 0,
      0,    0,    0,    0, 0, 0, 1, 9, 1, 2, 3, 4, 5, 6,    7, 8}},
    {"int-sizes",
     false,
     {kReadInt, kReadInt, kReadInt, kReadIntInt, kReadInt},
     [](wxSerialize&) {},
     {'i', 1, 0xFF, 'i', 2, 0xFF, 0xFF, 'i', 8, 0, 0, 0, 1, 0, 0, 0,   2, 'I', 8, 0,
      0,   0, 0,    0,   0, 0,    1,    0,   0, 0, 0, 0, 0, 0, 2, 'i', 3, 0,   0, 0}},
    {"hostile-lengths",
     false,
     {kEnterObject, kLeaveObject, kReadString, kReadRecord},
     [](wxSerialize&) {},
     {'<', 's', 0xFF, 0xFF, 0xFF, 0xFF, 0, 'a', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 'r', 0xFF, 0xFF, 0xFF,
      0xFF, '>'}},
    {"odd-values",
     false,
     {kReadString, kReadDouble, kReadDouble, kReadDateTime, kReadDateTime},
     [](wxSerialize&) {},
     {'s',  0,   0,  0, 3, 0xD8, 0x3D, 0xDE, 0x00, 0xDC, 0x00, 'd', 0x7F, 0xFF,
      0x40, 0,   0,  0, 0, 0,    0,    0,    'd',  0x00, 0x00, 0,   0,    0,
      0,    0,   0,  0, 1, 't',  0,    12,   7,    0xE8, 24,   60,  60,   3,
      0xE8, 't', 29, 1, 7, 0xE7, 0,    0,    0,    0,    0}},
};

// A seed file is laid out as a flag byte, the script length in one byte, the script, the
// serialized stream, and then the raw tail. The writer lives in its own block, so it is finished
// before its output is measured and copied.
bool WriteSeed(const wxString& folder, const Seed& seed) {
    wxMemoryOutputStream out;
    {
        wxSerialize s(out, seed.projectHeader ? 1000 : 1,
                      seed.projectHeader ? "KIV Data File" : "any");
        seed.write(s);
    }
    Bytes data = {seed.projectHeader ? kFuzzExpectProjectHeader : uint8_t(0),
                  static_cast<uint8_t>(seed.script.size())};
    data.insert(data.end(), seed.script.begin(), seed.script.end());
    const size_t start = data.size();
    data.resize(start + out.GetSize());
    out.CopyTo(data.data() + start, out.GetSize());
    data.insert(data.end(), seed.tail.begin(), seed.tail.end());
    return WriteFuzzSeed(folder, seed.name, data.data(), data.size());
}

// Stops at the first seed that cannot be written and reports false; seeds already written stay in
// the folder.
bool WriteSeeds(const wxString& folder) {
    for (const Seed& seed : kSeeds) {
        if (!WriteSeed(folder, seed)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return WriteFuzzSeeds(argc, argv, WriteSeeds);
}
