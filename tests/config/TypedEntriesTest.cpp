// The typed entries: their texts, their read-back, defaults and the create
// flag, and damaged values.
#include <gtest/gtest.h>

#include <functional>

#include "EntryAttributes.h"
#include "QuvStore.h"

namespace {

// Builds a wxArrayString from literals, so expected lists can be written inline and compared with
// ==.
wxArrayString Strings(std::initializer_list<const char*> items) {
    wxArrayString list;
    for (const char* item : items) {
        list.Add(item);
    }
    return list;
}

// Appends byte by byte, so zero bytes stay in the buffer; no string length is involved.
wxMemoryBuffer Bytes(std::initializer_list<unsigned char> bytes) {
    wxMemoryBuffer buffer;
    for (unsigned char b : bytes) {
        buffer.AppendByte(static_cast<char>(b));
    }
    return buffer;
}

// The length test comes first, so memcmp never reads past the shorter buffer; two empty buffers
// compare equal.
bool SameBytes(const wxMemoryBuffer& a, const wxMemoryBuffer& b) {
    return a.GetDataLen() == b.GetDataLen() &&
           memcmp(a.GetData(), b.GetData(), a.GetDataLen()) == 0;
}

// One writer call, the exact val text and type attribute it must leave, and a check that the
// matching reader returns the written value.
struct EncodingCase {
    const char* name;
    std::function<void(QuvStore&)> write;
    const char* text;
    const char* type;
    std::function<bool(QuvStore&)> readsBack;
};

// Each case gets a fresh store, so no entry carries over between cases.
TEST(TypedEntries, EncodingsAndReadBack) {
    const wxDateTime when(2, wxDateTime::May, 2013, 14, 3, 7);
    const EncodingCase cases[] = {
        {"Int", [](QuvStore& s) { s.WriteInt(kSec, "k", -42); }, "-42", "Int",
         [](QuvStore& s) {
             int v = 0;
             return s.ReadInt(kSec, "k", v) == -42;
         }},
        {"Int64", [](QuvStore& s) { s.WriteInt64(kSec, "k", wxLL(8589934592)); }, "8589934592",
         "Int64",
         [](QuvStore& s) {
             wxInt64 v = 0;
             return s.ReadInt64(kSec, "k", v) == wxLL(8589934592);
         }},
        {"Float", [](QuvStore& s) { s.WriteFloat(kSec, "k", 1.5f); }, "1.500000", "Float",
         [](QuvStore& s) {
             float v = 0;
             return s.ReadFloat(kSec, "k", v) == 1.5f;
         }},
        {"Double", [](QuvStore& s) { s.WriteDouble(kSec, "k", -2.25); }, "-2.250000", "Double",
         [](QuvStore& s) {
             double v = 0;
             return s.ReadDouble(kSec, "k", v) == -2.25;
         }},
        {"Double tiny", [](QuvStore& s) { s.WriteDouble(kSec, "k", 0.0000001); }, "0.000000",
         "Double",
         [](QuvStore& s) {
             // Starting at 1 shows that the read replaces v: the six-decimal format wrote
             // 0.0000001 as "0.000000", so the value read back is 0.0.
             double v = 1;
             return s.ReadDouble(kSec, "k", v) == 0.0;
         }},
        {"Bool true", [](QuvStore& s) { s.WriteBool(kSec, "k", true); }, "1", "Bool",
         [](QuvStore& s) {
             bool v = false;
             return s.ReadBool(kSec, "k", v);
         }},
        {"Bool false", [](QuvStore& s) { s.WriteBool(kSec, "k", false); }, "0", "Bool",
         [](QuvStore& s) {
             bool v = true;
             return !s.ReadBool(kSec, "k", v);
         }},
        {"String", [](QuvStore& s) { s.WriteString(kSec, "k", "C:\\a b.wav"); }, "C:\\a b.wav",
         "String",
         [](QuvStore& s) {
             wxString v;
             return s.ReadString(kSec, "k", v) == "C:\\a b.wav";
         }},
        {"Path", [](QuvStore& s) { s.WritePath(kSec, "k", "/home/x/"); }, "/home/x/", "Path",
         [](QuvStore& s) {
             wxString v;
             return s.ReadPath(kSec, "k", v) == "/home/x/";
         }},
        {"Filename", [](QuvStore& s) { s.WriteFilename(kSec, "k", "a.wav"); }, "a.wav", "Filename",
         [](QuvStore& s) {
             wxString v;
             return s.ReadFilename(kSec, "k", v) == "a.wav";
         }},
        {"StringArray",
         [](QuvStore& s) {
             // The trailing empty item is written as a trailing '|' in "a|b|", and the splitting
             // rule drops it on read, so this round trip loses the last empty item.
             s.WriteStringArray(kSec, "k", Strings({"a", "b", ""}));
         },
         "a|b|", "StringArray",
         [](QuvStore& s) {
             wxArrayString v;
             return s.ReadStringArray(kSec, "k", v) == Strings({"a", "b"});
         }},
        {"StringArray one empty", [](QuvStore& s) { s.WriteStringArray(kSec, "k", Strings({""})); },
         "", "StringArray",
         [](QuvStore& s) {
             // A lone empty item writes the empty text, which reads as no items; v starts as {"x"}
             // to show the read clears the array rather than appending to it.
             wxArrayString v = Strings({"x"});
             return s.ReadStringArray(kSec, "k", v).empty();
         }},
        {"StringArray with |", [](QuvStore& s) { s.WriteStringArray(kSec, "k", Strings({"a|b"})); },
         "a|b", "StringArray",
         [](QuvStore& s) {
             // The separator inside an item is not escaped, so {"a|b"} comes back as two items.
             wxArrayString v;
             return s.ReadStringArray(kSec, "k", v) == Strings({"a", "b"});
         }},
        {"Blob",
         [](QuvStore& s) {
             // Each byte becomes two lowercase hex digits, the zero byte included: 0a ff 00 5c.
             s.WriteBlob(kSec, "k", Bytes({0x0a, 0xff, 0x00, 0x5c}));
         },
         "0aff005c", "Blob",
         [](QuvStore& s) {
             wxMemoryBuffer v;
             return SameBytes(s.ReadBlob(kSec, "k", v), Bytes({0x0a, 0xff, 0x00, 0x5c}));
         }},
        {"WindowPos",
         [](QuvStore& s) {
             // Seven comma fields in the order x, y, width, height, maximised, active, shown, with
             // the booleans written as 1 or 0.
             s.WriteWindowPos(kSec, "k", WindowPos{-5, 20, 800, 600, 1, true, false});
         },
         "-5,20,800,600,1,1,0", "WindowPos",
         [](QuvStore& s) {
             WindowPos v;
             return s.ReadWindowPos(kSec, "k", v) && v.x == -5 && v.y == 20 && v.width == 800 &&
                    v.height == 600 && v.maximised == 1 && v.active && !v.shown;
         }},
        {"Size", [](QuvStore& s) { s.WriteSize(kSec, "k", wxSize(3, 4)); }, "3,4", "Size",
         [](QuvStore& s) {
             wxSize v;
             return s.ReadSize(kSec, "k", v) == wxSize(3, 4);
         }},
        {"Point", [](QuvStore& s) { s.WritePoint(kSec, "k", wxPoint(-5, 6)); }, "-5,6", "Point",
         [](QuvStore& s) {
             wxPoint v;
             return s.ReadPoint(kSec, "k", v) == wxPoint(-5, 6);
         }},
        {"Rect", [](QuvStore& s) { s.WriteRect(kSec, "k", wxRect(1, 2, 3, 4)); }, "1,2,3,4", "Rect",
         [](QuvStore& s) {
             wxRect v;
             return s.ReadRect(kSec, "k", v) == wxRect(1, 2, 3, 4);
         }},
        {"IntArray",
         [](QuvStore& s) {
             wxArrayInt a;
             a.Add(1);
             a.Add(-2);
             a.Add(3);
             s.WriteIntArray(kSec, "k", a);
         },
         "1|-2|3", "IntArray",
         [](QuvStore& s) {
             wxArrayInt v;
             // The 9 is gone after the read, so ReadIntArray replaces the array, whereas ReadBlob
             // appends (see BlobTextsAppend).
             v.Add(9);
             s.ReadIntArray(kSec, "k", v);
             return v.size() == 3 && v[0] == 1 && v[1] == -2 && v[2] == 3;
         }},
        {"DateTime", [when](QuvStore& s) { s.WriteDateTime(kSec, "k", when); },
         "2013-05-02|14:03:07", "DateTime",
         [when](QuvStore& s) {
             // Date and time are joined by '|', as in "2013-05-02|14:03:07".
             wxDateTime v(1, wxDateTime::Jan, 2000);
             return s.ReadDateTime(kSec, "k", v) == when;
         }},
        {"DateTime invalid", [](QuvStore& s) { s.WriteDateTime(kSec, "k", wxDateTime()); }, "",
         "DateTime",
         [](QuvStore& s) {
             // An invalid date writes an empty val, and reading that empty text leaves an invalid
             // v invalid.
             wxDateTime v;
             return !s.ReadDateTime(kSec, "k", v).IsValid();
         }},
    };
    for (const EncodingCase& c : cases) {
        QuvStore store;
        c.write(store);
        EXPECT_EQ(ValOf(store, "k"), c.text) << c.name;
        EXPECT_EQ(TypeOf(store, "k"), c.type) << c.name;
        EXPECT_TRUE(c.readsBack(store)) << c.name;
    }
}

struct TextCase {
    const char* text;
    bool changes;
    int value;
};

// Leading space and '+' are accepted. A trailing space, a fraction, letters, the empty text and
// 2147483648 (one past the int maximum) are all rejected.
TEST(TypedEntries, IntTexts) {
    const TextCase cases[] = {
        {"42", true, 42},  {" 7", true, 7}, {"+5", true, 5},          {"5 ", false, 0},
        {"abc", false, 0}, {"", false, 0},  {"2147483648", false, 0}, {"1.5", false, 0},
    };
    for (const TextCase& c : cases) {
        QuvStore store;
        store.WriteTyped(kSec, "k", c.text, QuvStore::typeInt);
        // -1 is the marker for a rejected text; the create flag is set, yet the entry's text must
        // not change.
        int value = -1;
        store.ReadInt(kSec, "k", value, true);
        EXPECT_EQ(value, c.changes ? c.value : -1) << c.text;
        // An entry that exists is never rewritten by a read.
        EXPECT_EQ(ValOf(store, "k"), c.text);
    }
}

// Only "1" reads as true; "2", "0" and "-1" read as false. Texts that are not integers leave the
// value as it was, which is why both starting values are tried.
TEST(TypedEntries, BoolIsTrueOnlyForOne) {
    const TextCase cases[] = {{"1", true, 1},  {"2", true, 0},    {"0", true, 0},
                              {"-1", true, 0}, {"yes", false, 0}, {"", false, 0}};
    for (const TextCase& c : cases) {
        for (bool initial : {false, true}) {
            QuvStore store;
            store.WriteTyped(kSec, "k", c.text, QuvStore::typeBool);
            bool value = initial;
            store.ReadBool(kSec, "k", value);
            EXPECT_EQ(value, c.changes ? c.value == 1 : initial) << c.text;
        }
    }
}

// "1e39" is beyond float range, "1,5" uses a comma as decimal mark, and 9223372036854775808 is one
// past the largest signed 64-bit value; each read leaves the 2 in place.
TEST(TypedEntries, FloatOutsideItsRangeKeepsTheValue) {
    QuvStore store;
    store.WriteTyped(kSec, "k", "1e39", QuvStore::typeFloat);
    float f = 2;
    EXPECT_EQ(store.ReadFloat(kSec, "k", f), 2.0f);
    store.WriteTyped(kSec, "k", "1,5", QuvStore::typeDouble);
    double d = 2;
    EXPECT_EQ(store.ReadDouble(kSec, "k", d), 2.0);
    store.WriteTyped(kSec, "k", "9223372036854775808", QuvStore::typeInt64);
    wxInt64 i = 2;
    EXPECT_EQ(store.ReadInt64(kSec, "k", i), 2);
}

struct SplitCase {
    const char* text;
    std::vector<const char*> items;
};

// Empty fields inside are kept ("a||b"), but trailing empty fields are dropped ("a||" gives
// {"a"}). Separators alone still give one empty item, and only the empty text gives no items.
TEST(TypedEntries, SplittingRule) {
    const SplitCase cases[] = {
        {"a||b", {"a", "", "b"}}, {"a||", {"a"}}, {"|", {""}},          {"||", {""}}, {"", {}},
        {"|a", {"", "a"}},        {"a", {"a"}},   {"a|b|", {"a", "b"}},
    };
    for (const SplitCase& c : cases) {
        QuvStore store;
        store.WriteTyped(kSec, "k", c.text, QuvStore::typeStringArray);
        // "old" must not survive the read, so the reader replaces the array.
        wxArrayString value = Strings({"old"});
        store.ReadStringArray(kSec, "k", value);
        ASSERT_EQ(value.size(), c.items.size()) << c.text;
        for (size_t i = 0; i < value.size(); ++i) {
            EXPECT_EQ(value[i], c.items[i]) << c.text;
        }
    }
}

// Without the create flag, a missing entry returns the default and adds nothing, not even its
// section. With the flag, the default is written with the reader's type, and the space in "dB
// Range" becomes an underscore in the element name.
TEST(TypedEntries, DirectReadersAndTheCreateFlag) {
    QuvStore store;
    int value = 60;
    EXPECT_EQ(store.ReadInt("Internal", "dB Range", value), 60);
    EXPECT_EQ(store.FindNode("Internal"), nullptr);
    EXPECT_EQ(store.ReadInt("Internal", "dB Range", value, true), 60);
    EXPECT_EQ(store.GetEntryType("Internal", "dB Range"), QuvStore::typeInt);
    EXPECT_EQ(store.FindNode("Internal/dB_Range")->GetAttribute("val"), "60");

    // The entries these two readers create report typeString from GetEntryType.
    wxString path = "/tmp";
    store.ReadPath("Internal", "Folder", path, true);
    store.ReadFilename("Internal", "File", path, true);
    EXPECT_EQ(store.GetEntryType("Internal", "Folder"), QuvStore::typeString);
    EXPECT_EQ(store.GetEntryType("Internal", "File"), QuvStore::typeString);

    wxArrayInt ints;
    ints.Add(4);
    // A created int array stores its default's text, here "4" for a single item.
    store.ReadIntArray("Internal", "Ints", ints, true);
    EXPECT_EQ(store.GetEntryType("Internal", "Ints"), QuvStore::typeIntArray);
    EXPECT_EQ(store.FindNode("Internal/Ints")->GetAttribute("val"), "4");
}

// Without the create flag, the Size, Blob and WindowPos readers still add an empty String entry
// and leave the value alone. A later read with the flag fills that empty entry with the default
// and its own type, "7,8". ReadRaw stores the given text on first use and afterwards returns the
// stored text, ignoring a new default.
TEST(TypedEntries, RawReadersCreateAnEmptyStringEntry) {
    QuvStore store;
    wxSize size(7, 8);
    store.ReadSize(kSec, "k", size);
    EXPECT_EQ(size, wxSize(7, 8));
    EXPECT_EQ(TypeOf(store, "k"), "String");
    EXPECT_EQ(ValOf(store, "k"), "");
    store.ReadSize(kSec, "k", size, true);
    EXPECT_EQ(TypeOf(store, "k"), "Size");
    EXPECT_EQ(ValOf(store, "k"), "7,8");

    wxMemoryBuffer blob;
    store.ReadBlob(kSec, "b", blob);
    EXPECT_EQ(TypeOf(store, "b"), "String");
    WindowPos pos;
    EXPECT_FALSE(store.ReadWindowPos(kSec, "w", pos));
    EXPECT_EQ(TypeOf(store, "w"), "String");

    wxString text = "given";
    EXPECT_EQ(store.ReadRaw(kSec, "raw", text), "given");
    EXPECT_EQ(ValOf(store, "raw"), "given");
    text = "other";
    EXPECT_EQ(store.ReadRaw(kSec, "raw", text), "given");
}

TEST(TypedEntries, CompositesNeedTheirFields) {
    QuvStore store;
    // One field is too few for a size, so the size keeps 7,8 and the create flag does not rewrite
    // an entry that exists.
    store.WriteTyped(kSec, "k", "1", QuvStore::typeSize);
    wxSize size(7, 8);
    store.ReadSize(kSec, "k", size, true);
    EXPECT_EQ(size, wxSize(7, 8));
    EXPECT_EQ(ValOf(store, "k"), "1");
    // The non-numeric x field keeps the old x of 1 while the others are taken, and the fifth field
    // is ignored. Reading a point from the same text likewise keeps x at 5 and takes y as 9.
    store.WriteTyped(kSec, "k", "x,9,1,2,extra", QuvStore::typeRect);
    wxRect rect(1, 1, 1, 1);
    EXPECT_EQ(store.ReadRect(kSec, "k", rect), wxRect(1, 9, 1, 2));
    wxPoint point(5, 5);
    EXPECT_EQ(store.ReadPoint(kSec, "k", point), wxPoint(5, 9));
    // An empty field leaves the rect exactly as the previous read set it.
    store.WriteTyped(kSec, "k", "1,,3", QuvStore::typeRect);
    EXPECT_EQ(store.ReadRect(kSec, "k", rect), wxRect(1, 9, 1, 2));
}

struct PosCase {
    const char* text;
    bool read;
    WindowPos expected;
};

// Exactly seven fields are needed. -32000,-32000 reads as 100,100, maximised keeps the number 2,
// and any nonzero active reads true. Zero or negative sizes, a width of 99999, an x of 40000 and a
// field past 32 bits are rejected.
TEST(TypedEntries, WindowPosTexts) {
    const WindowPos unchanged{1, 2, 3, 4, 0, false, false};
    const PosCase cases[] = {
        {"10,20,800,600,0,1,1", true, {10, 20, 800, 600, 0, true, true}},
        {"-32000,-32000,800,600,0,1,1", true, {100, 100, 800, 600, 0, true, true}},
        {"10,20,800,600,2,5,0", true, {10, 20, 800, 600, 2, true, false}},
        {"10,20,800,600,0,1", false, unchanged},
        {"10,20,800,600,0,1,1,1", false, unchanged},
        {"", false, unchanged},
        {"a,20,800,600,0,1,1", false, unchanged},
        {"10,20,0,600,0,1,1", false, unchanged},
        {"10,20,800,-1,0,1,1", false, unchanged},
        {"10,20,99999,600,0,1,1", false, unchanged},
        {"40000,20,800,600,0,1,1", false, unchanged},
        {"10,20,800,600,4294967296,1,1", false, unchanged},
    };
    for (const PosCase& c : cases) {
        QuvStore store;
        store.WriteTyped(kSec, "k", c.text, QuvStore::typeWindowPos);
        // A rejected text must leave every field of pos as it started.
        WindowPos pos = unchanged;
        EXPECT_EQ(store.ReadWindowPos(kSec, "k", pos), c.read) << c.text;
        EXPECT_EQ(pos.x, c.expected.x) << c.text;
        EXPECT_EQ(pos.y, c.expected.y) << c.text;
        EXPECT_EQ(pos.width, c.expected.width) << c.text;
        EXPECT_EQ(pos.height, c.expected.height) << c.text;
        EXPECT_EQ(pos.maximised, c.expected.maximised) << c.text;
        EXPECT_EQ(pos.active, c.expected.active) << c.text;
        EXPECT_EQ(pos.shown, c.expected.shown) << c.text;
    }
}

struct BlobCase {
    const char* text;
    std::initializer_list<unsigned char> appended;
};

// Digits are read in pairs without regard to case. A lone trailing digit becomes one byte ("0aff0"
// ends with 0x00, "F" gives 0x0f). Pairs that are not hex, such as "zz" or "0x", are skipped. The
// bytes read are appended after the 0x77 already in the buffer.
TEST(TypedEntries, BlobTextsAppend) {
    const BlobCase cases[] = {
        {"0aff0", {0x0a, 0xff, 0x00}}, {"", {}},         {"F", {0x0f}},
        {"AbcD", {0xab, 0xcd}},        {"zz01", {0x01}}, {"0x10", {0x10}},
    };
    for (const BlobCase& c : cases) {
        QuvStore store;
        store.WriteTyped(kSec, "k", c.text, QuvStore::typeBlob);
        wxMemoryBuffer blob = Bytes({0x77});
        store.ReadBlob(kSec, "k", blob);
        wxMemoryBuffer expected = Bytes({0x77});
        for (unsigned char b : c.appended) {
            expected.AppendByte(static_cast<char>(b));
        }
        EXPECT_TRUE(SameBytes(blob, expected)) << c.text;
    }
}

TEST(TypedEntries, IntArraySkipsFieldsThatAreNoIntegers) {
    QuvStore store;
    // Gives 1 and 3: "x", the empty field and 99999999999 (beyond int) are skipped, and the 5
    // present before the read is replaced.
    store.WriteTyped(kSec, "k", "1|x||3|99999999999", QuvStore::typeIntArray);
    wxArrayInt value;
    value.Add(5);
    store.ReadIntArray(kSec, "k", value);
    ASSERT_EQ(value.size(), 2u);
    EXPECT_EQ(value[0], 1);
    EXPECT_EQ(value[1], 3);
}

struct DateCase {
    const char* text;
    bool read;
    const char* expected;  // "%Y-%m-%d %H:%M:%S.%l" after the read
};

// Stray characters after a number ("02x", "14h") are tolerated. A date alone, or a time without
// seconds, sets the date and keeps the old 09:08:07. A leap day is accepted, but impossible days,
// months, hours or minutes, year 0 and an overflowing year leave the whole value.
TEST(TypedEntries, DateTimeTexts) {
    const DateCase cases[] = {
        {"2013-05-02|14:03:07", true, "2013-05-02 14:03:07.250"},
        {"2013-05-02x|14h:03:07", true, "2013-05-02 14:03:07.250"},
        {"2013-05-02", true, "2013-05-02 09:08:07.250"},
        {"2013-05-02|14:03", true, "2013-05-02 09:08:07.250"},
        {"2024-02-29|00:00:00", true, "2024-02-29 00:00:00.250"},
        {"2013-05", false, "2000-01-01 09:08:07.250"},
        {"2013-02-30|00:00:00", false, "2000-01-01 09:08:07.250"},
        {"2013-13-01|00:00:00", false, "2000-01-01 09:08:07.250"},
        {"2013-00-01|00:00:00", false, "2000-01-01 09:08:07.250"},
        {"2013-05-02|24:00:00", false, "2000-01-01 09:08:07.250"},
        {"2013-05-02|23:60:00", false, "2000-01-01 09:08:07.250"},
        {"99999999999-01-01|00:00:00", false, "2000-01-01 09:08:07.250"},
        {"0-01-01|00:00:00", false, "2000-01-01 09:08:07.250"},
        {"x-y-z", false, "2000-01-01 09:08:07.250"},
    };
    for (const DateCase& c : cases) {
        QuvStore store;
        store.WriteTyped(kSec, "k", c.text, QuvStore::typeDateTime);
        // The 250 milliseconds show that no read touches the millisecond part.
        wxDateTime value(1, wxDateTime::Jan, 2000, 9, 8, 7, 250);
        store.ReadDateTime(kSec, "k", value);
        EXPECT_EQ(value.Format("%Y-%m-%d %H:%M:%S.%l"), c.expected) << c.text;
        // Only a missing or empty entry is written by the create flag; a
        // damaged one stays as it is.
        store.ReadDateTime(kSec, "k", value, true);
        EXPECT_EQ(ValOf(store, "k"), c.text) << c.text;
        EXPECT_EQ(TypeOf(store, "k"), "DateTime") << c.text;
    }
}

// With no valid old value, a date-only text gives midnight of that day. A missing entry read with
// the create flag gets an empty DateTime entry and stays invalid.
TEST(TypedEntries, DateTimeIntoAnInvalidValue) {
    QuvStore store;
    store.WriteTyped(kSec, "k", "2013-05-02", QuvStore::typeDateTime);
    wxDateTime value;
    store.ReadDateTime(kSec, "k", value);
    EXPECT_EQ(value.Format("%Y-%m-%d %H:%M:%S"), "2013-05-02 00:00:00");
    wxDateTime missing;
    store.ReadDateTime(kSec, "none", missing, true);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(TypeOf(store, "none"), "DateTime");
    EXPECT_EQ(ValOf(store, "none"), "");
}

// The array is a section holding Count and STRn entries. Rewriting it with three items sets Count
// to 3 but leaves the old STR4 behind, and the List element has no type of its own (-1). A read
// returns exactly Count items, keeping "y|z" whole and the trailing empty item. A missing array is
// created, as STR0, only with the create flag.
TEST(TypedEntries, LongStringArray) {
    QuvStore store;
    store.WriteLongStringArray(kSec, "List", Strings({"a", "b", "c", "d", "e"}));
    store.WriteLongStringArray(kSec, "List", Strings({"x", "y|z", ""}));
    EXPECT_EQ(store.GetEntryType("Sec/List", "Count"), QuvStore::typeInt);
    EXPECT_EQ(store.FindNode("Sec/List/Count")->GetAttribute("val"), "3");
    EXPECT_EQ(store.FindNode("Sec/List/STR4")->GetAttribute("val"), "e");
    EXPECT_EQ(store.GetEntryType(kSec, "List"), -1);
    wxArrayString value = Strings({"old"});
    EXPECT_EQ(store.ReadLongStringArray(kSec, "List", value), Strings({"x", "y|z", ""}));

    wxArrayString missing = Strings({"default"});
    store.ReadLongStringArray(kSec, "Missing", missing);
    EXPECT_EQ(store.FindNode("Sec/Missing"), nullptr);
    store.ReadLongStringArray(kSec, "Missing", missing, true);
    EXPECT_EQ(store.FindNode("Sec/Missing/STR0")->GetAttribute("val"), "default");
}

// A missing Count is written as 0 and yields nothing. The results fit a bound set by the section's
// other entries: with Count 2000000000 and two items, two are read and no entries are added.
TEST(TypedEntries, LongStringArrayCountIsBoundedByItsEntries) {
    QuvStore store;
    store.WriteString("Sec/List", "STR0", "a");
    store.WriteString("Sec/List", "STR1", "b");
    wxArrayString value;
    // No "Count": written as 0, nothing read.
    EXPECT_TRUE(store.ReadLongStringArray(kSec, "List", value).empty());
    EXPECT_EQ(store.FindNode("Sec/List/Count")->GetAttribute("val"), "0");

    store.WriteInt("Sec/List", "Count", 2000000000);
    EXPECT_EQ(store.ReadLongStringArray(kSec, "List", value), Strings({"a", "b"}));
    wxArrayString names;
    // Three entries (Count, STR0, STR1) show the huge count created no items.
    EXPECT_EQ(store.ListEntries("Sec/List", names).size(), 3u);

    store.WriteInt("Sec/List", "Count", -5);
    EXPECT_TRUE(store.ReadLongStringArray(kSec, "List", value).empty());

    // A gap inside the count reads empty and is filled in.
    store.DeleteEntry("Sec/List", "STR0");
    // STR007 is read as no item, yet with Count 3 only two items come back. The missing STR0 reads
    // as empty and is then created as a String entry.
    store.WriteString("Sec/List", "STR007", "not an item");
    store.WriteInt("Sec/List", "Count", 3);
    EXPECT_EQ(store.ReadLongStringArray(kSec, "List", value), Strings({"", "b"}));
    ASSERT_NE(store.FindNode("Sec/List/STR0"), nullptr);
    EXPECT_EQ(store.GetEntryType("Sec/List", "STR0"), QuvStore::typeString);
}

}  // namespace
