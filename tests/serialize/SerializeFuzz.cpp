// Fuzz entry: arbitrary bytes through every read operation and nested
// objects. Crashes, sanitizer reports, toolkit assertions and broken stream
// invariants all abort.
#include "SerializeFuzz.h"

#include <wx/mstream.h>

#include <cmath>
#include <cstring>

#include "wxSerialize.h"

namespace {

// A one-item list as sentinel, so a failed ReadArrayString that cleared or changed the list is
// caught.
wxArrayString Sentinels() {
    wxArrayString texts;
    texts.Add("sentinel");
    return texts;
}

// Lengths are compared first and memcmp is skipped for empty buffers, whose data pointer need not
// point anywhere.
bool SameBuffer(const wxMemoryBuffer& a, const wxMemoryBuffer& b) {
    return a.GetDataLen() == b.GetDataLen() &&
           (a.GetDataLen() == 0 || std::memcmp(a.GetData(), b.GetData(), a.GetDataLen()) == 0);
}

// Two invalid dates count as the same, and == only ever runs on two valid ones.
bool SameDate(const wxDateTime& a, const wxDateTime& b) {
    return a.IsValid() ? b.IsValid() && a == b : !b.IsValid();
}

// NaN never equals itself, so NaN on both sides counts as the same value.
bool SameDouble(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : a == b;
}

// A value read from the fuzz input, written by a fresh writer and read again
// by a fresh reader, must come back as it was.
template <typename T, typename Same>
void CheckRoundTrip(const T& value, Same same) {
    wxMemoryOutputStream out;
    {
        // The writer lives in an inner scope, so it is gone before the input stream is built over
        // `out`. Both sides use version 1 and the same text, so the header the reader expects is
        // the one written.
        wxSerialize writer(out, 1, "x");
        writer << value;
        FuzzCheck(writer.IsOk());
    }
    wxMemoryInputStream in(out);
    wxSerialize reader(in, 1, "x");
    // Value-initialized so that the comparison below has a defined value even when the read fails.
    T back{};
    reader >> back;
    FuzzCheck(reader.IsOk() && same(value, back));
}

template <typename T>
void CheckRoundTrip(const T& value) {
    CheckRoundTrip(value, [](const T& a, const T& b) { return a == b; });
}

// A tagged read: on failure the variable keeps its sentinel value.
template <typename T, typename Read, typename Same>
bool TaggedRead(const T& sentinel, Read read, Same same) {
    T value = sentinel;
    const bool stored = read(value);
    // Only failure is checked. A successful read may store anything, including the sentinel
    // itself.
    if (!stored) {
        FuzzCheck(same(value, sentinel));
    }
    return stored;
}

bool RunOp(wxSerialize& s, uint8_t op) {
    const auto eq = [](const auto& a, const auto& b) { return a == b; };
    // The op byte wraps modulo kFuzzOpCount (27): a script byte of 30 gives 3, kReadUint64.
    switch (static_cast<FuzzOp>(op % kFuzzOpCount)) {
        case kReadUint8:
            return TaggedRead<wxUint8>(
                7, [&](wxUint8& v) { return s.ReadUint8(v); }, eq);
        case kReadUint16:
            return TaggedRead<wxUint16>(
                7, [&](wxUint16& v) { return s.ReadUint16(v); }, eq);
        case kReadUint32:
            return TaggedRead<wxUint32>(
                7, [&](wxUint32& v) { return s.ReadUint32(v); }, eq);
        case kReadUint64:
            return TaggedRead<wxUint64>(
                7, [&](wxUint64& v) { return s.ReadUint64(v); }, eq);
        case kReadInt:
            return TaggedRead<int>(
                7, [&](int& v) { return s.ReadInt(v) && (CheckRoundTrip(v), true); }, eq);
        case kReadIntInt: {
            int first = 7, second = 8;
            const bool stored = s.ReadIntInt(first, second);
            FuzzCheck(stored || (first == 7 && second == 8));
            return stored;
        }
        case kReadString:
            return TaggedRead<wxString>(
                "sentinel",
                [&](wxString& v) { return s.ReadString(v) && (CheckRoundTrip(v), true); }, eq);
        case kReadArrayString:
            return TaggedRead<wxArrayString>(
                Sentinels(),
                [&](wxArrayString& v) { return s.ReadArrayString(v) && (CheckRoundTrip(v), true); },
                eq);
        case kReadBool:
            return TaggedRead<bool>(
                true, [&](bool& v) { return s.ReadBool(v); }, eq);
        case kReadDouble:
            return TaggedRead<double>(
                7.5,
                [&](double& v) { return s.ReadDouble(v) && (CheckRoundTrip(v, SameDouble), true); },
                SameDouble);
        case kReadDateTime:
            return TaggedRead<wxDateTime>(
                wxDateTime(1, wxDateTime::Jan, 2001),
                [&](wxDateTime& v) {
                    return s.ReadDateTime(v) && (CheckRoundTrip(v, SameDate), true);
                },
                SameDate);
        case kReadRecord: {
            wxMemoryBuffer sentinel;
            sentinel.AppendByte('s');
            return TaggedRead<wxMemoryBuffer>(
                sentinel, [&](wxMemoryBuffer& v) { return s.ReadRecord(v); }, SameBuffer);
        }
        case kEnterObject:
            return s.EnterObject();
        case kLeaveObject:
            return s.LeaveObject();
        case kSkipRecord:
            // The tag of the record to skip is itself taken untagged from the stream, so the input
            // chooses which kind of record SkipRecord skips.
            return s.SkipRecord(s.LoadUint8());
        case kReadIntPair:
            return TaggedRead<wxSerialize::IntPair>(
                {7, 8},
                [&](wxSerialize::IntPair& v) {
                    // Success means the stream is still ok and the pair changed. A read that
                    // yields exactly (7, 8) counts as not stored, which the sentinel check still
                    // accepts.
                    return (s >> v).IsOk() && v != wxSerialize::IntPair(7, 8);
                },
                eq);
        case kReadUintPair:
            return TaggedRead<wxSerialize::UintPair>(
                {7, 8},
                [&](wxSerialize::UintPair& v) {
                    return (s >> v).IsOk() && v != wxSerialize::UintPair(7, 8);
                },
                eq);
        case kReadInt64:
            return TaggedRead<wxInt64>(
                7, [&](wxInt64& v) { return (s >> v).IsOk() && v != 7; }, eq);
        case kLoadInt:
            // For the Load calls, success means a non-zero, non-empty or valid result. So after an
            // error each Load must give back zero, empty or invalid.
            return s.LoadInt() != 0;
        case kLoadIntInt:
            return s.LoadIntInt() != wxSerialize::IntPair(0, 0);
        case kLoadString:
            return !s.LoadString().empty();
        case kLoadArrayString:
            return !s.LoadArrayString().empty();
        case kLoadDouble:
            return s.LoadDouble() != 0;
        case kLoadDateTime:
            return s.LoadDateTime().IsValid();
        case kLoadRecord: {
            wxMemoryBuffer buffer;
            return s.LoadRecord(buffer);
        }
        case kLoadUint64:
            return s.LoadUint64() != 0;
        case kWriteOnReader:
            // Writing on a reader must set an error. The case returns false so it never counts as
            // a success.
            s << 1;
            FuzzCheck(s.errorCode != 0);
            return false;
        // Never reached, since op % kFuzzOpCount is always below it; it is listed so the switch
        // names every enumerator.
        case kFuzzOpCount:
            break;
    }
    return false;
}

void CheckState(const wxSerialize& s, int& firstError) {
    // ok must mirror errorCode, and the code is only 0, -1 or -2. Once non-zero it never changes.
    // level may drop to -1 but no further, and a pending marker is one of two characters.
    FuzzCheck(s.ok == (s.errorCode == 0));
    FuzzCheck(s.errorCode == 0 || s.errorCode == -1 || s.errorCode == -2);
    FuzzCheck(firstError == 0 || s.errorCode == firstError);
    firstError = s.errorCode;
    FuzzCheck(s.level >= -1);
    FuzzCheck(!s.markerPending || s.pendingMarker == '<' || s.pendingMarker == '>');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    // Bit 0 of the first byte picks a reader expecting version 1000 and that text; otherwise
    // version 0 and an empty text.
    const bool projectHeader = data[0] & kFuzzExpectProjectHeader;
    // The script length is capped at what remains. With size 10 and data[1] = 20 there are 8
    // script bytes and an empty body.
    const size_t scriptSize = std::min<size_t>(data[1], size - 2);
    const uint8_t* script = data + 2;
    const uint8_t* body = script + scriptSize;
    wxMemoryInputStream in(body, size - 2 - scriptSize);
    wxSerialize s(in, projectHeader ? 1000 : 0, projectHeader ? "KIV Data File" : "");
    int firstError = 0;
    CheckState(s, firstError);
    for (size_t i = 0; i < scriptSize; ++i) {
        const bool failedBefore = s.errorCode != 0;
        const bool succeeded = RunOp(s, script[i]);
        // After the first error every operation does nothing.
        FuzzCheck(!(failedBefore && succeeded));
        CheckState(s, firstError);
    }
    // Skips the remaining records until the stream stops being ok, or after 65536 rounds, so input
    // that never fails still ends. Each round checks the state again.
    for (int n = 0; n < (1 << 16) && s.IsOk(); ++n) {
        s.SkipRecord(s.LoadUint8());
        CheckState(s, firstError);
    }
    return 0;
}
