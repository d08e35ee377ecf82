#pragma once

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/datetime.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <utility>
#include <vector>

// A tagged, big-endian binary stream of typed values and nested objects
// behind a header text and a version number. An object is either a writer or
// a reader for its whole life. The first error is latched: every later
// operation does nothing, and IsOk stays false.
class wxSerialize {
  public:
    using IntPair = std::pair<wxInt32, wxInt32>;
    using UintPair = std::pair<wxUint32, wxUint32>;

    // Writer: writes the header at once.
    wxSerialize(wxOutputStream& stream, wxUint32 version, const wxString& header);
    // Reader: reads and checks the header at once. Version 0 accepts any
    // version, an empty header any header; a version above the expected one
    // is refused.
    explicit wxSerialize(wxInputStream& stream, wxUint32 version = 0,
                         const wxString& header = wxEmptyString);
    virtual ~wxSerialize();

    wxSerialize(const wxSerialize&) = delete;
    wxSerialize& operator=(const wxSerialize&) = delete;

    virtual wxSerialize& operator<<(wxUint8 value);
    virtual wxSerialize& operator<<(wxUint16 value);
    virtual wxSerialize& operator<<(wxUint32 value);
    virtual wxSerialize& operator<<(wxInt64 value);
    virtual wxSerialize& operator<<(int value);
    virtual wxSerialize& operator<<(const wxString& value);
    virtual wxSerialize& operator<<(const wxArrayString& value);
    virtual wxSerialize& operator<<(const wxChar* value);
    virtual wxSerialize& operator<<(bool value);
    virtual wxSerialize& operator<<(double value);
    virtual wxSerialize& operator<<(const wxDateTime& value);
    virtual wxSerialize& operator<<(const IntPair& value);
    virtual wxSerialize& operator<<(const UintPair& value);
    // A narrow literal would silently become a bool.
    wxSerialize& operator<<(const char* value) = delete;

    virtual wxSerialize& operator>>(wxUint8& value);
    virtual wxSerialize& operator>>(wxUint16& value);
    virtual wxSerialize& operator>>(wxUint32& value);
    virtual wxSerialize& operator>>(wxInt64& value);
    virtual wxSerialize& operator>>(int& value);
    virtual wxSerialize& operator>>(wxString& value);
    virtual wxSerialize& operator>>(wxArrayString& value);
    virtual wxSerialize& operator>>(bool& value);
    virtual wxSerialize& operator>>(double& value);
    virtual wxSerialize& operator>>(wxDateTime& value);
    virtual wxSerialize& operator>>(IntPair& value);
    virtual wxSerialize& operator>>(UintPair& value);

    // Tagged writers; each returns IsOk after the write.
    bool WriteUint8(wxUint8 value);
    bool WriteUint16(wxUint16 value);
    bool WriteUint32(wxUint32 value);
    bool WriteUint64(wxUint64 value);
    bool WriteInt(int value);
    bool WriteIntInt(int first, int second);
    bool WriteString(const wxString& value);
    bool WriteArrayString(const wxArrayString& value);
    bool WriteBool(bool value);
    bool WriteDouble(double value);
    bool WriteDateTime(const wxDateTime& value);
    bool WriteRecord(const wxMemoryBuffer& value);

    // Tagged readers; each returns true when the value was read and stored.
    // On failure the variable keeps its old value.
    bool ReadUint8(wxUint8& value);
    bool ReadUint16(wxUint16& value);
    bool ReadUint32(wxUint32& value);
    bool ReadUint64(wxUint64& value);
    bool ReadInt(int& value);
    bool ReadIntInt(int& first, int& second);
    bool ReadString(wxString& value);
    bool ReadArrayString(wxArrayString& value);
    bool ReadBool(bool& value);
    bool ReadDouble(double& value);
    bool ReadDateTime(wxDateTime& value);
    bool ReadRecord(wxMemoryBuffer& value);

    // Untagged payload writers.
    void SaveUint8(wxUint8 value);
    void SaveChar(char value);
    void SaveUint16(wxUint16 value);
    void SaveUint32(wxUint32 value);
    void SaveUint64(wxUint64 value);
    void SaveString(const wxString& value);

    // Untagged payload readers; on failure they return 0, false, an empty
    // text or an invalid date-time.
    wxUint8 LoadUint8();
    char LoadChar();
    wxUint16 LoadUint16();
    wxUint32 LoadUint32();
    wxUint64 LoadUint64();
    int LoadInt();
    IntPair LoadIntInt();
    wxString LoadString();
    wxArrayString LoadArrayString();
    bool LoadBool();
    double LoadDouble();
    wxDateTime LoadDateTime();
    // Stores into the buffer only when the whole record arrived.
    bool LoadRecord(wxMemoryBuffer& value);

    // Writer: opens or closes a nested object. Reader: moves past the start
    // of the next object, or skips what is left of the current one.
    bool EnterObject();
    bool LeaveObject();
    // Skips the payload of a record whose tag was just read.
    bool SkipRecord(wxUint8 tag);

    bool IsOk() const;
    bool Eof() const;
    void ResetState();
    static wxString GetLibVersion();

    int errorCode;  // 0 none, -1 end of input while reading, -2 any other failure
    wxString header;
    wxUint32 version;
    bool ok;
    bool writeMode;
    wxOutputStream* output;
    wxInputStream* input;
    int level;
    bool markerPending;
    wxUint8 pendingMarker;

  protected:
    // Longest text, list or raw record that a length field can state: a
    // longer one is refused before anything of it is written. Lowered by
    // tests, which cannot build gigabytes of data.
    wxUint64 maxLength = 0xFFFFFFFF;

  private:
    void LatchError(int code);
    bool CanStore();
    bool CanLoad();
    // Latches -2 when a length does not fit its field.
    bool FitsLength(wxUint64 length);
    wxUint32 LoadHeaderNumber();
    void Put(const void* data, size_t size);
    bool Get(void* data, size_t size);
    bool ReadTag(wxUint8 expected);
    UintPair LoadSizedPair(int count);
    std::vector<wxUint16> LoadUnits(wxUint32 count);
    void SkipBytes(wxUint64 count);
    void SkipText();
    bool EnterReadObject();
    bool LeaveReadObject();

    std::unique_ptr<wxInputStream> ownInput;
    std::unique_ptr<wxOutputStream> ownOutput;
};
