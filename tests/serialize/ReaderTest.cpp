/*
 * Tests the reading side of wxSerialize: the header and version checks done in the constructor,
 * reading back each value type, integer sizes, ten-byte extended numbers, date range checks,
 * UTF-16 surrogate handling and the untagged Load calls. Inputs come either from a real writer
 * (WithHeader, Written) or from hex text (Hex), with BodyReader placing a body behind a plain
 * header. Outcomes are read from errorCode: 0 when fine, -1 when the input ends, and -2 for a
 * refused header, a read error of the input or malformed data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "StreamBytes.h"

namespace {

// The writer lives in its own block and writes nothing else, so the result is a header alone.
Bytes WithHeader(const wxString& header, wxUint32 version) {
    wxMemoryOutputStream out;
    { wxSerialize stream(out, version, header); }
    return Contents(out);
}

struct HeaderCase {
    const char* name;
    wxString writtenHeader;
    wxUint32 writtenVersion;
    wxString expectedHeader;
    wxUint32 expectedVersion;
    int errorCode;
    // The version reported after reading, which can differ from expectedVersion when that is 0.
    wxUint32 version;  // when accepted
};

// An empty expected header accepts any header, and an expected version of 0 accepts any version.
// Otherwise the text must match exactly and the written version may not exceed the expected one:
// 999 is accepted under 1000 and reported as 999, while 1001 gives -2.
TEST(ReaderTest, ChecksHeaderAndVersion) {
    const wxString kiv = "KIV Data File";
    const HeaderCase cases[] = {
        {"same", kiv, 1000, kiv, 1000, 0, 1000},
        {"older version", kiv, 999, kiv, 1000, 0, 999},
        {"newer version", kiv, 1001, kiv, 1000, -2, 0},
        {"other text, same length", "KIV Data Filf", 1000, kiv, 1000, -2, 0},
        {"other length", "KIV", 1000, kiv, 1000, -2, 0},
        {"any header", "Something", 5000, "", 0, 0, 5000},
        {"any version", kiv, 0xFFFFFFFF, kiv, 0, 0, 0xFFFFFFFF},
        {"header outside BMP", L"K\U0001F600", 1, L"K\U0001F600", 1, 0, 1},
    };
    for (const HeaderCase& c : cases) {
        const Bytes bytes = WithHeader(c.writtenHeader, c.writtenVersion);
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxSerialize stream(in, c.expectedVersion, c.expectedHeader);
        EXPECT_EQ(stream.errorCode, c.errorCode) << c.name;
        EXPECT_EQ(stream.IsOk(), c.errorCode == 0) << c.name;
        EXPECT_FALSE(stream.writeMode) << c.name;
        if (c.errorCode == 0) {
            EXPECT_EQ(stream.version, c.version) << c.name;
            EXPECT_EQ(stream.header, c.expectedHeader) << c.name;
        }
    }
}

TEST(ReaderTest, RefusesAHeaderOfOtherLengthBeforeReadingIt) {
    // Reading the announced text would end in -1; refusing it first gives -2.
    const Bytes bytes = Hex("7F FF FF FF 00 4B");
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxSerialize stream(in, 1000, "KIV Data File");
    EXPECT_EQ(stream.errorCode, -2);
}

TEST(ReaderTest, TruncatedHeaderFails) {
    const Bytes full = WithHeader("KIV Data File", 1000);
    // The cut points are empty, inside the length field, inside the text, and one byte short of
    // the version.
    for (size_t size : {size_t(0), size_t(2), size_t(10), full.size() - 1}) {
        wxMemoryInputStream in(full.data(), size);
        wxSerialize stream(in, 1000, "KIV Data File");
        EXPECT_FALSE(stream.IsOk()) << size;
        EXPECT_NE(stream.errorCode, 0) << size;
    }
}

// Cut in its length field or its version the header is missing (-2); cut
// in its text the reader meets the end of input (-1) as everywhere else.
TEST(ReaderTest, HeaderCutInItsNumbersIsMissing) {
    const Bytes full = WithHeader("KIV Data File", 1000);
    // 34 bytes = 4 for the length + 13 UTF-16 units (26 bytes) + 4 for the version. Cuts below 4
    // or from 30 on fall in the numbers and give -2; cuts from 4 through 29 fall in the text and
    // give -1. The result is the same with the specific header and with any header accepted.
    ASSERT_EQ(full.size(), 34u);
    for (size_t size = 0; size < full.size(); ++size) {
        const int expected = size < 4 || size >= 30 ? -2 : -1;
        for (const bool anyHeader : {false, true}) {
            wxMemoryInputStream in(full.data(), size);
            wxSerialize stream(in, anyHeader ? 0 : 1000, anyHeader ? "" : "KIV Data File");
            EXPECT_EQ(stream.errorCode, expected) << size << (anyHeader ? " any header" : "");
            EXPECT_FALSE(stream.IsOk()) << size;
        }
    }
}

TEST(ReaderTest, InputNotInOrderFails) {
    wxMemoryInputStream in("", 0);
    // Reading from the empty stream puts it in an error state before the reader sees it. The
    // constructor must notice this and give -2.
    in.GetC();
    ASSERT_FALSE(in.IsOk());
    wxSerialize stream(in);
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.errorCode, -2);
}

// Delivers `bytes`, then reports a read error instead of an end.
class FailingInput : public wxInputStream {
  public:
    explicit FailingInput(const Bytes& bytes) : bytes(bytes) {}

  protected:
    // Hands out what remains of bytes, possibly over several calls. Once nothing is left it sets a
    // read error instead of returning a plain end.
    size_t OnSysRead(void* buffer, size_t size) override {
        const size_t piece = std::min(size, bytes.size() - position);
        if (piece == 0) {
            m_lasterror = wxSTREAM_READ_ERROR;
            return 0;
        }
        std::memcpy(buffer, bytes.data() + position, piece);
        position += piece;
        return piece;
    }

  private:
    Bytes bytes;
    size_t position = 0;
};

// The first int is read whole. The second is cut where the input reports a read error, which gives
// -2 instead of the -1 of a plain end, and value keeps 1.
TEST(ReaderTest, ReadErrorOfTheInputLatches) {
    FailingInput in(Concat(PlainHeader(), Hex("69 04 00 00 00 01 69 04 00")));
    wxSerialize stream(in);
    int value = 0;
    EXPECT_TRUE(stream.ReadInt(value));
    EXPECT_FALSE(stream.ReadInt(value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(stream.errorCode, -2);
}

// Every type written comes back equal, including extreme unsigned values, NaN, negative infinity
// and a subnormal double. Only the read after the last value fails, with -1, and until then IsOk
// stays true.
TEST(ReaderTest, ReadsBackWhatWasWritten) {
    wxArrayString texts;
    texts.Add(L"x\U0001F600");
    texts.Add("");
    wxMemoryBuffer record;
    record.AppendData("\0\1\2", 3);
    const wxDateTime date(29, wxDateTime::Feb, 2024, 23, 59, 58, 999);
    const Bytes body = Written([&](wxSerialize& s) {
        s << wxUint8(200) << wxUint16(60000) << wxUint32(4000000000u) << wxInt64(-5) << -7
          << wxString(L"\u00E9\U0001F600") << texts << true << -1.5 << date
          << wxSerialize::IntPair(-1, 2) << wxSerialize::UintPair(3, 0xFFFFFFFF);
        s.WriteUint64(0xFFFFFFFFFFFFFFFFULL);
        s.WriteRecord(record);
        s << std::nan("") << -std::numeric_limits<double>::infinity() << std::ldexp(3.0, -1070);
    });
    BodyReader r(body);
    wxSerialize& s = r.stream;
    wxUint8 u8 = 0;
    wxUint16 u16 = 0;
    wxUint32 u32 = 0;
    wxInt64 i64 = 0;
    int i = 0;
    wxString text;
    wxArrayString array;
    bool flag = false;
    double d = 0;
    wxDateTime when;
    wxSerialize::IntPair pair;
    wxSerialize::UintPair upair;
    s >> u8 >> u16 >> u32 >> i64 >> i >> text >> array >> flag >> d >> when >> pair >> upair;
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(u16, 60000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(i64, -5);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(text, wxString(L"\u00E9\U0001F600"));
    EXPECT_EQ(array, texts);
    EXPECT_TRUE(flag);
    EXPECT_EQ(d, -1.5);
    EXPECT_EQ(when, date);
    EXPECT_EQ(pair, wxSerialize::IntPair(-1, 2));
    EXPECT_EQ(upair, wxSerialize::UintPair(3, 0xFFFFFFFF));
    wxUint64 u64 = 0;
    EXPECT_TRUE(s.ReadUint64(u64));
    EXPECT_EQ(u64, 0xFFFFFFFFFFFFFFFFULL);
    wxMemoryBuffer readRecord;
    EXPECT_TRUE(s.ReadRecord(readRecord));
    ASSERT_EQ(readRecord.GetDataLen(), 3u);
    EXPECT_EQ(std::memcmp(readRecord.GetData(), "\0\1\2", 3), 0);
    EXPECT_TRUE(s.ReadDouble(d));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_TRUE(s.ReadDouble(d));
    EXPECT_EQ(d, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(s.ReadDouble(d));
    EXPECT_EQ(d, std::ldexp(3.0, -1070));
    EXPECT_TRUE(s.IsOk());
    EXPECT_FALSE(s.ReadInt(i));
    EXPECT_EQ(s.errorCode, -1);
    EXPECT_TRUE(s.Eof());
}

// Ten thousand characters with a surrogate pair at every hundredth, and a 300000-byte record. The
// whole text and record must come back unchanged.
TEST(ReaderTest, LongTextsAndRecordsCrossReadChunks) {
    wxString text;
    for (int k = 0; k < 10000; ++k) {
        text += (k % 100 == 99) ? wxString(L"\U0001F600") : wxString(wxUniChar('a' + k % 26));
    }
    wxMemoryBuffer record;
    for (int k = 0; k < 300000; ++k) {
        record.AppendByte(static_cast<char>(k * 7));
    }
    BodyReader r(Written([&](wxSerialize& s) {
        s.WriteString(text);
        s.WriteRecord(record);
    }));
    wxString readText;
    wxMemoryBuffer readRecord;
    EXPECT_TRUE(r.stream.ReadString(readText));
    EXPECT_EQ(readText, text);
    EXPECT_TRUE(r.stream.ReadRecord(readRecord));
    ASSERT_EQ(readRecord.GetDataLen(), record.GetDataLen());
    EXPECT_EQ(std::memcmp(readRecord.GetData(), record.GetData(), record.GetDataLen()), 0);
}

// A value may be stored in 1, 2, 4 or 8 bytes. The one- and two-byte forms read as unsigned (FF
// gives 255, not -1). The eight-byte form keeps its low 32 bits, so 00000001 00000002 gives 2, and
// FFFFFFFF 80000000 gives the int minimum.
TEST(ReaderTest, IntSizes) {
    const struct {
        const char* bytes;
        int value;
    } cases[] = {
        {"69 01 FF", 255},
        {"69 02 FF FF", 65535},
        {"69 04 FF FF FF FE", -2},
        {"69 08 00 00 00 01 00 00 00 02", 2},
        {"69 08 FF FF FF FF 80 00 00 00", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        BodyReader r(Hex(c.bytes));
        int value = 0;
        EXPECT_TRUE(r.stream.ReadInt(value)) << c.bytes;
        EXPECT_EQ(value, c.value) << c.bytes;
    }
    const struct {
        // Both halves of a pair use the announced size. With 8 bytes each, the high words 9 and
        // FFFFFFFF are dropped, leaving 1 and -1.
        const char* bytes;
        int first, second;
    } pairs[] = {
        {"49 01 01 FF", 1, 255},
        {"49 02 00 01 FF FF", 1, 65535},
        {"49 08 00 00 00 09 00 00 00 01 FF FF FF FF FF FF FF FF", 1, -1},
    };
    for (const auto& c : pairs) {
        BodyReader r(Hex(c.bytes));
        int first = 0, second = 0;
        EXPECT_TRUE(r.stream.ReadIntInt(first, second)) << c.bytes;
        EXPECT_EQ(first, c.first) << c.bytes;
        EXPECT_EQ(second, c.second) << c.bytes;
    }
}

// Any nonzero byte reads as true.
TEST(ReaderTest, BoolIsTrueWhenNotZero) {
    BodyReader r(Hex("62 05 62 00"));
    bool value = false;
    EXPECT_TRUE(r.stream.ReadBool(value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(r.stream.ReadBool(value));
    EXPECT_FALSE(value);
}

// An all-ones exponent gives infinity or NaN, depending on the fraction bits. Magnitudes outside a
// double's range go to 0 or to infinity, and bits beyond a double's mantissa round to nearest,
// ties to even. The sign must also match, so -0.0 keeps its sign.
TEST(ReaderTest, ExtendedNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* bytes;
        double value;  // NaN: must read as NaN
    } cases[] = {
        {"7F FF 00 00 00 00 00 00 00 00", inf},
        {"7F FF 80 00 00 00 00 00 00 00", inf},
        {"FF FF 80 00 00 00 00 00 00 00", -inf},
        {"FF FF 00 00 00 00 00 00 00 00", -inf},
        {"7F FF C0 00 00 00 00 00 00 00", std::nan("")},
        {"7F FF 00 00 00 00 00 00 00 01", std::nan("")},
        {"FF FF 40 00 00 00 00 00 00 00", std::nan("")},
        {"3F FF 40 00 00 00 00 00 00 00", 0.5},  // integer bit clear
        {"80 00 00 00 00 00 00 00 00 00", -0.0},
        {"00 01 80 00 00 00 00 00 00 00", 0.0},  // far below the smallest double
        {"7F FE 80 00 00 00 00 00 00 00", inf},  // far above the largest
        {"40 00 FF FF FF FF FF FF FF FF", 4.0},  // rounds up
        {"3F FF 80 00 00 00 00 00 04 00", 1.0},  // tie, to even
        {"3F FF 80 00 00 00 00 00 0C 00", 1.0 + std::ldexp(1.0, -51)},  // tie, to even
    };
    for (const auto& c : cases) {
        BodyReader r(Concat(Hex("64"), Hex(c.bytes)));
        // Starts at 12.0, which no case expects, so a read that leaves value unchanged is caught.
        double value = 12.0;
        EXPECT_TRUE(r.stream.ReadDouble(value)) << c.bytes;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << c.bytes;
        } else {
            EXPECT_EQ(value, c.value) << c.bytes;
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.bytes;
        }
    }
}

// Values at the edges of the double range: the smallest normal number, a normal number with all 53
// mantissa bits set, the largest double and the negative smallest subnormal. Each must come back
// bit-exact through the writer and the reader.
TEST(ReaderTest, DoublesComeBackExactly) {
    const double values[] = {1.0 / 3,
                             -1e300,
                             1e-300,
                             std::ldexp(1.0, -1022),
                             std::ldexp(0x1FFFFFFFFFFFFFULL, -1074),
                             123456789.123456789,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::denorm_min()};
    for (double v : values) {
        BodyReader r(Written([&](wxSerialize& s) { s << v; }));
        double read = 0;
        EXPECT_TRUE(r.stream.ReadDouble(read));
        EXPECT_EQ(read, v);
    }
}

// The read succeeds even when a field is out of range; only the resulting date is invalid. The
// month counts from 0, as the "month 12" row shows. A date read as valid must be written back to
// the very same bytes.
TEST(ReaderTest, DateFieldsOutOfRangeGiveAnInvalidDate) {
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"05 02 07 E8 0E 07 09 00 FA", true},  {"1D 01 07 E8 00 00 00 00 00", true},  // 29 Feb 2024
        {"1D 01 07 E7 00 00 00 00 00", false},                                        // 29 Feb 2023
        {"00 00 07 E8 00 00 00 00 00", false},                                        // day 0
        {"01 0C 07 E8 00 00 00 00 00", false},                                        // month 12
        {"01 FF 07 E8 00 00 00 00 00", false}, {"1F 03 07 E8 00 00 00 00 00", false},  // 31 April
        {"01 00 07 E8 18 00 00 00 00", false},                                         // hour 24
        {"01 00 07 E8 00 3C 00 00 00", false},                                         // minute 60
        {"01 00 07 E8 00 00 3C 00 00", false},                                         // second 60
        {"01 00 07 E8 00 00 00 03 E8", false},  // millisecond 1000
        {"00 00 00 00 00 00 00 00 00", false}, {"01 00 00 00 00 00 00 00 00", true},  // year 0
        {"1F 0B FF FF 17 3B 3B 03 E7", true},                                         // year 65535
        {"01 00 07 B2 00 00 00 00 00", true},                                         // the epoch
    };
    for (const auto& c : cases) {
        BodyReader r(Concat(Hex("74"), Hex(c.bytes)));
        // Starts from a valid date, so a case expecting an invalid one proves the value was
        // overwritten.
        wxDateTime value = wxDateTime::Now();
        EXPECT_TRUE(r.stream.ReadDateTime(value)) << c.bytes;
        EXPECT_EQ(value.IsValid(), c.valid) << c.bytes;
        if (c.valid) {
            // Written again, the date gives the same bytes.
            EXPECT_EQ(ToHex(Written([&](wxSerialize& s) { s << value; })),
                      ToHex(Concat(Hex("74"), Hex(c.bytes))))
                << c.bytes;
        }
    }
}

// The length counts UTF-16 units. A lone or reversed surrogate becomes U+FFFD; a high surrogate
// followed by a unit that is not a low one is replaced while the following unit is kept. An
// embedded zero unit stays in the text.
TEST(ReaderTest, SurrogatesArePairedOrReplaced) {
    const struct {
        const char* units;
        std::wstring text;
    } cases[] = {
        {"D8 3D DE 00", L"\U0001F600"},
        {"D8 3D", L"\uFFFD"},
        {"DE 00", L"\uFFFD"},
        {"DE 00 D8 3D", L"\uFFFD\uFFFD"},
        {"D8 3D 00 61", L"\uFFFDa"},
        {"D8 3D D8 3D DE 00", L"\uFFFD\U0001F600"},
        {"00 00 00 61", std::wstring(L"\0a", 2)},
    };
    for (const auto& c : cases) {
        const Bytes units = Hex(c.units);
        Bytes body = Hex("73 00 00 00 00");
        // Only the lowest byte of the length field is set, which holds the unit count of these
        // short cases.
        body[4] = static_cast<wxUint8>(units.size() / 2);
        BodyReader r(Concat(body, units));
        wxString value;
        EXPECT_TRUE(r.stream.ReadString(value)) << c.units;
        EXPECT_EQ(value.ToStdWstring(), c.text) << c.units;
    }
}

// Load calls read raw values without tags, in big-endian order (bytes 02 03 give 0x0203). After
// the record nothing is left, so LoadUint32 returns 0 and latches -1.
TEST(ReaderTest, UntaggedLoaders) {
    BodyReader r(
        Hex("01 41 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"
            " 04 FF FF FF FE 01 01 02 00 00 00 01 00 61"
            " 00 00 00 01 00 00 00 01 00 62 07 3F FF 80 00 00 00 00 00 00 00"
            " 05 02 07 E8 0E 07 09 00 FA 00 00 00 02 0A 0B"));
    wxSerialize& s = r.stream;
    EXPECT_EQ(s.LoadUint8(), 1);
    EXPECT_EQ(s.LoadChar(), 'A');
    EXPECT_EQ(s.LoadUint16(), 0x0203);
    EXPECT_EQ(s.LoadUint32(), 0x04050607u);
    EXPECT_EQ(s.LoadUint64(), 0x08090A0B0C0D0E0FULL);
    EXPECT_EQ(s.LoadInt(), -2);
    EXPECT_EQ(s.LoadIntInt(), wxSerialize::IntPair(1, 2));
    EXPECT_EQ(s.LoadString(), "a");
    const wxArrayString texts = s.LoadArrayString();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "b");
    EXPECT_TRUE(s.LoadBool());
    EXPECT_EQ(s.LoadDouble(), 1.0);
    EXPECT_EQ(s.LoadDateTime(), wxDateTime(5, wxDateTime::Mar, 2024, 14, 7, 9, 250));
    wxMemoryBuffer record;
    EXPECT_TRUE(s.LoadRecord(record));
    EXPECT_EQ(record.GetDataLen(), 2u);
    EXPECT_TRUE(s.IsOk());
    EXPECT_EQ(s.LoadUint32(), 0u);
    EXPECT_EQ(s.errorCode, -1);
}

// The record's old contents are replaced, not appended to, so an empty record leaves it empty.
TEST(ReaderTest, EmptyRecordReadsAsEmpty) {
    BodyReader r(Hex("72 00 00 00 00"));
    wxMemoryBuffer record;
    record.AppendData("abc", 3);
    EXPECT_TRUE(r.stream.ReadRecord(record));
    EXPECT_EQ(record.GetDataLen(), 0u);
}

}  // namespace
