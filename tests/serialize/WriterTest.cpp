/*
 * Checks the writer side of wxSerialize: a table of writes compared byte for byte with the records
 * after the header, then the header itself and the error latch. Once errorCode is -2, every later
 * write in these tests returns false and adds no byte. That happens after an extra LeaveObject, a
 * failing or already failed output, a read on a writer, ResetState or an overlong record.
 * FailingOutput makes the output fail after a set number of bytes, and ShortFieldWriter shrinks
 * the length limit so overlong records can be built small.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

#include "StreamBytes.h"

namespace {

// Fails every write, after letting the first `room` bytes through.
class FailingOutput : public wxOutputStream {
  public:
    explicit FailingOutput(size_t room) : room(room) {}
    // Bytes accepted so far; a refused write adds nothing.
    size_t written = 0;

  protected:
    size_t OnSysWrite(const void*, size_t size) override {
        // A write is taken whole or not at all. With room 8, an 8-byte header passes and the next
        // write is refused. Setting m_lasterror is what turns the output stream's IsOk false.
        if (written + size > room) {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        written += size;
        return size;
    }

  private:
    size_t room;
};

struct WriteCase {
    const char* name;
    std::function<void(wxSerialize&)> write;
    // Expected record bytes in the form Hex() parses, without the header.
    const char* bytes;
};

const double kInf = std::numeric_limits<double>::infinity();

// The two pair rows expect the same bytes, so signed and unsigned pairs share one encoding, and
// 0.0 and -0.0 also write the same bytes. Texts are written in 16-bit units after a count, with a
// character outside the BMP as a surrogate pair and a value beyond Unicode as one replacement
// unit.
const WriteCase kWriteCases[] = {
    {"uint8", [](wxSerialize& s) { s << wxUint8(0xAB); }, "63 AB"},
    {"WriteUint8", [](wxSerialize& s) { s.WriteUint8(0xAB); }, "63 AB"},
    {"uint16", [](wxSerialize& s) { s << wxUint16(0x1234); }, "77 12 34"},
    {"uint32", [](wxSerialize& s) { s << wxUint32(0x12345678); }, "6C 12 34 56 78"},
    {"int64", [](wxSerialize& s) { s << wxInt64((1LL << 32) + 2); }, "71 00 00 00 01 00 00 00 02"},
    {"WriteUint64", [](wxSerialize& s) { s.WriteUint64(0xFFFFFFFFFFFFFFFEULL); },
     "71 FF FF FF FF FF FF FF FE"},
    {"int 1", [](wxSerialize& s) { s << 1; }, "69 04 00 00 00 01"},
    {"int -2", [](wxSerialize& s) { s << -2; }, "69 04 FF FF FF FE"},
    {"WriteInt", [](wxSerialize& s) { s.WriteInt(-2); }, "69 04 FF FF FF FE"},
    {"int pair", [](wxSerialize& s) { s << wxSerialize::IntPair(1, -1); },
     "49 04 00 00 00 01 FF FF FF FF"},
    {"uint pair", [](wxSerialize& s) { s << wxSerialize::UintPair(1, 0xFFFFFFFF); },
     "49 04 00 00 00 01 FF FF FF FF"},
    {"WriteIntInt", [](wxSerialize& s) { s.WriteIntInt(1, -1); }, "49 04 00 00 00 01 FF FF FF FF"},
    {"text ab", [](wxSerialize& s) { s << wxString("ab"); }, "73 00 00 00 02 00 61 00 62"},
    {"empty text", [](wxSerialize& s) { s << wxString(); }, "73 00 00 00 00"},
    {"WriteString", [](wxSerialize& s) { s.WriteString("ab"); }, "73 00 00 00 02 00 61 00 62"},
    {"C text", [](wxSerialize& s) { s << L"ab"; }, "73 00 00 00 02 00 61 00 62"},
    {"null C text", [](wxSerialize& s) { s << static_cast<const wxChar*>(nullptr); },
     "73 00 00 00 00"},
    {"text latin", [](wxSerialize& s) { s << wxString(L"\u00E9"); }, "73 00 00 00 01 00 E9"},
    {"text outside BMP as surrogate pair", [](wxSerialize& s) { s << wxString(L"a\U0001F600"); },
     "73 00 00 00 03 00 61 D8 3D DE 00"},
    {"lone surrogate kept as a unit", [](wxSerialize& s) { s << wxString(wxUniChar(0xD800)); },
     "73 00 00 00 01 D8 00"},
    {"beyond Unicode as replacement", [](wxSerialize& s) { s << wxString(wxUniChar(0x110000)); },
     "73 00 00 00 01 FF FD"},
    {"array",
     [](wxSerialize& s) {
         wxArrayString texts;
         texts.Add("a");
         // The empty item still writes its own length field.
         texts.Add("");
         s << texts;
     },
     "61 00 00 00 02 00 00 00 01 00 61 00 00 00 00"},
    {"empty array", [](wxSerialize& s) { s.WriteArrayString(wxArrayString()); }, "61 00 00 00 00"},
    {"true", [](wxSerialize& s) { s << true; }, "62 01"},
    {"false", [](wxSerialize& s) { s.WriteBool(false); }, "62 00"},
    {"double 1", [](wxSerialize& s) { s << 1.0; }, "64 3F FF 80 00 00 00 00 00 00 00"},
    {"double 0.5", [](wxSerialize& s) { s << 0.5; }, "64 3F FE 80 00 00 00 00 00 00 00"},
    {"double -2", [](wxSerialize& s) { s.WriteDouble(-2.0); }, "64 C0 00 80 00 00 00 00 00 00 00"},
    {"double 0", [](wxSerialize& s) { s << 0.0; }, "64 00 00 00 00 00 00 00 00 00 00"},
    {"double -0", [](wxSerialize& s) { s << -0.0; }, "64 00 00 00 00 00 00 00 00 00 00"},
    {"minus infinity", [](wxSerialize& s) { s << -kInf; }, "64 FF FF 00 00 00 00 00 00 00 00"},
    {"plus infinity", [](wxSerialize& s) { s << kInf; }, "64 7F FF 00 00 00 00 00 00 00 00"},
    {"NaN", [](wxSerialize& s) { s << std::nan(""); }, "64 7F FF C0 00 00 00 00 00 00 00"},
    {"smallest subnormal", [](wxSerialize& s) { s << std::ldexp(1.0, -1074); },
     "64 3B CD 80 00 00 00 00 00 00 00"},
    {"float widened", [](wxSerialize& s) { s << 0.1f; }, "64 3F FB CC CC CD 00 00 00 00 00"},
    {"date", [](wxSerialize& s) { s << wxDateTime(5, wxDateTime::Mar, 2024, 14, 7, 9, 250); },
     "74 05 02 07 E8 0E 07 09 00 FA"},
    {"invalid date as zeros", [](wxSerialize& s) { s.WriteDateTime(wxInvalidDateTime); },
     "74 00 00 00 00 00 00 00 00 00"},
    {"record",
     [](wxSerialize& s) {
         wxMemoryBuffer data;
         data.AppendData("\x01\x02\x03", 3);
         s.WriteRecord(data);
     },
     "72 00 00 00 03 01 02 03"},
    {"empty record", [](wxSerialize& s) { s.WriteRecord(wxMemoryBuffer()); }, "72 00 00 00 00"},
    {"objects",
     [](wxSerialize& s) {
         s.EnterObject();
         s.EnterObject();
         s.LeaveObject();
         s.LeaveObject();
     },
     "3C 3C 3E 3E"},
    {"chained", [](wxSerialize& s) { s << 1 << wxString("ab") << true; },
     "69 04 00 00 00 01 73 00 00 00 02 00 61 00 62 62 01"},
    {"untagged",
     [](wxSerialize& s) {
         // Save calls write bare values with no tag, most significant byte first, so 0x0203
         // becomes 02 03.
         s.SaveUint8(1);
         s.SaveChar('A');
         s.SaveUint16(0x0203);
         s.SaveUint32(0x04050607);
         s.SaveUint64(0x08090A0B0C0D0E0FULL);
         s.SaveString("ab");
     },
     "01 41 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 00 00 00 02 00 61 00 62"},
};

TEST(WriterTest, WritesEveryRecordByteForByte) {
    for (const WriteCase& c : kWriteCases) {
        // Hex strings on both sides make a mismatch readable, and c.name shows which row failed.
        EXPECT_EQ(ToHex(Written(c.write)), ToHex(Hex(c.bytes))) << c.name;
    }
}

TEST(WriterTest, WritesTheHeader) {
    wxMemoryOutputStream out;
    // The header goes out in the constructor, so the output already holds it and nothing else.
    wxSerialize stream(out, 1000, "KIV Data File");
    EXPECT_TRUE(stream.IsOk());
    EXPECT_TRUE(stream.writeMode);
    EXPECT_FALSE(stream.Eof());
    EXPECT_EQ(ToHex(Contents(out)),
              "00 00 00 0D 00 4B 00 49 00 56 00 20 00 44 00 61 00 74 00 61 00 20 00 46 00 69 "
              "00 6C 00 65 00 00 03 E8");
}

TEST(WriterTest, NamedWritersReportTheOutcome) {
    wxMemoryOutputStream out;
    wxSerialize stream(out, 1, "");
    EXPECT_TRUE(stream.WriteInt(1));
    EXPECT_TRUE(stream.EnterObject());
    EXPECT_EQ(stream.level, 1);
    EXPECT_TRUE(stream.LeaveObject());
    EXPECT_EQ(stream.level, 0);
}

TEST(WriterTest, ExtraLeaveObjectLatchesAndStopsWriting) {
    wxMemoryOutputStream out;
    wxSerialize stream(out, 1, "");
    stream.EnterObject();
    stream.EnterObject();
    stream.LeaveObject();
    stream.LeaveObject();
    // The output size is noted after the two balanced pairs. The extra LeaveObject then drops
    // level to -1 and latches -2, and from then on operators and Save calls add no byte either.
    const size_t size = out.GetSize();
    EXPECT_FALSE(stream.LeaveObject());
    EXPECT_EQ(stream.errorCode, -2);
    EXPECT_EQ(stream.level, -1);
    EXPECT_FALSE(stream.WriteInt(1));
    EXPECT_FALSE(stream.WriteString("x"));
    EXPECT_FALSE(stream.EnterObject());
    stream << 1.0 << true;
    stream.SaveUint32(7);
    EXPECT_EQ(out.GetSize(), size);
    EXPECT_EQ(stream.errorCode, -2);
}

TEST(WriterTest, OutputInErrorWritesNothing) {
    FailingOutput out(0);
    // PutC with zero room fails, putting the output in error before the writer exists. The
    // constructor then latches -2 without writing anything.
    out.PutC('x');
    ASSERT_FALSE(out.IsOk());
    wxSerialize stream(out, 1000, "KIV Data File");
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.errorCode, -2);
    EXPECT_FALSE(stream.WriteInt(1));
    EXPECT_EQ(out.written, 0u);
}

TEST(WriterTest, OutputFailingInTheHeaderLatches) {
    // Five bytes of room is less than the header, so the constructor itself fails.
    FailingOutput out(5);
    wxSerialize stream(out, 1000, "KIV Data File");
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.errorCode, -2);
}

TEST(WriterTest, OutputFailingLaterShowsThroughIsOk) {
    // Eight bytes is exactly the header of an empty text and version 1. So construction succeeds,
    // and only the first record fails.
    FailingOutput out(8);
    wxSerialize stream(out, 1, "");
    ASSERT_TRUE(stream.IsOk());
    EXPECT_FALSE(stream.WriteInt(1));
    EXPECT_FALSE(stream.IsOk());
}

TEST(WriterTest, ReadingFromAWriterLatches) {
    wxMemoryOutputStream out;
    wxSerialize stream(out, 1, "");
    int value = 5;
    // A read on a writer fails without touching its variable and latches the same -2 that stops
    // later writes.
    EXPECT_FALSE(stream.ReadInt(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(stream.errorCode, -2);
    EXPECT_EQ(stream.LoadUint32(), 0u);
    EXPECT_FALSE(stream.WriteInt(1));
}

TEST(WriterTest, ResetStateLeavesTheObjectUnopened) {
    wxMemoryOutputStream out;
    wxSerialize stream(out, 1, "");
    stream.EnterObject();
    const size_t size = out.GetSize();
    // ResetState puts level back to 0 but leaves errorCode at -2, and the byte of the opened
    // object stays in the output.
    stream.ResetState();
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.errorCode, -2);
    EXPECT_EQ(stream.level, 0);
    EXPECT_FALSE(stream.WriteInt(1));
    EXPECT_EQ(out.GetSize(), size);
}

// A writer whose length fields hold at most `limit`: its records beyond it
// stand for those beyond 4 GiB, which no test can build.
class ShortFieldWriter : public wxSerialize {
  public:
    // The base is built before defaultLimit is initialized, so defaultLimit keeps the writer's own
    // maxLength before the body overwrites it with limit.
    ShortFieldWriter(wxOutputStream& out, wxUint64 limit)
        : wxSerialize(out, 1, ""), defaultLimit(maxLength) {
        maxLength = limit;
    }

    const wxUint64 defaultLimit;
};

wxArrayString Texts(std::initializer_list<const wchar_t*> items) {
    wxArrayString texts;
    for (const wchar_t* item : items) {
        texts.Add(item);
    }
    return texts;
}

wxMemoryBuffer Raw(size_t size) {
    wxMemoryBuffer data;
    data.AppendData(std::string(size, 'x').data(), size);
    return data;
}

struct LengthCase {
    const char* name;
    std::function<void(wxSerialize&)> write;
    bool fits;  // within a length field of 2
};

TEST(WriterTest, OverlongRecordsAreRefusedBeforeTheirFirstByte) {
    // With limit 2, a length of 2 fits and 3 does not. A surrogate pair counts as two units, a
    // list of three items fails on its count, and a list holding "abc" fails on that item's
    // length.
    const LengthCase cases[] = {
        {"text", [](wxSerialize& s) { s.WriteString("abc"); }, false},
        {"text operator", [](wxSerialize& s) { s << wxString("abc"); }, false},
        {"C text", [](wxSerialize& s) { s << L"abc"; }, false},
        {"surrogate pair counts two units", [](wxSerialize& s) { s << wxString(L"a\U0001F600"); },
         false},
        {"untagged text", [](wxSerialize& s) { s.SaveString("abc"); }, false},
        {"list count",
         [](wxSerialize& s) {
             s << Texts({L"a", L"b", L"c"});
         },
         false},
        {"list item",
         [](wxSerialize& s) {
             s.WriteArrayString(Texts({L"a", L"abc"}));
         },
         false},
        {"raw", [](wxSerialize& s) { s.WriteRecord(Raw(3)); }, false},
        {"text at the limit", [](wxSerialize& s) { s.WriteString(L"\U0001F600"); }, true},
        {"list at the limit",
         [](wxSerialize& s) {
             s << Texts({L"ab", L"cd"});
         },
         true},
        {"raw at the limit", [](wxSerialize& s) { s.WriteRecord(Raw(2)); }, true},
    };
    for (const LengthCase& c : cases) {
        wxMemoryOutputStream out;
        ShortFieldWriter stream(out, 2);
        // A good record comes first, so `before` marks a point after which a refused record must
        // leave nothing, not even its tag.
        ASSERT_TRUE(stream.WriteInt(1));
        const size_t before = out.GetSize();
        c.write(stream);
        EXPECT_EQ(stream.IsOk(), c.fits) << c.name;
        EXPECT_EQ(stream.errorCode, c.fits ? 0 : -2) << c.name;
        EXPECT_EQ(out.GetSize() > before, c.fits) << c.name;
        if (!c.fits) {
            // The refusal latches: the next write fails too, and the size stays at `before`.
            EXPECT_FALSE(stream.WriteInt(2)) << c.name;
            EXPECT_EQ(out.GetSize(), before) << c.name;
        }
    }
    // The real field: 32 bits.
    wxMemoryOutputStream out;
    EXPECT_EQ(ShortFieldWriter(out, 2).defaultLimit, 0xFFFFFFFFu);
}

TEST(WriterTest, LibVersion) {
    EXPECT_EQ(wxSerialize::GetLibVersion(), "wxSerialize v1.1");
}

}  // namespace
