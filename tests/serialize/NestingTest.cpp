/*
 * Tests how the reader walks objects written with EnterObject and LeaveObject. Entering skips
 * whole records until it finds a begin marker, and leaving skips to the matching end. A read that
 * meets a marker stops in front of it and leaves it pending in markerPending and pendingMarker for
 * the next Enter or Leave. The tests also cover every way reading fails: the first failure sets
 * errorCode (-1 where the input ran out, -2 for wrong data or wrong use), and from then on every
 * read, load, enter, leave and skip does nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StreamBytes.h"

namespace {

// int 1, { int 2, int 3, { text, { int 4 } }, int 5 }, int 6
Bytes NestedStream() {
    return Written([](wxSerialize& s) {
        s << 1;
        s.EnterObject();
        s << 2 << 3;
        s.EnterObject();
        s << wxString("inner");
        s.EnterObject();
        s << 4;
        s.LeaveObject();
        s.LeaveObject();
        s << 5;
        s.LeaveObject();
        s << 6;
    });
}

// Starts at -100, so a failed read shows up as a wrong value as well as through the failed
// expectation.
int NextInt(wxSerialize& s) {
    int value = -100;
    EXPECT_TRUE(s.ReadInt(value));
    return value;
}

// level counts open objects. Leaving at level 1 right after int 2 must skip int 3, the inner
// objects with their text and int 4, and int 5, and land on 6.
TEST(NestingTest, LeavingSkipsTheRestOfTheObject) {
    BodyReader r(NestedStream());
    wxSerialize& s = r.stream;
    EXPECT_EQ(NextInt(s), 1);
    EXPECT_TRUE(s.EnterObject());
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(NextInt(s), 2);
    EXPECT_TRUE(s.LeaveObject());
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(NextInt(s), 6);
    EXPECT_TRUE(s.IsOk());
}

// At the end of an object, ReadInt returns false and leaves value at 42 without setting an error.
// The '>' stays pending, so the following ReadString and >> also fail without change, and only
// LeaveObject consumes it.
TEST(NestingTest, ReadingPastTheObjectEndStopsAtIt) {
    BodyReader r(Written([](wxSerialize& s) {
        s.EnterObject();
        s << 7;
        s.LeaveObject();
        s << 8;
    }));
    wxSerialize& s = r.stream;
    EXPECT_TRUE(s.EnterObject());
    EXPECT_EQ(NextInt(s), 7);
    int value = 42;
    EXPECT_FALSE(s.ReadInt(value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(s.IsOk());
    EXPECT_TRUE(s.markerPending);
    EXPECT_EQ(s.pendingMarker, '>');
    wxString text = "keep";
    EXPECT_FALSE(s.ReadString(text));
    s >> value;
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(s.LeaveObject());
    EXPECT_FALSE(s.markerPending);
    EXPECT_EQ(NextInt(s), 8);
}

TEST(NestingTest, PendingBeginIsEnteredOrSkipped) {
    // Reading into a nested object: EnterObject consumes the pending '<'.
    {
        BodyReader r(NestedStream());
        wxSerialize& s = r.stream;
        NextInt(s);
        s.EnterObject();
        NextInt(s);
        NextInt(s);
        wxString text;
        // The text sits inside the next object, so ReadString meets its '<' first and fails
        // without an error.
        EXPECT_FALSE(s.ReadString(text));
        EXPECT_EQ(s.pendingMarker, '<');
        // Entering consumes the pending '<' instead of looking for another one, so the text is the
        // next value read.
        EXPECT_TRUE(s.EnterObject());
        EXPECT_EQ(s.level, 2);
        EXPECT_TRUE(s.ReadString(text));
        EXPECT_EQ(text, "inner");
        EXPECT_TRUE(s.EnterObject());
        EXPECT_EQ(NextInt(s), 4);
    }
    // LeaveObject with a pending '<' skips that object and the current one.
    {
        BodyReader r(NestedStream());
        wxSerialize& s = r.stream;
        NextInt(s);
        s.EnterObject();
        NextInt(s);
        NextInt(s);
        int value = 0;
        // ReadInt meets the inner object's '<'. LeaveObject then skips that whole object and the
        // rest of the outer one, so level drops straight to 0.
        EXPECT_FALSE(s.ReadInt(value));
        EXPECT_TRUE(s.LeaveObject());
        EXPECT_EQ(s.level, 0);
        EXPECT_EQ(NextInt(s), 6);
    }
}

// EnterObject passes over a complete record in front of the marker instead of failing on it.
TEST(NestingTest, EnteringSkipsRecordsBeforeTheObject) {
    BodyReader r(Hex("69 04 00 00 00 07 3C 69 04 00 00 00 08 3E"));
    EXPECT_TRUE(r.stream.EnterObject());
    EXPECT_EQ(NextInt(r.stream), 8);
}

// One record of every type stands before the object. EnterObject must know each payload's size to
// step over it and reach 99.
TEST(NestingTest, EnteringSkipsEveryRecordType) {
    wxArrayString texts;
    texts.Add("a");
    wxMemoryBuffer record;
    record.AppendData("xyz", 3);
    BodyReader r(Written([&](wxSerialize& s) {
        s << wxUint8(1) << wxUint16(2) << wxUint32(3) << wxInt64(4) << 5 << wxString("six") << texts
          << true << 9.0 << wxDateTime(1, wxDateTime::Jan, 2000) << wxSerialize::IntPair(1, 2);
        s.WriteRecord(record);
        s.EnterObject();
        s << 99;
    }));
    // Sized ints other than 4 bytes too.
    EXPECT_TRUE(r.stream.EnterObject());
    EXPECT_EQ(NextInt(r.stream), 99);

    BodyReader sized(
        Hex("69 01 05 69 02 00 05 69 08 00 00 00 00 00 00 00 05 "
            "49 01 01 02 49 08 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 "
            "3C 69 04 00 00 00 63"));
    EXPECT_TRUE(sized.stream.EnterObject());
    EXPECT_EQ(NextInt(sized.stream), 99);
}

// SkipRecord is given a tag already taken with LoadUint8 and must consume exactly that record's
// payload. The int 42 that follows proves the position. The two markers have no payload.
TEST(NestingTest, SkipRecordSkipsOnePayload) {
    const struct {
        const char* record;  // tag and payload
    } cases[] = {
        {"63 01"},
        {"77 00 01"},
        {"6C 00 00 00 01"},
        {"71 00 00 00 00 00 00 00 01"},
        {"69 02 00 01"},
        {"49 04 00 00 00 01 00 00 00 02"},
        {"73 00 00 00 01 00 61"},
        {"61 00 00 00 02 00 00 00 01 00 61 00 00 00 00"},
        {"62 01"},
        {"64 3F FF 80 00 00 00 00 00 00 00"},
        {"74 01 00 07 D0 00 00 00 00 00"},
        {"72 00 00 00 02 01 02"},
        {"3C"},
        {"3E"},
    };
    for (const auto& c : cases) {
        BodyReader r(Concat(Hex(c.record), Hex("69 04 00 00 00 2A")));
        const wxUint8 tag = r.stream.LoadUint8();
        EXPECT_TRUE(r.stream.SkipRecord(tag)) << c.record;
        EXPECT_EQ(NextInt(r.stream), 42) << c.record;
    }
}

// Each case leaves the reader with a latched error.
void ReadAnInt(wxSerialize& s) {
    int value = 0;
    s.ReadInt(value);
}

struct FailureCase {
    const char* name;
    const char* body;
    std::function<void(wxSerialize&)> run;
    // The errorCode expected after run, which must stay unchanged through every later call.
    int errorCode;
};

// Cases cut short give -1, while wrong tags, sizes, markers or calls give -2. The "cut in" cases
// also check that a failed read leaves its target as it was.
const FailureCase kFailures[] = {
    {"int where a text is", "73 00 00 00 00", [](wxSerialize& s) { ReadAnInt(s); }, -2},
    {"int size 3", "69 03 00 00 00", [](wxSerialize& s) { ReadAnInt(s); }, -2},
    {"pair size 0", "49 00", [](wxSerialize& s) { s.LoadUint8(), s.LoadIntInt(); }, -2},
    {"nothing left", "", [](wxSerialize& s) { ReadAnInt(s); }, -1},
    {"cut in a value", "69 04 00 00", [](wxSerialize& s) { ReadAnInt(s); }, -1},
    {"cut in a size", "69", [](wxSerialize& s) { ReadAnInt(s); }, -1},
    {"cut in a text", "73 00 00 00 03 00 61 00",
     [](wxSerialize& s) {
         wxString text = "old";
         EXPECT_FALSE(s.ReadString(text));
         EXPECT_EQ(text, "old");
     },
     -1},
    {"cut in an array", "61 00 00 00 02 00 00 00 01 00 61",
     [](wxSerialize& s) {
         wxArrayString texts;
         texts.Add("old");
         EXPECT_FALSE(s.ReadArrayString(texts));
         EXPECT_EQ(texts.size(), 1u);
     },
     -1},
    {"cut in a record", "72 00 00 00 05 01 02",
     [](wxSerialize& s) {
         wxMemoryBuffer record;
         record.AppendByte('o');
         EXPECT_FALSE(s.ReadRecord(record));
         EXPECT_EQ(record.GetDataLen(), 1u);
     },
     -1},
    {"cut in a double", "64 3F FF 80",
     [](wxSerialize& s) {
         double d = 3;
         EXPECT_FALSE(s.ReadDouble(d));
         EXPECT_EQ(d, 3);
     },
     -1},
    {"cut in a date", "74 01 00 07",
     [](wxSerialize& s) {
         wxDateTime d = wxDateTime(1, wxDateTime::Jan, 2001);
         EXPECT_FALSE(s.ReadDateTime(d));
         EXPECT_EQ(d, wxDateTime(1, wxDateTime::Jan, 2001));
     },
     -1},
    {"cut in a 64-bit value", "71 00 00 00 00 00",
     [](wxSerialize& s) {
         wxInt64 v = 3;
         s >> v;
         EXPECT_EQ(v, 3);
     },
     -1},
    {"end met while entering", "69 04 00 00 00 01 3E", [](wxSerialize& s) { s.EnterObject(); }, -2},
    {"pending end met while entering", "3C 3E 3C 3E",
     [](wxSerialize& s) {
         s.EnterObject();
         int v = 0;
         EXPECT_FALSE(s.ReadInt(v));
         EXPECT_TRUE(s.IsOk());
         EXPECT_FALSE(s.EnterObject());
     },
     -2},
    {"unknown tag while entering", "7A 3C", [](wxSerialize& s) { s.EnterObject(); }, -2},
    {"unknown tag while leaving", "3C 7A 3E",
     [](wxSerialize& s) {
         s.EnterObject();
         s.LeaveObject();
     },
     -2},
    {"bad int size while leaving", "3C 69 05 3E",
     [](wxSerialize& s) {
         s.EnterObject();
         s.LeaveObject();
     },
     -2},
    {"no object to enter", "69 04 00 00 00 01", [](wxSerialize& s) { s.EnterObject(); }, -1},
    {"unclosed object", "3C 69 04 00 00 00 01",
     [](wxSerialize& s) {
         s.EnterObject();
         s.LeaveObject();
     },
     -1},
    {"leaving below level 0", "69 04 00 00 00 01",
     [](wxSerialize& s) {
         // Leaving at level 0 still moves level to -1 before the call fails with -2.
         EXPECT_FALSE(s.LeaveObject());
         EXPECT_EQ(s.level, -1);
     },
     -2},
    {"stray end at top", "3E",
     [](wxSerialize& s) {
         int v = 0;
         EXPECT_FALSE(s.ReadInt(v));
         EXPECT_FALSE(s.LeaveObject());
     },
     -2},
    {"unknown tag skipped", "", [](wxSerialize& s) { EXPECT_FALSE(s.SkipRecord('z')); }, -2},
    {"write on a reader", "69 04 00 00 00 01",
     [](wxSerialize& s) {
         s << 5;
         EXPECT_FALSE(s.WriteString("x"));
     },
     -2},
};

// After the failure, each kind of call must fail or return an empty value: 0, an empty text, or an
// invalid date. Targets keep their values, and errorCode still holds the first code.
TEST(NestingTest, EveryFailureLatchesAndEverythingAfterItDoesNothing) {
    for (const FailureCase& c : kFailures) {
        BodyReader r(Hex(c.body));
        wxSerialize& s = r.stream;
        ASSERT_TRUE(s.IsOk()) << c.name;
        c.run(s);
        EXPECT_FALSE(s.IsOk()) << c.name;
        EXPECT_EQ(s.errorCode, c.errorCode) << c.name;

        int i = 17;
        wxString text = "t";
        double d = 2.5;
        bool flag = true;
        EXPECT_FALSE(s.ReadInt(i)) << c.name;
        EXPECT_FALSE(s.ReadString(text)) << c.name;
        s >> d >> flag;
        EXPECT_EQ(i, 17) << c.name;
        EXPECT_EQ(text, "t") << c.name;
        EXPECT_EQ(d, 2.5) << c.name;
        EXPECT_TRUE(flag) << c.name;
        EXPECT_EQ(s.LoadUint32(), 0u) << c.name;
        EXPECT_EQ(s.LoadString(), "") << c.name;
        EXPECT_FALSE(s.LoadDateTime().IsValid()) << c.name;
        EXPECT_FALSE(s.EnterObject()) << c.name;
        EXPECT_FALSE(s.LeaveObject()) << c.name;
        EXPECT_FALSE(s.SkipRecord('c')) << c.name;
        EXPECT_EQ(s.errorCode, c.errorCode) << c.name;
    }
}

// ReadInt meets a text tag inside the first object and latches -2. Leave and Enter then fail, so
// the 5 inside the second object is never read and value stays 0.
TEST(NestingTest, FailureInsideAnObjectStopsBeforeTheNextOne) {
    // A wrong tag inside the first object: nothing of the second is read.
    BodyReader r(Hex("3C 73 00 00 00 00 3E 3C 69 04 00 00 00 05 3E"));
    wxSerialize& s = r.stream;
    s.EnterObject();
    int value = 0;
    EXPECT_FALSE(s.ReadInt(value));
    EXPECT_FALSE(s.LeaveObject());
    EXPECT_FALSE(s.EnterObject());
    EXPECT_FALSE(s.ReadInt(value));
    EXPECT_EQ(value, 0);
}

// Reports its end as soon as the last byte was read, not only after a read
// past it.
class EagerEndInput : public wxMemoryInputStream {
  public:
    EagerEndInput(const Bytes& bytes) : wxMemoryInputStream(bytes.data(), bytes.size()) {}
    // TellI is not const in the stream interface, hence the const_cast.
    bool Eof() const override { return const_cast<EagerEndInput*>(this)->TellI() >= GetLength(); }
};

// The input reports its end right after the last byte. LeaveObject must still succeed from the '>'
// that ReadInt left pending, and the next ReadInt then ends with -1.
TEST(NestingTest, ObjectClosingAtTheEndOfTheInput) {
    const Bytes bytes = Concat(PlainHeader(), Written([](wxSerialize& s) {
                                   s.EnterObject();
                                   s << 1;
                                   s.LeaveObject();
                               }));
    EagerEndInput in(bytes);
    wxSerialize s(in);
    ASSERT_TRUE(s.IsOk());
    EXPECT_TRUE(s.EnterObject());
    EXPECT_EQ(NextInt(s), 1);
    int value = 0;
    EXPECT_FALSE(s.ReadInt(value));
    EXPECT_TRUE(s.Eof());
    // The pending closing marker needs no further read.
    EXPECT_TRUE(s.LeaveObject());
    EXPECT_TRUE(s.IsOk());
    EXPECT_FALSE(s.ReadInt(value));
    EXPECT_EQ(s.errorCode, -1);
}

}  // namespace
