// Fuzz entry of the settings reader: the bytes as plain, zlib or gzip text,
// then every typed read on every entry the document holds. Crashes,
// sanitizer reports, toolkit assertions and broken invariants all abort: a
// failed load leaves the document as it was, a value read and written again
// reads back the same, and a document that saves loads back with the same
// entries.
#include "SettingsFuzz.h"

#include <wx/mstream.h>
#include <wx/zstream.h>

#include <string>
#include <utility>
#include <vector>

#include "QuvConfig.h"
#include "SettingsFile.h"

namespace {

using Entry = std::pair<wxString, wxString>;  // section, key

std::string Compress(const uint8_t* data, size_t size, int format) {
    wxMemoryOutputStream out;
    {
        wxZlibOutputStream zip(out, wxZ_DEFAULT_COMPRESSION, format);
        zip.Write(data, size);
        zip.Close();
    }
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Every element below the root, as the section and key that address it.
void CollectEntries(const wxXmlNode* element, const wxString& section,
                    std::vector<Entry>& entries) {
    for (const wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
        if (c->GetType() == wxXML_ELEMENT_NODE) {
            entries.emplace_back(section, c->GetName());
            CollectEntries(c, section + c->GetName() + "/", entries);
        }
    }
}

// Written to a fresh store and read from it again, a value is unchanged.
template <typename T, typename Write, typename Read>
void CheckRoundTrip(const T& value, Write write, Read read) {
    QuvConfig fresh;
    write(fresh, value);
    T back = value;
    read(fresh, back);
    FuzzCheck(back == value);
}

void ReadEverything(QuvConfig& store, const wxString& s, const wxString& k) {
    int i = 7;
    store.ReadInt(s, k, i, true);
    CheckRoundTrip(
        i, [&](QuvConfig& f, int v) { f.WriteInt(s, k, v); },
        [&](QuvConfig& f, int& v) { f.ReadInt(s, k, v); });
    wxInt64 i64 = 7;
    store.ReadInt64(s, k, i64, true);
    CheckRoundTrip(
        i64, [&](QuvConfig& f, wxInt64 v) { f.WriteInt64(s, k, v); },
        [&](QuvConfig& f, wxInt64& v) { f.ReadInt64(s, k, v); });
    float f = 0.5f;
    store.ReadFloat(s, k, f, true);
    double d = 0.5;
    store.ReadDouble(s, k, d, true);
    bool b = true;
    store.ReadBool(s, k, b, true);
    wxString text = "default";
    store.ReadString(s, k, text, true);
    if (SettingsFile::CanHoldText(text)) {
        CheckRoundTrip(
            text, [&](QuvConfig& f, const wxString& v) { f.WriteString(s, k, v); },
            [&](QuvConfig& f, wxString& v) { f.ReadString(s, k, v); });
    }
    wxArrayString texts;
    store.ReadStringArray(s, k, texts, true);
    store.ReadPath(s, k, text, true);
    store.ReadFilename(s, k, text, true);
    wxColour colour(1, 2, 3);
    store.ReadColor(s, k, colour, true);
    CheckRoundTrip(
        colour, [&](QuvConfig& f, const wxColour& v) { f.WriteColor(s, k, v); },
        [&](QuvConfig& f, wxColour& v) { f.ReadColor(s, k, v); });
    // A valid font in, so the reader needs no display for a default.
    wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    store.ReadFont(s, k, font, true);
    FuzzCheck(font.IsOk());
    wxMemoryBuffer blob;
    store.ReadBlob(s, k, blob);
    WindowPos placement = {1, 2, 3, 4, 0, false, true};
    if (store.ReadWindowPos(s, k, placement)) {
        FuzzCheck(placement.width >= 1 && placement.height >= 1);
    }
    wxSize size(1, 2);
    store.ReadSize(s, k, size, true);
    CheckRoundTrip(
        size, [&](QuvConfig& f, const wxSize& v) { f.WriteSize(s, k, v); },
        [&](QuvConfig& f, wxSize& v) { f.ReadSize(s, k, v); });
    wxPoint point(1, 2);
    store.ReadPoint(s, k, point, true);
    wxRect rect(1, 2, 3, 4);
    store.ReadRect(s, k, rect, true);
    CheckRoundTrip(
        rect, [&](QuvConfig& f, const wxRect& v) { f.WriteRect(s, k, v); },
        [&](QuvConfig& f, wxRect& v) { f.ReadRect(s, k, v); });
    wxArrayInt numbers;
    store.ReadIntArray(s, k, numbers, true);
    CheckRoundTrip(
        numbers, [&](QuvConfig& f, const wxArrayInt& v) { f.WriteIntArray(s, k, v); },
        [&](QuvConfig& f, wxArrayInt& v) { f.ReadIntArray(s, k, v); });
    wxDateTime date(1, wxDateTime::Jan, 2001, 2, 3, 4);
    store.ReadDateTime(s, k, date, true);
    FuzzCheck(date.IsValid());
    const int type = store.GetEntryType(s, k);
    FuzzCheck(type >= -1 && type < QuvStore::typeCount);
    wxArrayString names;
    store.ListEntries(s + k, names);
    // Last: it turns an entry into a section of its items.
    store.ReadLongStringArray(s, k, texts, true);
}

// What the store would save loads back with the same entries, unless the
// save refuses it as well (beyond the limits), which keeps the old file.
void CheckSaveLoads(const QuvConfig& store) {
    wxMemoryOutputStream out;
    if (!store.document.Save(out, 2)) {
        return;
    }
    std::string text(out.GetSize(), '\0');
    out.CopyTo(&text[0], text.size());
    QuvStore reloaded;
    wxMemoryInputStream in(text.data(), text.size());
    if (!reloaded.Load(in)) {
        return;
    }
    std::vector<Entry> entries;
    CollectEntries(store.document.GetRoot(), wxString(), entries);
    for (const Entry& e : entries) {
        const wxXmlNode* before = store.FindNode(e.first + e.second);
        const wxXmlNode* after = reloaded.FindNode(e.first + e.second);
        FuzzCheck(before != nullptr && after != nullptr);
        for (const char* name : {"type", "val"}) {
            FuzzCheck(before->GetAttribute(name, "<none>") == after->GetAttribute(name, "<none>"));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const uint8_t wrap = data[0] & kSettingsFuzzWrapBits;
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    std::string file(reinterpret_cast<const char*>(body), bodySize);
    if (wrap == kSettingsFuzzZlib || wrap == kSettingsFuzzGzip) {
        file = Compress(body, bodySize, wrap == kSettingsFuzzZlib ? wxZLIB_ZLIB : wxZLIB_GZIP);
    }
    QuvConfig store;
    store.compressed = wrap != kSettingsFuzzPlain;
    wxMemoryInputStream in(file.data(), file.size());
    if (!store.Load(in)) {
        // The document is the constructed one still.
        const wxXmlNode* root = store.document.GetRoot();
        FuzzCheck(root != nullptr && root->GetName() == "QUV-configuration" &&
                  root->GetChildren() == nullptr && store.document.GetVersion() == "1.1");
        return 0;
    }
    std::vector<Entry> entries;
    CollectEntries(store.document.GetRoot(), wxString(), entries);
    for (const Entry& e : entries) {
        ReadEverything(store, e.first, e.second);
    }
    CheckSaveLoads(store);
    return 0;
}
