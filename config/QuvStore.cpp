/*
 * Keeps settings in an XML document in which each entry is an element reached by its section path
 * and key, carrying a "type" attribute and a "val" text. Typed Write methods format a value as
 * text and pass it to WriteTyped, which creates the element path with GetNode and sets both
 * attributes through SetEntry; Read methods find the text with FindValue or ReadRaw and parse it,
 * leaving the caller's value unchanged when parsing fails and writing it when create is set.
 * Loading and saving go through SettingsFile, and unreadableFile remembers a file that failed to
 * load so the next Save to it asks to keep the old file. Long string arrays are stored as a
 * subsection with a Count entry and one STR entry per item.
 */
#include "QuvStore.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NumberText.h"
#include "SettingsFile.h"
#include "StrHlp.h"

namespace {

// Window placements beyond what the X protocol can express are damaged.
const int kMinCoordinate = -32768;
const int kMaxCoordinate = 32767;
const int kMaxExtent = 32767;
// A position Windows reports for a minimised window.
const int kMinimisedPosition = -32000;
const int kFallbackPosition = 100;

// Value of one hexadecimal digit in either case, or -1 for any other character; ReadBlob uses -1
// to drop a pair.
int HexDigit(wxUniChar c) {
    if (c >= '0' && c <= '9') {
        return static_cast<int>(c.GetValue() - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<int>(c.GetValue() - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<int>(c.GetValue() - 'A' + 10);
    }
    return -1;
}

// Element name of one item of a long string array, index 12 giving "STR12"; IndexItems accepts
// only names this exact form produces.
wxString ItemKey(size_t index) {
    return wxString::Format("STR%zu", index);
}

}  // namespace

// The position in this list is the type code: WriteTyped stores the name for a code and
// GetEntryType maps a stored name back by searching here, so the order decides what stored names
// mean. A code outside 0 to typeCount - 1 yields an empty name.
const wxString& QuvStore::TypeName(int code) {
    static const wxString names[typeCount] = {
        "Int",   "Int64",    "Float",    "Double",   "Bool",           "String",    "StringArray",
        "Path",  "Filename", "Color",    "Font",     "Blob",           "WindowPos", "Size",
        "Point", "Rect",     "IntArray", "DateTime", "LongStringArray"};
    static const wxString none;
    return code >= 0 && code < typeCount ? names[code] : none;
}

QuvStore::QuvStore(const wxString& name)
    : compressed(false), fileName("config.xml"), extension("quvc"), treeRootLabel("Settings") {
    document.SetVersion("1.1");
    document.SetFileEncoding("UTF-8");
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, RootName(name)));
}

wxString QuvStore::RootName(const wxString& name) {
    // Spaces and dots become underscores, so "My App 2.0" becomes "My_App_2_0"; a result
    // SettingsFile does not accept as an element name falls back to the fixed root name, as does
    // an empty name.
    wxString root = name.empty() ? wxString("QUV-configuration") : name;
    root.Replace(" ", "_");
    root.Replace(".", "_");
    return SettingsFile::IsElementName(root) ? root : wxString("QUV-configuration");
}

void QuvStore::SetAppPath(const wxString& path) {
    // The path also decides the default file: an app path whose base name is "kiv" makes
    // GetDefaultPath return kiv.quvc in the user data folder. The App attribute is written only
    // when SettingsFile can hold the file name as text.
    fileName = path;
    wxXmlNode* root = document.GetRoot();
    const wxString app = wxFileName(path).GetFullName();
    if (root != nullptr && SettingsFile::CanHoldText(app)) {
        // A second attribute of the same name would make the file unreadable.
        root->DeleteAttribute("App");
        root->AddAttribute("App", app);
    }
}

wxString QuvStore::GetDefaultPath() const {
    // Silences the messages a missing or uncreatable folder would log; the folder is created as a
    // side effect of asking for the default path.
    wxLogNull quiet;
    const wxString folder = wxStandardPaths::Get().GetUserDataDir();
    if (!wxDirExists(folder)) {
        wxMkdir(folder);
    }
    return folder + wxFILE_SEP_PATH + wxFileName(fileName).GetName() + "." + extension;
}

bool QuvStore::Load(const wxString& path) {
    const wxString file = path.empty() ? GetDefaultPath() : path;
    wxLogNull quiet;
    // A missing file is not an unreadable one: it returns false without touching unreadableFile.
    if (!wxFileExists(file)) {
        return false;
    }
    wxFileInputStream in(file);
    const bool loaded = in.IsOk() && Load(in);
    // Paths are compared in absolute form so relative and absolute spellings of one file match; a
    // successful load of the remembered file clears the mark.
    if (!loaded) {
        unreadableFile = FullPath(file);
    } else if (FullPath(file) == unreadableFile) {
        unreadableFile.clear();
    }
    return loaded;
}

bool QuvStore::Load(wxInputStream& in) {
    wxMemoryBuffer text;
    wxXmlDocument parsed;
    // Parsing into a separate document first means a failed read leaves the current settings
    // untouched.
    if (!SettingsFile::ReadText(in, compressed, text) || !SettingsFile::Parse(text, parsed)) {
        return false;
    }
    // A file without a version keeps the document's current one.
    if (!parsed.GetVersion().empty()) {
        document.SetVersion(parsed.GetVersion());
    }
    document.SetRoot(parsed.DetachRoot());
    return true;
}

bool QuvStore::Save(const wxString& path) {
    const wxString file = FullPath(path.empty() ? GetDefaultPath() : path);
    // keepOld is true only when the target is the remembered unreadable file and it still exists;
    // one successful save clears the mark, so later saves pass false.
    const bool keepOld = file == unreadableFile && wxFileExists(file);
    if (!SettingsFile::Write(document, file, compressed, keepOld)) {
        return false;
    }
    if (file == unreadableFile) {
        unreadableFile.clear();
    }
    return true;
}

wxString QuvStore::FullPath(const wxString& path) {
    wxFileName name(path);
    name.MakeAbsolute();
    return name.GetFullPath();
}

wxString QuvStore::MakeSectionPath(const wxString& section) {
    // The result always ends with one slash so EntryPath can append the key directly: "Main
    // window" becomes "Main_window/" and "Main/" keeps its single slash.
    wxString path = section;
    if (!path.EndsWith("/")) {
        path += "/";
    }
    path.Replace(" ", "_");
    path.Replace(".", "_");
    return path;
}

wxString QuvStore::MakeKeyName(const wxString& key) {
    wxString name = key;
    name.Replace(" ", "_");
    name.Replace(".", "_");
    return name;
}

wxString QuvStore::EntryPath(const wxString& section, const wxString& key) {
    return MakeSectionPath(section) + MakeKeyName(key);
}

wxArrayString QuvStore::Split(const wxString& text, const wxString& separator) {
    // With a non-space separator wxTOKEN_DEFAULT keeps empty tokens inside the text but drops a
    // trailing one: "a||b|" gives a, an empty item and b, and an empty text gives no items.
    return wxStringTokenize(text, separator, wxTOKEN_DEFAULT);
}

wxString QuvStore::Join(const wxArrayString& items) {
    // Items are joined with "|", the separator ReadStringArray and ReadIntArray split on; an empty
    // list gives an empty text.
    wxString text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : "|") + items[i];
    }
    return text;
}

bool QuvStore::IsElementChild(const wxXmlNode* node) {
    return node->GetType() == wxXML_ELEMENT_NODE;
}

// Only element children count, so an element holding only text or comments is a leaf; GetEntryType
// and DeleteEntry use this to tell an entry from a section.
bool QuvStore::HasChildElements(const wxXmlNode* element) {
    for (const wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
        if (IsElementChild(c)) {
            return true;
        }
    }
    return false;
}

// Walks the path from the root, creating what is missing only when the whole remaining tail may be
// created. For "A/B/C" with only A present, CanCreateBelow checks B and C together, then both are
// added in order and C is returned.
wxXmlNode* QuvStore::GetNode(const wxString& path) {
    const wxArrayString tokens = Split(path, "/");
    wxXmlNode* element = document.GetRoot();
    // An empty path names no element, and without a root there is nothing to walk from.
    if (tokens.empty() || element == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        wxXmlNode* child = FindChild(tokens[i], element);
        if (child == nullptr) {
            // Create all or nothing, so a refused path leaves no litter.
            if (!CanCreateBelow(element, tokens, i)) {
                return nullptr;
            }
            for (; i < tokens.size(); ++i) {
                child = new wxXmlNode(wxXML_ELEMENT_NODE, tokens[i]);
                element->AddChild(child);
                element = child;
            }
            return element;
        }
        element = child;
    }
    return element;
}

bool QuvStore::CanCreateBelow(const wxXmlNode* element, const wxArrayString& tokens,
                              size_t from) const {
    // Counts the elements that would exist after creation: the element's own depth plus one per
    // missing token must not exceed SettingsFile::maxDepth, and each new name must be a valid
    // element name.
    if (Depth(element) + static_cast<int>(tokens.size() - from) > SettingsFile::maxDepth) {
        return false;
    }
    for (size_t i = from; i < tokens.size(); ++i) {
        if (!SettingsFile::IsElementName(tokens[i])) {
            return false;
        }
    }
    return true;
}

// Counts the element and its element ancestors; the walk stops at the first parent that is not an
// element, so the root has depth 1.
int QuvStore::Depth(const wxXmlNode* element) {
    int depth = 0;
    for (; element != nullptr && IsElementChild(element); element = element->GetParent()) {
        ++depth;
    }
    return depth;
}

// Read-only counterpart of GetNode: returns null as soon as a segment is missing and never creates
// anything.
wxXmlNode* QuvStore::FindNode(const wxString& path) const {
    const wxArrayString tokens = Split(path, "/");
    wxXmlNode* element = document.GetRoot();
    if (tokens.empty()) {
        return nullptr;
    }
    for (size_t i = 0; i < tokens.size() && element != nullptr; ++i) {
        element = FindChild(tokens[i], element);
    }
    return element;
}

wxXmlNode* QuvStore::ResolveNode(const wxString& path, bool create) {
    return create ? GetNode(path) : FindNode(path);
}

wxXmlNode* QuvStore::FindChild(const wxString& name, wxXmlNode* element) const {
    // A null element means the document root. Only the first element child with the name is
    // returned, so a later duplicate is never found.
    if (element == nullptr) {
        element = document.GetRoot();
    }
    if (element == nullptr) {
        return nullptr;
    }
    for (wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
        if (IsElementChild(c) && c->GetName() == name) {
            return c;
        }
    }
    return nullptr;
}

// -1 for a missing path, for a section (an element with element children) and for a type attribute
// matching no name in TypeName's list.
int QuvStore::GetEntryType(const wxString& section, const wxString& key) const {
    const wxXmlNode* element = FindNode(EntryPath(section, key));
    if (element == nullptr || HasChildElements(element)) {
        return -1;
    }
    const wxString type = element->GetAttribute("type", wxString());
    for (int code = 0; code < typeCount; ++code) {
        if (type == TypeName(code)) {
            return code;
        }
    }
    return -1;
}

void QuvStore::DeleteEntry(const wxString& section, const wxString& key) {
    wxXmlNode* entry = FindNode(EntryPath(section, key));
    if (entry != nullptr && !HasChildElements(entry)) {
        RemoveLeaf(entry);
    }
}

bool QuvStore::RemoveLeaf(wxXmlNode* leaf) {
    // A key holding "/" lives below its section, so the element that holds
    // it is its own parent, not necessarily the section's element.
    wxXmlNode* parent = leaf->GetParent();
    // Returns true only when the parent was left without element children and removed as well; the
    // root is never removed, and only one level is pruned, so a grandparent left empty stays.
    parent->RemoveChild(leaf);
    delete leaf;
    if (parent == document.GetRoot() || HasChildElements(parent)) {
        return false;
    }
    parent->GetParent()->RemoveChild(parent);
    delete parent;
    return true;
}

wxArrayString& QuvStore::ListEntries(const wxString& section, wxArrayString& list) const {
    const wxXmlNode* element =
        section.empty() ? document.GetRoot() : FindNode(MakeSectionPath(section));
    if (element != nullptr) {
        for (const wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
            if (IsElementChild(c)) {
                list.Add(c->GetName());
            }
        }
    }
    return list;
}

void QuvStore::DeleteSection(const wxString& section) {
    wxXmlNode* element = FindNode(MakeSectionPath(section));
    if (element != nullptr) {
        DeleteBelow(element);
    }
}

// Leaves go one by one; an element goes with its last leaf, so an element
// whose last child was a section element stays, empty.
void QuvStore::DeleteBelow(wxXmlNode* element) {
    wxXmlNode* child = element->GetChildren();
    while (child != nullptr) {
        // The next sibling is taken before the child may be deleted.
        wxXmlNode* next = child->GetNext();
        if (IsElementChild(child) && HasChildElements(child)) {
            DeleteBelow(child);
        } else if (IsElementChild(child) && RemoveLeaf(child)) {
            // RemoveLeaf has just deleted element itself, so the walk must stop rather than go on
            // among its former children.
            return;
        }
        child = next;
    }
}

void QuvStore::WriteTyped(const wxString& section, const wxString& key, const wxString& text,
                          int type) {
    // Text SettingsFile cannot hold and unknown type codes are refused before any element is
    // created, so a rejected write changes nothing; GetNode can still refuse the path.
    if (type < 0 || type >= typeCount || !SettingsFile::CanHoldText(text)) {
        return;
    }
    wxXmlNode* element = GetNode(EntryPath(section, key));
    if (element != nullptr) {
        SetEntry(element, text, type);
    }
}

void QuvStore::SetEntry(wxXmlNode* element, const wxString& text, int type) {
    // Removing before adding keeps each attribute single, since adding an attribute appends rather
    // than replaces.
    element->DeleteAttribute("type");
    element->DeleteAttribute("val");
    element->AddAttribute("type", TypeName(type));
    element->AddAttribute("val", text);
}

bool QuvStore::FindValue(const wxString& section, const wxString& key, wxString& text) const {
    // An element found without a "val" attribute, a section included, reads as empty text and
    // still returns true.
    const wxXmlNode* element = FindNode(EntryPath(section, key));
    if (element == nullptr) {
        return false;
    }
    text = element->GetAttribute("val", wxString());
    return true;
}

wxString& QuvStore::ReadRaw(const wxString& section, const wxString& key, wxString& text) {
    // When nothing is stored, the caller's text is written as a String entry; the callers here
    // pass an empty text, so reading a missing entry leaves an empty entry behind, which their
    // create branches may then overwrite with a typed value.
    wxString stored;
    if (FindValue(section, key, stored)) {
        text = stored;
    } else {
        WriteString(section, key, text);
    }
    return text;
}

template <typename T>
T& QuvStore::ReadNumber(const wxString& section, const wxString& key, T& value, bool create,
                        bool (*parse)(const wxString&, T&),
                        void (QuvStore::*write)(const wxString&, const wxString&, T)) {
    // Shared body of the numeric reads: parse is one of NumberText's converters, which leave value
    // unchanged on bad text, and write is the matching Write method, used only for a missing entry
    // with create set.
    wxString text;
    if (FindValue(section, key, text)) {
        parse(text, value);
    } else if (create) {
        (this->*write)(section, key, value);
    }
    return value;
}

void QuvStore::WriteInt(const wxString& section, const wxString& key, int value) {
    WriteTyped(section, key, wxString::Format("%d", value), typeInt);
}

int& QuvStore::ReadInt(const wxString& section, const wxString& key, int& value, bool create) {
    return ReadNumber(section, key, value, create, &NumberText::ToInt, &QuvStore::WriteInt);
}

void QuvStore::WriteInt64(const wxString& section, const wxString& key, wxInt64 value) {
    WriteTyped(section, key, wxString::Format("%lld", static_cast<long long>(value)), typeInt64);
}

wxInt64& QuvStore::ReadInt64(const wxString& section, const wxString& key, wxInt64& value,
                             bool create) {
    return ReadNumber(section, key, value, create, &NumberText::ToInt64, &QuvStore::WriteInt64);
}

void QuvStore::WriteFloat(const wxString& section, const wxString& key, float value) {
    // FromDouble keeps six digits after the point, so 1e-7 is stored as "0.000000" and reads back
    // as zero.
    WriteTyped(section, key, NumberText::FromDouble(value), typeFloat);
}

float& QuvStore::ReadFloat(const wxString& section, const wxString& key, float& value,
                           bool create) {
    return ReadNumber(section, key, value, create, &NumberText::ToFloat, &QuvStore::WriteFloat);
}

void QuvStore::WriteDouble(const wxString& section, const wxString& key, double value) {
    WriteTyped(section, key, NumberText::FromDouble(value), typeDouble);
}

double& QuvStore::ReadDouble(const wxString& section, const wxString& key, double& value,
                             bool create) {
    return ReadNumber(section, key, value, create, &NumberText::ToDouble, &QuvStore::WriteDouble);
}

void QuvStore::WriteBool(const wxString& section, const wxString& key, bool value) {
    WriteTyped(section, key, value ? "1" : "0", typeBool);
}

bool& QuvStore::ReadBool(const wxString& section, const wxString& key, bool& value, bool create) {
    // Only the integer 1 reads as true; "2" or "0" reads as false, and a text that is not an
    // integer leaves value as it was.
    wxString text;
    int number = 0;
    if (FindValue(section, key, text)) {
        if (NumberText::ToInt(text, number)) {
            value = number == 1;
        }
    } else if (create) {
        WriteBool(section, key, value);
    }
    return value;
}

void QuvStore::WriteString(const wxString& section, const wxString& key, const wxString& value) {
    WriteTyped(section, key, value, typeString);
}

wxString& QuvStore::ReadString(const wxString& section, const wxString& key, wxString& value,
                               bool create) {
    if (!FindValue(section, key, value) && create) {
        WriteString(section, key, value);
    }
    return value;
}

void QuvStore::WriteStringArray(const wxString& section, const wxString& key,
                                const wxArrayString& value) {
    WriteTyped(section, key, Join(value), typeStringArray);
}

wxArrayString& QuvStore::ReadStringArray(const wxString& section, const wxString& key,
                                         wxArrayString& value, bool create) {
    wxString text;
    if (FindValue(section, key, text)) {
        value = Split(text, "|");
    } else if (create) {
        WriteStringArray(section, key, value);
    }
    return value;
}

void QuvStore::WritePath(const wxString& section, const wxString& key, const wxString& value) {
    WriteTyped(section, key, value, typePath);
}

wxString& QuvStore::ReadPath(const wxString& section, const wxString& key, wxString& value,
                             bool create) {
    // Read exactly as a String; the stored type attribute is not checked, and the same holds for
    // ReadFilename.
    return ReadString(section, key, value, create);
}

void QuvStore::WriteFilename(const wxString& section, const wxString& key, const wxString& value) {
    WriteTyped(section, key, value, typeFilename);
}

wxString& QuvStore::ReadFilename(const wxString& section, const wxString& key, wxString& value,
                                 bool create) {
    return ReadString(section, key, value, create);
}

void QuvStore::WriteBlob(const wxString& section, const wxString& key,
                         const wxMemoryBuffer& value) {
    // Each byte becomes two lowercase hexadecimal digits, high nibble first: the bytes 0x0A and
    // 0xFF give "0aff".
    static const char digits[] = "0123456789abcdef";
    const unsigned char* data = static_cast<const unsigned char*>(value.GetData());
    std::string text;
    text.reserve(value.GetDataLen() * 2);
    for (size_t i = 0; i < value.GetDataLen(); ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0f];
    }
    WriteTyped(section, key, wxString::FromAscii(text.c_str(), text.size()), typeBlob);
}

wxMemoryBuffer& QuvStore::ReadBlob(const wxString& section, const wxString& key,
                                   wxMemoryBuffer& value) {
    // Decoded bytes are appended to whatever value already holds; a missing entry reads as empty
    // text through ReadRaw, which leaves an empty entry.
    wxString text;
    ReadRaw(section, key, text);
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        // A lone final digit becomes a byte of its own value: "0af" gives 0x0A then 0x0F.
        const int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : 0;
        // A pair that is not hexadecimal adds nothing.
        if (high >= 0 && low >= 0) {
            bytes += static_cast<char>(i + 1 < text.size() ? high * 16 + low : high);
        }
    }
    value.AppendData(bytes.data(), bytes.size());
    return value;
}

void QuvStore::WriteWindowPos(const wxString& section, const wxString& key,
                              const WindowPos& value) {
    WriteTyped(section, key,
               wxString::Format("%d,%d,%d,%d,%d,%d,%d", value.x, value.y, value.width, value.height,
                                value.maximised, value.active ? 1 : 0, value.shown ? 1 : 0),
               typeWindowPos);
}

bool QuvStore::ReadWindowPos(const wxString& section, const wxString& key, WindowPos& value) {
    wxString text;
    // Needs exactly seven integer fields; a missing entry splits into none and returns false with
    // value untouched, as does any field that fails a check below.
    const wxArrayString fields = Split(ReadRaw(section, key, text), ",");
    int v[7];
    if (fields.size() != 7) {
        return false;
    }
    for (size_t i = 0; i < 7; ++i) {
        if (!NumberText::ToInt(fields[i], v[i])) {
            return false;
        }
    }
    // Only x and y are range-checked here, after kMinimisedPosition is replaced by
    // kFallbackPosition, so such a position is restored instead of refused.
    for (size_t i = 0; i < 2; ++i) {
        if (v[i] == kMinimisedPosition) {
            v[i] = kFallbackPosition;
        }
        if (v[i] < kMinCoordinate || v[i] > kMaxCoordinate) {
            return false;
        }
    }
    // Width and height must lie between 1 and kMaxExtent; the maximised field is taken as stored,
    // and RestoreWindowPos acts only on the value 1.
    if (v[2] < 1 || v[2] > kMaxExtent || v[3] < 1 || v[3] > kMaxExtent) {
        return false;
    }
    value.x = v[0];
    value.y = v[1];
    value.width = v[2];
    value.height = v[3];
    value.maximised = v[4];
    value.active = v[5] != 0;
    value.shown = v[6] != 0;
    return true;
}

void QuvStore::WriteSize(const wxString& section, const wxString& key, const wxSize& value) {
    WriteTyped(section, key, wxString::Format("%d,%d", value.x, value.y), typeSize);
}

wxSize& QuvStore::ReadSize(const wxString& section, const wxString& key, wxSize& value,
                           bool create) {
    wxString text;
    // Fields beyond the second are ignored, and a field that is not an integer keeps that
    // component, so "640,abc" changes only x.
    const wxArrayString fields = Split(ReadRaw(section, key, text), ",");
    if (text.empty()) {
        if (create) {
            WriteSize(section, key, value);
        }
    } else if (fields.size() >= 2) {
        NumberText::ToInt(fields[0], value.x);
        NumberText::ToInt(fields[1], value.y);
    }
    return value;
}

void QuvStore::WritePoint(const wxString& section, const wxString& key, const wxPoint& value) {
    WriteTyped(section, key, wxString::Format("%d,%d", value.x, value.y), typePoint);
}

wxPoint& QuvStore::ReadPoint(const wxString& section, const wxString& key, wxPoint& value,
                             bool create) {
    wxString text;
    const wxArrayString fields = Split(ReadRaw(section, key, text), ",");
    if (text.empty()) {
        if (create) {
            WritePoint(section, key, value);
        }
    } else if (fields.size() >= 2) {
        NumberText::ToInt(fields[0], value.x);
        NumberText::ToInt(fields[1], value.y);
    }
    return value;
}

void QuvStore::WriteRect(const wxString& section, const wxString& key, const wxRect& value) {
    WriteTyped(section, key,
               wxString::Format("%d,%d,%d,%d", value.x, value.y, value.width, value.height),
               typeRect);
}

wxRect& QuvStore::ReadRect(const wxString& section, const wxString& key, wxRect& value,
                           bool create) {
    wxString text;
    // As in ReadSize but with four fields; fewer than four leave the rectangle unchanged.
    const wxArrayString fields = Split(ReadRaw(section, key, text), ",");
    if (text.empty()) {
        if (create) {
            WriteRect(section, key, value);
        }
    } else if (fields.size() >= 4) {
        NumberText::ToInt(fields[0], value.x);
        NumberText::ToInt(fields[1], value.y);
        NumberText::ToInt(fields[2], value.width);
        NumberText::ToInt(fields[3], value.height);
    }
    return value;
}

void QuvStore::WriteIntArray(const wxString& section, const wxString& key,
                             const wxArrayInt& value) {
    wxArrayString items;
    for (int item : value) {
        items.Add(wxString::Format("%d", item));
    }
    WriteTyped(section, key, Join(items), typeIntArray);
}

wxArrayInt& QuvStore::ReadIntArray(const wxString& section, const wxString& key, wxArrayInt& value,
                                   bool create) {
    wxString text;
    // A stored entry replaces the whole array, so an empty text yields an empty array; with no
    // entry the array is kept and, with create, written.
    if (FindValue(section, key, text)) {
        value.Clear();
        for (const wxString& field : Split(text, "|")) {
            int item = 0;
            // A field that is not an integer adds nothing.
            if (NumberText::ToInt(field, item)) {
                value.Add(item);
            }
        }
    } else if (create) {
        WriteIntArray(section, key, value);
    }
    return value;
}

void QuvStore::WriteDateTime(const wxString& section, const wxString& key,
                             const wxDateTime& value) {
    // Date and time are separated by "|", and ParseDate splits on it to find the two halves; an
    // invalid date is stored as empty text.
    WriteTyped(section, key, value.IsValid() ? value.Format("%Y-%m-%d|%H:%M:%S") : wxString(),
               typeDateTime);
}

wxDateTime& QuvStore::ReadDateTime(const wxString& section, const wxString& key, wxDateTime& value,
                                   bool create) {
    wxString text;
    // An empty text, whether stored so or left by ReadRaw for a missing entry, counts as no date.
    if (ReadRaw(section, key, text).empty()) {
        if (create) {
            WriteDateTime(section, key, value);
        }
    } else {
        // A damaged date leaves the value, and the entry, as they were.
        ParseDate(text, value);
    }
    return value;
}

void QuvStore::ParseDate(const wxString& text, wxDateTime& value) {
    StrHlp fields;
    const wxArrayString date = Split(fields.GetField(0, text, '|'), "-");
    const wxArrayString time = Split(fields.GetField(1, text, '|'), ":");
    if (date.size() < 3) {
        return;
    }
    // LeadingDigits reads only the digits at the start of each field, so "07x" counts as 7, while
    // a field of more than nine digits becomes -1 and fails the range test.
    const int year = NumberText::LeadingDigits(date[0]);
    const int month = NumberText::LeadingDigits(date[1]);
    const int day = NumberText::LeadingDigits(date[2]);
    const bool valid = value.IsValid();
    // Without a complete time the time of day stays.
    const bool hasTime = time.size() >= 3;
    const int hour = hasTime ? NumberText::LeadingDigits(time[0]) : valid ? value.GetHour() : 0;
    const int minute = hasTime ? NumberText::LeadingDigits(time[1]) : valid ? value.GetMinute() : 0;
    const int second = hasTime ? NumberText::LeadingDigits(time[2]) : valid ? value.GetSecond() : 0;
    // Year 1 to 9999, month 1 to 12 and the time of day are checked first; the day is then checked
    // against the month's length in that year, which takes leap years into account.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        return;
    }
    const wxDateTime::Month m = static_cast<wxDateTime::Month>(month - 1);
    if (day < 1 || day > wxDateTime::GetNumberOfDays(m, year)) {
        return;
    }
    // Milliseconds come from the previous value when it was valid, since the stored text holds
    // none.
    value.Set(static_cast<wxDateTime::wxDateTime_t>(day), m, year,
              static_cast<wxDateTime::wxDateTime_t>(hour),
              static_cast<wxDateTime::wxDateTime_t>(minute),
              static_cast<wxDateTime::wxDateTime_t>(second), valid ? value.GetMillisecond() : 0);
}

void QuvStore::WriteLongStringArray(const wxString& section, const wxString& key,
                                    const wxArrayString& value) {
    // The list becomes its own section at EntryPath(section, key), holding Count and one String
    // entry per item named by ItemKey.
    const wxString list = EntryPath(section, key);
    WriteInt(list, "Count", static_cast<int>(value.size()));
    for (size_t i = 0; i < value.size(); ++i) {
        WriteString(list, ItemKey(i), value[i]);
    }
}

wxArrayString& QuvStore::ReadLongStringArray(const wxString& section, const wxString& key,
                                             wxArrayString& value, bool create) {
    const wxString list = EntryPath(section, key);
    wxXmlNode* element = FindNode(list);
    if (element == nullptr) {
        if (create) {
            WriteLongStringArray(section, key, value);
        }
        return value;
    }
    value.Clear();
    int count = 0;
    // create is true here, so a list without Count gets Count 0 written and reads as empty.
    ReadInt(list, "Count", count, true);
    std::vector<wxXmlNode*> items = IndexItems(element, count);
    // New items go after the current last child, so the list's other children keep their places.
    wxXmlNode* last = element->GetChildren();
    while (last != nullptr && last->GetNext() != nullptr) {
        last = last->GetNext();
    }
    // With Count 2 and children Count, STR0 and one other element, two children qualify, so two
    // items are wanted; STR1 is absent, so it is created empty and value gets STR0's text and an
    // empty text.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == nullptr) {
            // Listed but missing: created empty, as a raw read does.
            items[i] = new wxXmlNode(wxXML_ELEMENT_NODE, ItemKey(i));
            SetEntry(items[i], wxString(), typeString);
            element->InsertChildAfter(items[i], last);
            last = items[i];
        }
        value.Add(items[i]->GetAttribute("val", wxString()));
    }
    return value;
}

// The list's items by index. The count is bounded by the children present,
// so a damaged or hostile count creates nothing; items are found in one pass
// because a long list would make one walk per item quadratic.
std::vector<wxXmlNode*> QuvStore::IndexItems(wxXmlNode* element, int count) {
    // Counts every element child except Count, whatever its name.
    size_t children = 0;
    for (const wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
        if (IsElementChild(c) && c->GetName() != "Count") {
            ++children;
        }
    }
    std::vector<wxXmlNode*> items(std::min(static_cast<size_t>(std::max(count, 0)), children),
                                  nullptr);
    for (wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext()) {
        unsigned long index = 0;
        // The name must equal ItemKey of its index exactly, so "STR01" is passed over even though
        // ToULong reads 1 from it; of two elements with the same name, the first is used.
        if (IsElementChild(c) && c->GetName().StartsWith("STR") &&
            c->GetName().Mid(3).ToULong(&index) && index < items.size() &&
            items[index] == nullptr && c->GetName() == ItemKey(index)) {
            items[index] = c;
        }
    }
    return items;
}
