/*
 * Writes and reads a tagged binary stream. Each value goes out as a one-byte tag and a big-endian
 * payload: strings as a 32-bit count of UTF-16 units, doubles as 80-bit extended floats, and
 * objects bracketed by '<' and '>' markers. A writer puts a header text and a version number
 * first, and a reader checks both before anything else. The first failure is latched in errorCode
 * (-1 when input runs out, -2 otherwise), after which every call does nothing and read targets
 * keep their old values. A tag that turns out to be an object marker is kept pending, so a field
 * missing inside an object ends the reads quietly instead of failing them.
 */
#include "wxSerialize.h"

#include <wx/sstream.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Lengths read from the stream are untrusted: memory grows by at most this
// much ahead of the bytes that actually arrived.
constexpr size_t kChunkBytes = 64 * 1024;
// 4096 units is 8 KiB per read of a text, the size of the stack buffer in LoadUnits.
constexpr size_t kChunkUnits = 4096;

constexpr wxUint8 kBeginObject = '<';
constexpr wxUint8 kEndObject = '>';

// Bias of the 15-bit exponent of the 80-bit extended format: a stored exponent of 16383 means 2 to
// the power 0.
constexpr int kExtendedBias = 16383;
constexpr wxUint16 kExtendedMaxExponent = 0x7FFF;
constexpr wxUint64 kIntegerBit = 0x8000000000000000ULL;
// A quiet NaN: a fraction below the integer bit tells it from an infinity.
constexpr wxUint64 kNanSignificand = 0xC000000000000000ULL;

// Example: value 0x0102 with 2 bytes gives out[0] 0x01 and out[1] 0x02, and bits above the byte
// count are dropped.
void PutBigEndian(wxUint8* out, wxUint64 value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = static_cast<wxUint8>(value & 0xFF);
        value >>= 8;
    }
}

// Inverse of PutBigEndian; with 8 bytes it fills all 64 bits.
wxUint64 GetBigEndian(const wxUint8* in, int bytes) {
    wxUint64 value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | in[i];
    }
    return value;
}

bool IsHighSurrogate(wxUint32 unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wxUint32 unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Length and units of a text after `lead` bytes left for the caller.
std::vector<wxUint8> EncodeText(const std::vector<wxUint16>& units, size_t lead) {
    // A four-byte unit count, then two bytes per unit; the lead bytes at the front stay zero for
    // the caller's tag.
    std::vector<wxUint8> bytes(lead + 4 + 2 * units.size());
    PutBigEndian(&bytes[lead], units.size(), 4);
    for (size_t i = 0; i < units.size(); ++i) {
        PutBigEndian(&bytes[lead + 4 + 2 * i], units[i], 2);
    }
    return bytes;
}

// Code units of the text in UTF-16, as ToUtf16 gives them.
size_t Utf16Length(const wxString& text) {
    size_t units = 0;
    for (wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        // Code points from 0x10000 to 0x10FFFF need a surrogate pair, so writers can check a
        // length against maxLength without converting the text.
        units += code >= 0x10000 && code <= 0x10FFFF ? 2 : 1;
    }
    return units;
}

std::vector<wxUint16> ToUtf16(const wxString& text) {
    std::vector<wxUint16> units;
    units.reserve(text.length());
    for (wxUniChar c : text) {
        wxUint32 code = c.GetValue();
        if (code < 0x10000) {
            units.push_back(static_cast<wxUint16>(code));
        } else if (code <= 0x10FFFF) {
            // Example: U+1F600 minus 0x10000 is 0xF600, giving a high unit of 0xD800 + 0x3D =
            // 0xD83D and a low unit of 0xDC00 + 0x200 = 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<wxUint16>(0xD800 + (code >> 10)));
            units.push_back(static_cast<wxUint16>(0xDC00 + (code & 0x3FF)));
        } else {
            // Values past the Unicode range become the replacement character.
            units.push_back(0xFFFD);
        }
    }
    return units;
}

wxString FromUtf16(const std::vector<wxUint16>& units) {
    wxString text;
    for (size_t i = 0; i < units.size(); ++i) {
        wxUint32 code = units[i];
        // Only a high unit directly followed by a low unit forms a pair; any lone surrogate
        // becomes U+FFFD, so malformed input still decodes.
        if (IsHighSurrogate(code) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
            code = 0xFFFD;
        }
        text += wxUniChar(code);
    }
    return text;
}

void EncodeExtended(double value, wxUint8 out[10]) {
    // The sign goes in the top bit of the 16-bit sign/exponent word and is kept for NaN and
    // infinity too.
    wxUint16 signExponent = std::signbit(value) ? 0x8000 : 0;
    wxUint64 significand = 0;
    if (std::isnan(value)) {
        signExponent |= kExtendedMaxExponent;
        significand = kNanSignificand;
    } else if (std::isinf(value)) {
        signExponent |= kExtendedMaxExponent;
    } else if (value == 0) {
        signExponent = 0;  // negative zero too is ten zero bytes
    } else {
        int exponent = 0;
        // Example: 1.0 gives fraction 0.5 and exponent 1, so the stored exponent is 16383 and the
        // significand is 0.5 times 2^64 = 2^63, the explicit integer bit.
        const double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
        signExponent |= static_cast<wxUint16>(exponent - 1 + kExtendedBias);
        // Since the fraction is below 1, the scaled value stays below 2^64 and fits the 64-bit
        // significand.
        significand = static_cast<wxUint64>(std::ldexp(fraction, 64));
    }
    PutBigEndian(out, signExponent, 2);
    PutBigEndian(out + 2, significand, 8);
}

double DecodeExtended(const wxUint8 in[10]) {
    const wxUint16 signExponent = static_cast<wxUint16>(GetBigEndian(in, 2));
    const wxUint64 significand = GetBigEndian(in + 2, 8);
    const int exponent = signExponent & kExtendedMaxExponent;
    double value = 0;
    if (exponent == kExtendedMaxExponent) {
        // Older files hold either significand for an infinity.
        const bool infinite = significand == 0 || significand == kIntegerBit;
        value = infinite ? std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::quiet_NaN();
    } else if (significand != 0) {
        // The 64-bit significand is split because a double keeps only 53 bits. The high half is
        // scaled by 2^(e-bias-31) and the low half by 2^(e-bias-63). Example: significand 2^63
        // with exponent 16383 gives high 2^31 times 2^-31 = 1.0.
        const double high = static_cast<double>(significand >> 32);
        const double low = static_cast<double>(significand & 0xFFFFFFFF);
        value = std::ldexp(high, exponent - kExtendedBias - 31) +
                std::ldexp(low, exponent - kExtendedBias - 63);
    }
    // The sign is applied last, so a zero significand with the sign bit set comes back as negative
    // zero.
    return (signExponent & 0x8000) ? -value : value;
}

// A date that cannot be broken down into the record's fields is written as
// zeros, which reads back as an invalid date.
void EncodeDate(const wxDateTime& value, wxUint8 out[9]) {
    std::memset(out, 0, 9);
    if (!value.IsValid()) {
        return;
    }
    // Broken down in local time; tm.mon is the zero-based month enum value that DecodeDate checks
    // against Dec.
    const wxDateTime::Tm tm = value.GetTm(wxDateTime::Local);
    if (tm.year < 0 || tm.year > 0xFFFF) {
        return;
    }
    out[0] = static_cast<wxUint8>(tm.mday);
    out[1] = static_cast<wxUint8>(tm.mon);
    PutBigEndian(out + 2, static_cast<wxUint64>(tm.year), 2);
    out[4] = static_cast<wxUint8>(tm.hour);
    out[5] = static_cast<wxUint8>(tm.min);
    out[6] = static_cast<wxUint8>(tm.sec);
    // The year and the milliseconds each take two bytes, which is why the year is limited to
    // 0..0xFFFF above.
    PutBigEndian(out + 7, tm.msec, 2);
}

wxDateTime DecodeDate(const wxUint8 in[9]) {
    const unsigned day = in[0];
    const unsigned month = in[1];
    const int year = static_cast<int>(GetBigEndian(in + 2, 2));
    const unsigned hour = in[4];
    const unsigned minute = in[5];
    const unsigned second = in[6];
    const unsigned millisecond = static_cast<unsigned>(GetBigEndian(in + 7, 2));
    // Fields are checked before construction, so out-of-range bytes give an invalid date instead
    // of a normalised one. The day is checked after that, since its limit depends on month and
    // year: day 29 of February passes only in a leap year.
    if (month > wxDateTime::Dec || hour > 23 || minute > 59 || second > 59 || millisecond > 999) {
        return wxInvalidDateTime;
    }
    const auto m = static_cast<wxDateTime::Month>(month);
    if (day < 1 || day > wxDateTime::GetNumberOfDays(m, year)) {
        return wxInvalidDateTime;
    }
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), m, year,
                      static_cast<wxDateTime::wxDateTime_t>(hour),
                      static_cast<wxDateTime::wxDateTime_t>(minute),
                      static_cast<wxDateTime::wxDateTime_t>(second),
                      static_cast<wxDateTime::wxDateTime_t>(millisecond));
}

// A read value reaches the caller's variable only when the stream is still in
// order; on failure the variable keeps its old value.
template <typename T>
bool Store(bool stored, T& target, const T& value) {
    if (stored) {
        target = value;
    }
    return stored;
}

bool IsValidIntSize(wxUint8 size) {
    // The only integer widths that LoadSizedPair accepts.
    return size == 1 || size == 2 || size == 4 || size == 8;
}

}  // namespace

wxSerialize::wxSerialize(wxOutputStream& stream, wxUint32 version_, const wxString& header_)
    : errorCode(-2),
      header(header_),
      version(version_),
      ok(false),
      writeMode(true),
      output(&stream),
      input(nullptr),
      level(0),
      markerPending(false),
      pendingMarker(0),
      ownInput(new wxStringInputStream(wxEmptyString)) {
    // input points at an owned empty stream, so the member is never null for a writer.
    input = ownInput.get();
    // A bad stream leaves ok false and errorCode -2, so every later call does nothing.
    if (!stream.IsOk()) {
        return;
    }
    ok = true;
    errorCode = 0;
    // The header and version are written untagged, as length-prefixed text and a plain 32-bit
    // number.
    SaveString(header);
    SaveUint32(version);
    if (!stream.IsOk()) {
        LatchError(-2);
    }
}

wxSerialize::wxSerialize(wxInputStream& stream, wxUint32 expectedVersion,
                         const wxString& expectedHeader)
    : errorCode(-2),
      version(0),
      ok(false),
      writeMode(false),
      output(nullptr),
      input(&stream),
      level(0),
      markerPending(false),
      pendingMarker(0),
      ownOutput(new wxStringOutputStream()) {
    output = ownOutput.get();
    if (!stream.IsOk()) {
        return;
    }
    ok = true;
    errorCode = 0;
    // The expected header is turned into UTF-16 first, so its length and units compare directly
    // with what is read. An empty expected header accepts any header.
    const std::vector<wxUint16> expected = ToUtf16(expectedHeader);
    const wxUint32 length = LoadHeaderNumber();
    // A header of another length is refused before its text is read.
    if (!IsOk() || (!expectedHeader.empty() && length != expected.size())) {
        LatchError(-2);
        return;
    }
    const std::vector<wxUint16> found = LoadUnits(length);
    if (!IsOk() || (!expectedHeader.empty() && found != expected)) {
        LatchError(-2);
        return;
    }
    header = expectedHeader;
    const wxUint32 foundVersion = LoadHeaderNumber();
    // A file of a newer version than expected is refused; older versions pass, and an expected
    // version of 0 accepts any.
    if (!IsOk() || (expectedVersion != 0 && foundVersion > expectedVersion)) {
        LatchError(-2);
        return;
    }
    version = foundVersion;
}

wxSerialize::~wxSerialize() = default;

// ---- write operators

wxSerialize& wxSerialize::operator<<(wxUint8 value) {
    WriteUint8(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(wxUint16 value) {
    WriteUint16(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(wxUint32 value) {
    WriteUint32(value);
    return *this;
}

// Signed 64-bit values travel as their two's-complement bits in a 'q' record.
wxSerialize& wxSerialize::operator<<(wxInt64 value) {
    WriteUint64(static_cast<wxUint64>(value));
    return *this;
}

wxSerialize& wxSerialize::operator<<(int value) {
    WriteInt(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxString& value) {
    WriteString(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxArrayString& value) {
    WriteArrayString(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxChar* value) {
    WriteString(value ? wxString(value) : wxString());
    return *this;
}

wxSerialize& wxSerialize::operator<<(bool value) {
    WriteBool(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(double value) {
    WriteDouble(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxDateTime& value) {
    WriteDateTime(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const IntPair& value) {
    WriteIntInt(value.first, value.second);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const UintPair& value) {
    // Unsigned pairs share the 'I' record; the cast keeps the bit pattern, and operator>> reads
    // the values back unsigned through LoadSizedPair.
    WriteIntInt(static_cast<int>(value.first), static_cast<int>(value.second));
    return *this;
}

// ---- read operators

wxSerialize& wxSerialize::operator>>(wxUint8& value) {
    ReadUint8(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxUint16& value) {
    ReadUint16(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxUint32& value) {
    ReadUint32(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxInt64& value) {
    wxUint64 raw = 0;
    if (ReadUint64(raw)) {
        value = static_cast<wxInt64>(raw);
    }
    return *this;
}

wxSerialize& wxSerialize::operator>>(int& value) {
    ReadInt(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxString& value) {
    ReadString(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxArrayString& value) {
    ReadArrayString(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(bool& value) {
    ReadBool(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(double& value) {
    ReadDouble(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxDateTime& value) {
    ReadDateTime(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(IntPair& value) {
    ReadIntInt(value.first, value.second);
    return *this;
}

wxSerialize& wxSerialize::operator>>(UintPair& value) {
    // Reads the same 'I' record as IntPair but keeps the values unsigned; value changes only if
    // the whole pair arrived.
    if (ReadTag('I')) {
        const UintPair read = LoadSizedPair(2);
        if (IsOk()) {
            value = read;
        }
    }
    return *this;
}

// ---- tagged writers

// A record of fixed size goes out in one write: tag and payload.

bool wxSerialize::WriteUint8(wxUint8 value) {
    const wxUint8 bytes[2] = {'c', value};
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteUint16(wxUint16 value) {
    wxUint8 bytes[3] = {'w'};
    PutBigEndian(bytes + 1, value, 2);
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteUint32(wxUint32 value) {
    wxUint8 bytes[5] = {'l'};
    PutBigEndian(bytes + 1, value, 4);
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteUint64(wxUint64 value) {
    wxUint8 bytes[9] = {'q'};
    PutBigEndian(bytes + 1, value, 8);
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteInt(int value) {
    // The second byte is the payload width, 4, which readers check in LoadSizedPair; the value is
    // stored as its 32-bit two's-complement bits.
    wxUint8 bytes[6] = {'i', 4};
    PutBigEndian(bytes + 2, static_cast<wxUint32>(value), 4);
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteIntInt(int first, int second) {
    wxUint8 bytes[10] = {'I', 4};
    PutBigEndian(bytes + 2, static_cast<wxUint32>(first), 4);
    PutBigEndian(bytes + 6, static_cast<wxUint32>(second), 4);
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteString(const wxString& value) {
    const std::vector<wxUint16> units = ToUtf16(value);
    // A text longer than maxLength units latches -2 and writes nothing.
    if (FitsLength(units.size())) {
        std::vector<wxUint8> bytes = EncodeText(units, 1);
        bytes[0] = 's';
        Put(bytes.data(), bytes.size());
    }
    return IsOk();
}

// The whole list is measured first, so a list that cannot be written leaves
// nothing of itself behind.
bool wxSerialize::WriteArrayString(const wxArrayString& value) {
    // Lengths come from Utf16Length, the same measure WriteString uses, without converting each
    // text.
    bool fits = FitsLength(value.GetCount());
    for (size_t i = 0; i < value.GetCount() && fits; ++i) {
        fits = FitsLength(Utf16Length(value[i]));
    }
    if (fits) {
        SaveChar('a');
        SaveUint32(static_cast<wxUint32>(value.GetCount()));
        for (const wxString& text : value) {
            SaveString(text);
        }
    }
    return IsOk();
}

bool wxSerialize::WriteBool(bool value) {
    // True is always stored as 1, while reading treats any nonzero byte as true.
    const wxUint8 bytes[2] = {'b', static_cast<wxUint8>(value ? 1 : 0)};
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteDouble(double value) {
    wxUint8 bytes[11] = {'d'};
    EncodeExtended(value, bytes + 1);
    // Eleven bytes: the tag, two bytes of sign and exponent, then eight of significand.
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteDateTime(const wxDateTime& value) {
    wxUint8 bytes[10] = {'t'};
    // Ten bytes: the tag, then day, month, two-byte year, hour, minute, second and two-byte
    // milliseconds.
    EncodeDate(value, bytes + 1);
    Put(bytes, sizeof bytes);
    return IsOk();
}

bool wxSerialize::WriteRecord(const wxMemoryBuffer& value) {
    if (FitsLength(value.GetDataLen())) {
        wxUint8 bytes[5] = {'r'};
        // The length prefix is a 32-bit byte count, which is why the buffer length must pass
        // FitsLength first.
        PutBigEndian(bytes + 1, value.GetDataLen(), 4);
        Put(bytes, sizeof bytes);
        Put(value.GetData(), value.GetDataLen());
    }
    return IsOk();
}

// ---- tagged readers

bool wxSerialize::ReadUint8(wxUint8& value) {
    // Each reader consumes the tag first. A false return with no error latched means an object
    // marker is now pending.
    if (!ReadTag('c')) {
        return false;
    }
    const wxUint8 read = LoadUint8();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadUint16(wxUint16& value) {
    if (!ReadTag('w')) {
        return false;
    }
    const wxUint16 read = LoadUint16();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadUint32(wxUint32& value) {
    if (!ReadTag('l')) {
        return false;
    }
    const wxUint32 read = LoadUint32();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadUint64(wxUint64& value) {
    if (!ReadTag('q')) {
        return false;
    }
    const wxUint64 read = LoadUint64();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadInt(int& value) {
    if (!ReadTag('i')) {
        return false;
    }
    const int read = LoadInt();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadIntInt(int& first, int& second) {
    if (!ReadTag('I')) {
        return false;
    }
    const IntPair read = LoadIntInt();
    if (!IsOk()) {
        return false;
    }
    first = read.first;
    second = read.second;
    return true;
}

bool wxSerialize::ReadString(wxString& value) {
    if (!ReadTag('s')) {
        return false;
    }
    const wxString read = LoadString();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadArrayString(wxArrayString& value) {
    if (!ReadTag('a')) {
        return false;
    }
    const wxArrayString read = LoadArrayString();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadBool(bool& value) {
    if (!ReadTag('b')) {
        return false;
    }
    const bool read = LoadBool();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadDouble(double& value) {
    if (!ReadTag('d')) {
        return false;
    }
    const double read = LoadDouble();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadDateTime(wxDateTime& value) {
    if (!ReadTag('t')) {
        return false;
    }
    const wxDateTime read = LoadDateTime();
    return Store(IsOk(), value, read);
}

bool wxSerialize::ReadRecord(wxMemoryBuffer& value) {
    // LoadRecord itself writes value only after the whole record has arrived.
    return ReadTag('r') && LoadRecord(value);
}

// ---- untagged writers

void wxSerialize::SaveUint8(wxUint8 value) {
    // Untagged writers put out the raw payload with no tag and are used inside tagged records and
    // the header. Their failures show only through IsOk.
    Put(&value, 1);
}

void wxSerialize::SaveChar(char value) {
    Put(&value, 1);
}

void wxSerialize::SaveUint16(wxUint16 value) {
    wxUint8 bytes[2];
    PutBigEndian(bytes, value, 2);
    Put(bytes, sizeof bytes);
}

void wxSerialize::SaveUint32(wxUint32 value) {
    wxUint8 bytes[4];
    PutBigEndian(bytes, value, 4);
    Put(bytes, sizeof bytes);
}

void wxSerialize::SaveUint64(wxUint64 value) {
    wxUint8 bytes[8];
    PutBigEndian(bytes, value, 8);
    Put(bytes, sizeof bytes);
}

void wxSerialize::SaveString(const wxString& value) {
    const std::vector<wxUint16> units = ToUtf16(value);
    if (FitsLength(units.size())) {
        const std::vector<wxUint8> bytes = EncodeText(units, 0);
        Put(bytes.data(), bytes.size());
    }
}

// ---- untagged readers

wxUint8 wxSerialize::LoadUint8() {
    // Loaders return zeros when Get fails and leave the latched error for the caller to check.
    wxUint8 byte = 0;
    Get(&byte, 1);
    return byte;
}

char wxSerialize::LoadChar() {
    return static_cast<char>(LoadUint8());
}

wxUint16 wxSerialize::LoadUint16() {
    wxUint8 bytes[2];
    Get(bytes, sizeof bytes);
    return static_cast<wxUint16>(GetBigEndian(bytes, 2));
}

wxUint32 wxSerialize::LoadUint32() {
    wxUint8 bytes[4];
    Get(bytes, sizeof bytes);
    return static_cast<wxUint32>(GetBigEndian(bytes, 4));
}

wxUint64 wxSerialize::LoadUint64() {
    wxUint8 bytes[8];
    Get(bytes, sizeof bytes);
    return GetBigEndian(bytes, 8);
}

int wxSerialize::LoadInt() {
    // The 'i' record is a width byte then one value, so it shares the pair loader with a count of
    // 1.
    return static_cast<int>(LoadSizedPair(1).first);
}

wxSerialize::IntPair wxSerialize::LoadIntInt() {
    const UintPair read = LoadSizedPair(2);
    // Casting to wxInt32 turns the stored bits back into signed values, e.g. 0xFFFFFFFF into -1.
    return IntPair(static_cast<wxInt32>(read.first), static_cast<wxInt32>(read.second));
}

wxString wxSerialize::LoadString() {
    const wxUint32 length = LoadUint32();
    const std::vector<wxUint16> units = LoadUnits(length);
    // On failure this returns empty text rather than a partly decoded one.
    return IsOk() ? FromUtf16(units) : wxString();
}

wxArrayString wxSerialize::LoadArrayString() {
    const wxUint32 count = LoadUint32();
    wxArrayString texts;
    // The loop stops at the first failure, so a huge count over short input ends after one failed
    // read instead of running through the count.
    for (wxUint32 i = 0; i < count && IsOk(); ++i) {
        texts.Add(LoadString());
    }
    return IsOk() ? texts : wxArrayString();
}

bool wxSerialize::LoadBool() {
    return LoadUint8() != 0;
}

double wxSerialize::LoadDouble() {
    wxUint8 bytes[10];
    // Ten payload bytes follow the 'd' tag; a failed read yields 0.0.
    return Get(bytes, sizeof bytes) ? DecodeExtended(bytes) : 0.0;
}

wxDateTime wxSerialize::LoadDateTime() {
    wxUint8 bytes[9];
    return Get(bytes, sizeof bytes) ? DecodeDate(bytes) : wxInvalidDateTime;
}

bool wxSerialize::LoadRecord(wxMemoryBuffer& value) {
    const wxUint32 length = LoadUint32();
    if (!IsOk()) {
        return false;
    }
    // The buffer grows by doubling what has arrived, capped at the length, with pieces of at most
    // kChunkBytes. Example: length 200000 grows the buffer to 65536, then 131072, then 200000,
    // while pieces of 65536, 65536, 65536 and 3392 arrive.
    wxMemoryBuffer data(0);
    size_t done = 0;
    while (done < length) {
        const size_t piece = std::min<size_t>(length - done, kChunkBytes);
        if (data.GetBufSize() < done + piece) {
            // Grows with what arrived, up to the announced length.
            data.SetBufSize(std::min<size_t>(length, std::max(done + piece, 2 * done)));
        }
        if (!Get(static_cast<char*>(data.GetData()) + done, piece)) {
            return false;
        }
        done += piece;
        // The data length follows done, so the buffer reports only bytes actually read.
        data.SetDataLen(done);
    }
    if (!IsOk()) {
        return false;
    }
    value = data;
    return true;
}

// ---- nesting

bool wxSerialize::EnterObject() {
    // A reader's EnterObject and LeaveObject go to the read versions; the rest of these two
    // methods is writer-only.
    if (!writeMode) {
        return EnterReadObject();
    }
    if (IsOk() && CanStore()) {
        // level counts open objects, so LeaveObject can refuse a close that has no open object.
        ++level;
        SaveUint8(kBeginObject);
    }
    return IsOk();
}

bool wxSerialize::LeaveObject() {
    if (!writeMode) {
        return LeaveReadObject();
    }
    if (IsOk() && CanStore()) {
        // A close with no open object latches -2 and writes no marker.
        if (--level >= 0) {
            SaveUint8(kEndObject);
        } else {
            LatchError(-2);
        }
    }
    return IsOk();
}

bool wxSerialize::EnterReadObject() {
    if (!IsOk()) {
        return false;
    }
    // A marker left by a failed ReadTag is used here instead of reading a new byte.
    if (markerPending) {
        // A pending end means the current object is over: no object follows
        // inside it.
        if (pendingMarker != kBeginObject) {
            LatchError(-2);
            return false;
        }
        markerPending = false;
        // The pending '<' is the start of the object being entered, so the level rises without
        // reading anything.
        ++level;
        return IsOk();
    }
    if (!CanLoad()) {
        return false;
    }
    // With no marker pending, fields up to the next '<' are skipped record by record. Meeting '>'
    // first means the enclosing object ended without the expected child, which latches -2.
    ++level;
    while (IsOk()) {
        const wxUint8 tag = LoadUint8();
        if (!IsOk() || tag == kBeginObject) {
            break;
        }
        if (tag == kEndObject) {
            LatchError(-2);
        } else {
            SkipRecord(tag);
        }
    }
    return IsOk();
}

bool wxSerialize::LeaveReadObject() {
    // Going on from a pending marker needs no CanLoad, since no byte is taken until the skip loop.
    if (!IsOk() || (!markerPending && !CanLoad())) {
        return false;
    }
    if (--level < 0) {
        LatchError(-2);
        return false;
    }
    // depth counts the '>' markers still to consume, normally 1 for this object. When a nested
    // object's '<' was already taken as pending, that object's close is owed too, so depth is 2. A
    // pending '>' is this object's own close and ends it at once.
    int depth = 1;
    if (markerPending) {
        markerPending = false;
        if (pendingMarker == kEndObject) {
            return IsOk();
        }
        depth = 2;
    }
    while (depth > 0 && IsOk()) {
        const wxUint8 tag = LoadUint8();
        if (!IsOk()) {
            break;
        }
        // Unread fields and whole nested objects are skipped, so a reader that knows fewer fields
        // than the writer wrote still ends up just after the object.
        if (tag == kBeginObject) {
            ++depth;
        } else if (tag == kEndObject) {
            --depth;
        } else {
            SkipRecord(tag);
        }
    }
    return IsOk();
}

// The sizes here mirror the writers: fixed payload bytes per tag, 'i' and 'I' read through their
// width byte, and texts by their unit count. An unknown tag latches -2, since its length cannot be
// known.
bool wxSerialize::SkipRecord(wxUint8 tag) {
    switch (tag) {
        case 'c':
        case 'b':
            SkipBytes(1);
            break;
        case 'w':
            SkipBytes(2);
            break;
        case 'l':
            SkipBytes(4);
            break;
        case 'q':
            SkipBytes(8);
            break;
        case 'd':
            SkipBytes(10);
            break;
        case 't':
            SkipBytes(9);
            break;
        case 'i':
            LoadSizedPair(1);
            break;
        case 'I':
            LoadSizedPair(2);
            break;
        case 's':
            SkipText();
            break;
        case 'a': {
            // A string list is its count and then each text, skipped one by one while no error is
            // latched.
            const wxUint32 count = LoadUint32();
            for (wxUint32 i = 0; i < count && IsOk(); ++i) {
                SkipText();
            }
            break;
        }
        case 'r':
            // Record bytes are read and discarded in pieces, so a huge announced length costs
            // reads but no memory.
            SkipBytes(LoadUint32());
            break;
        case kBeginObject:
        case kEndObject:
            break;
        default:
            LatchError(-2);
            break;
    }
    return IsOk();
}

// ---- state

bool wxSerialize::IsOk() const {
    // The stream's own state joins the latched flags, so a stream error shows even before any call
    // has latched it.
    const bool streamOk = writeMode ? output->IsOk() : input->IsOk();
    return ok && errorCode == 0 && streamOk;
}

bool wxSerialize::Eof() const {
    // A writer never reports end of file.
    return !writeMode && input->Eof();
}

// Puts the object in the failed state, with ok false and errorCode -2, so nothing more is read or
// written.
void wxSerialize::ResetState() {
    ok = false;
    errorCode = -2;
    level = 0;
    markerPending = false;
    pendingMarker = 0;
}

wxString wxSerialize::GetLibVersion() {
    return wxString::Format("wxSerialize v%d.%d", 1, 1);
}

// ---- private

void wxSerialize::LatchError(int code) {
    // Only the first error is kept; later ones leave errorCode as it is.
    if (errorCode == 0) {
        ok = false;
        errorCode = code;
    }
}

// Writing through a reader is an error in itself; for a writer this only reports whether any error
// is latched yet.
bool wxSerialize::CanStore() {
    if (!writeMode) {
        LatchError(-2);
        return false;
    }
    return ok && errorCode == 0;
}

bool wxSerialize::FitsLength(wxUint64 length) {
    // maxLength bounds every length the writers put out; above it -2 is latched and the caller
    // writes nothing.
    if (length <= maxLength) {
        return true;
    }
    LatchError(-2);
    return false;
}

// A header cut short inside one of its numbers is a missing header, not the
// end of input that a later read meets.
wxUint32 wxSerialize::LoadHeaderNumber() {
    const wxUint32 value = LoadUint32();
    // errorCode is changed directly because LatchError keeps only the first code.
    if (errorCode == -1) {
        errorCode = -2;
    }
    return value;
}

bool wxSerialize::CanLoad() {
    if (writeMode) {
        LatchError(-2);
        return false;
    }
    if (!ok) {
        return false;
    }
    // Reading once the input is already at its end latches -1, the end-of-data code.
    if (input->Eof()) {
        LatchError(-1);
        return false;
    }
    return errorCode == 0;
}

void wxSerialize::Put(const void* data, size_t size) {
    // Zero-byte writes skip CanStore, so an empty record adds nothing and latches nothing.
    if (size > 0 && CanStore()) {
        output->Write(data, size);
    }
}

bool wxSerialize::Get(void* data, size_t size) {
    if (!CanLoad()) {
        // The buffer is zeroed on every failure, so callers decode zeros rather than leftover
        // bytes.
        std::memset(data, 0, size);
        return false;
    }
    input->Read(data, size);
    if (input->LastRead() == size) {
        return true;
    }
    // Whatever did arrive of a cut-off value is not used.
    std::memset(data, 0, size);
    // A short read caused by a stream error is -2; otherwise the input simply ran out, which is
    // -1.
    LatchError(input->GetLastError() == wxSTREAM_READ_ERROR ? -2 : -1);
    return false;
}

bool wxSerialize::ReadTag(wxUint8 expected) {
    wxUint8 tag = 0;
    // While a marker is pending no byte is read, so each further tagged read in the object fails
    // quietly until EnterObject or LeaveObject uses the marker.
    if (markerPending || !Get(&tag, 1) || !IsOk()) {
        return false;
    }
    if (tag == kBeginObject || tag == kEndObject) {
        markerPending = true;
        pendingMarker = tag;
        return false;
    }
    // A tag other than the expected one means the fields are out of step with the reader, so -2 is
    // latched.
    if (tag != expected) {
        LatchError(-2);
        return false;
    }
    return true;
}

wxSerialize::UintPair wxSerialize::LoadSizedPair(int count) {
    const wxUint8 size = LoadUint8();
    if (!IsOk()) {
        return UintPair(0, 0);
    }
    // Widths other than 4 are still read, so a 2-byte value is zero-extended into the 32-bit
    // result.
    if (!IsValidIntSize(size)) {
        LatchError(-2);
        return UintPair(0, 0);
    }
    wxUint32 values[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        wxUint8 bytes[8];
        // Of an 8-byte value the low 32 bits are kept.
        values[i] = Get(bytes, size) ? static_cast<wxUint32>(GetBigEndian(bytes, size)) : 0;
    }
    return IsOk() ? UintPair(values[0], values[1]) : UintPair(0, 0);
}

std::vector<wxUint16> wxSerialize::LoadUnits(wxUint32 count) {
    std::vector<wxUint16> units;
    // The buffer is a fixed 8 KiB on the stack. units grows only as data is read, so a forged
    // count costs memory only in step with the bytes that arrive.
    wxUint8 bytes[2 * kChunkUnits];
    while (units.size() < count) {
        const size_t piece = std::min<size_t>(count - units.size(), kChunkUnits);
        if (!Get(bytes, 2 * piece)) {
            // A cut-off text returns no units at all.
            return {};
        }
        for (size_t i = 0; i < piece; ++i) {
            units.push_back(static_cast<wxUint16>(GetBigEndian(&bytes[2 * i], 2)));
        }
    }
    return units;
}

void wxSerialize::SkipBytes(wxUint64 count) {
    // Skips through a 4096-byte buffer, so skipping any length needs no allocation.
    wxUint8 bytes[kChunkBytes / 16];
    while (count > 0 && IsOk()) {
        const size_t piece = static_cast<size_t>(std::min<wxUint64>(count, sizeof bytes));
        if (!Get(bytes, piece)) {
            return;
        }
        count -= piece;
    }
}

void wxSerialize::SkipText() {
    const wxUint32 length = LoadUint32();
    if (IsOk()) {
        // Widened to 64 bits so that twice a 32-bit count cannot overflow.
        SkipBytes(2 * static_cast<wxUint64>(length));
    }
}
