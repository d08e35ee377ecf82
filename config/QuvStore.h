#pragma once

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <vector>

#include "WindowPos.h"

// The display-free part of the settings store: an XML document in which
// every setting is a leaf element addressed by section and key, its file,
// and the typed entries whose types need no display. QuvConfig adds the
// rest; use that class.
//
// A section or key maps to elements with " " and "." turned into "_" and
// "/" nesting further. Each leaf carries its type's name in "type" and its
// value's text in "val". Readers take the value in/out: a missing entry
// leaves it as the caller's default and, with `create`, stores it.
class QuvStore : public wxObject {
  public:
    // Entry type codes; they are stored in files by name and returned by
    // GetEntryType, so their order is fixed.
    enum EntryType {
        typeInt,
        typeInt64,
        typeFloat,
        typeDouble,
        typeBool,
        typeString,
        typeStringArray,
        typePath,
        typeFilename,
        typeColor,
        typeFont,
        typeBlob,
        typeWindowPos,
        typeSize,
        typePoint,
        typeRect,
        typeIntArray,
        typeDateTime,
        typeLongStringArray,
        typeCount
    };
    static const wxString& TypeName(int code);

    // The root element is named after the store ("QUV-configuration" when
    // the name is empty or cannot name an element).
    explicit QuvStore(const wxString& name = wxString());

    // The settings file takes the executable's base name; the root element
    // records the executable's file name in "App".
    void SetAppPath(const wxString& path);
    // The data folder (created when missing), the name part of fileName and
    // the extension.
    wxString GetDefaultPath() const;
    // Replaces the document with the file's (an empty path means the default
    // one). False, with the document unchanged, when the file is missing,
    // unreadable, not XML, or beyond the size and nesting bounds; such a file
    // that exists is kept by the first Save over it.
    bool Load(const wxString& path = wxString());
    // The same from a stream (the update information): plain XML unless
    // `compressed` is set.
    bool Load(wxInputStream& in);
    // Writes the whole document, replacing the file only once the new one is
    // complete. False when nothing was written; the old file is then intact.
    // A file that did not load is moved aside first, to its name followed by
    // ".unreadable", so a hand-edited file with one typo is not lost.
    bool Save(const wxString& path = wxString());

    static wxString MakeSectionPath(const wxString& section);
    static wxString MakeKeyName(const wxString& key);
    // Walks a "/"-separated path from the root, creating what is missing;
    // none for a path with no tokens, a token that cannot name an element or
    // a path deeper than a file may nest.
    wxXmlNode* GetNode(const wxString& path);
    wxXmlNode* FindNode(const wxString& path) const;
    wxXmlNode* ResolveNode(const wxString& path, bool create);
    // The first child element of that name (none means the root).
    wxXmlNode* FindChild(const wxString& name, wxXmlNode* element = nullptr) const;

    // The entry's type code, or -1 for a missing entry, a section or an
    // unknown type.
    int GetEntryType(const wxString& section, const wxString& key) const;
    // Removes a leaf entry, and the element that held it when left empty.
    void DeleteEntry(const wxString& section, const wxString& key);
    // Appends the stored names of the section's children (empty: the root).
    wxArrayString& ListEntries(const wxString& section, wxArrayString& list) const;
    // Removes every leaf below the section (a path ending in "/").
    void DeleteSection(const wxString& section);

    // Stores the text and type code; a text that XML cannot hold (control
    // characters) is not stored.
    void WriteTyped(const wxString& section, const wxString& key, const wxString& text, int type);
    // The entry's "val" text; a missing entry is created as a String entry
    // holding the text passed in.
    wxString& ReadRaw(const wxString& section, const wxString& key, wxString& text);

    void WriteInt(const wxString& section, const wxString& key, int value);
    int& ReadInt(const wxString& section, const wxString& key, int& value, bool create = false);
    void WriteInt64(const wxString& section, const wxString& key, wxInt64 value);
    wxInt64& ReadInt64(const wxString& section, const wxString& key, wxInt64& value,
                       bool create = false);
    void WriteFloat(const wxString& section, const wxString& key, float value);
    float& ReadFloat(const wxString& section, const wxString& key, float& value,
                     bool create = false);
    void WriteDouble(const wxString& section, const wxString& key, double value);
    double& ReadDouble(const wxString& section, const wxString& key, double& value,
                       bool create = false);
    void WriteBool(const wxString& section, const wxString& key, bool value);
    bool& ReadBool(const wxString& section, const wxString& key, bool& value, bool create = false);
    void WriteString(const wxString& section, const wxString& key, const wxString& value);
    wxString& ReadString(const wxString& section, const wxString& key, wxString& value,
                         bool create = false);
    void WriteStringArray(const wxString& section, const wxString& key, const wxArrayString& value);
    wxArrayString& ReadStringArray(const wxString& section, const wxString& key,
                                   wxArrayString& value, bool create = false);
    void WritePath(const wxString& section, const wxString& key, const wxString& value);
    wxString& ReadPath(const wxString& section, const wxString& key, wxString& value,
                       bool create = false);
    void WriteFilename(const wxString& section, const wxString& key, const wxString& value);
    wxString& ReadFilename(const wxString& section, const wxString& key, wxString& value,
                           bool create = false);
    void WriteBlob(const wxString& section, const wxString& key, const wxMemoryBuffer& value);
    // Appends the stored bytes to the buffer.
    wxMemoryBuffer& ReadBlob(const wxString& section, const wxString& key, wxMemoryBuffer& value);
    void WriteWindowPos(const wxString& section, const wxString& key, const WindowPos& value);
    // True when a complete placement within the screen coordinate range was
    // read; otherwise the record is unchanged.
    bool ReadWindowPos(const wxString& section, const wxString& key, WindowPos& value);
    void WriteSize(const wxString& section, const wxString& key, const wxSize& value);
    wxSize& ReadSize(const wxString& section, const wxString& key, wxSize& value,
                     bool create = false);
    void WritePoint(const wxString& section, const wxString& key, const wxPoint& value);
    wxPoint& ReadPoint(const wxString& section, const wxString& key, wxPoint& value,
                       bool create = false);
    void WriteRect(const wxString& section, const wxString& key, const wxRect& value);
    wxRect& ReadRect(const wxString& section, const wxString& key, wxRect& value,
                     bool create = false);
    void WriteIntArray(const wxString& section, const wxString& key, const wxArrayInt& value);
    wxArrayInt& ReadIntArray(const wxString& section, const wxString& key, wxArrayInt& value,
                             bool create = false);
    // Local time; an invalid date is stored as an empty text.
    void WriteDateTime(const wxString& section, const wxString& key, const wxDateTime& value);
    wxDateTime& ReadDateTime(const wxString& section, const wxString& key, wxDateTime& value,
                             bool create = false);
    void WriteLongStringArray(const wxString& section, const wxString& key,
                              const wxArrayString& value);
    wxArrayString& ReadLongStringArray(const wxString& section, const wxString& key,
                                       wxArrayString& value, bool create = false);

    wxXmlDocument document;
    bool compressed;
    wxString fileName;
    wxString extension;
    wxString treeRootLabel;

  protected:
    // Direct readers: the entry's "val" text when the entry exists.
    bool FindValue(const wxString& section, const wxString& key, wxString& text) const;
    static wxString EntryPath(const wxString& section, const wxString& key);
    static wxArrayString Split(const wxString& text, const wxString& separator);
    static wxString Join(const wxArrayString& items);
    static bool IsElementChild(const wxXmlNode* node);
    static bool HasChildElements(const wxXmlNode* element);
    static void SetEntry(wxXmlNode* element, const wxString& text, int type);

  private:
    static wxString RootName(const wxString& name);
    static wxString FullPath(const wxString& path);
    bool CanCreateBelow(const wxXmlNode* element, const wxArrayString& tokens, size_t from) const;
    static int Depth(const wxXmlNode* element);
    // Detaches and frees a leaf; its parent goes too when left empty (never
    // the root). True when the parent went.
    bool RemoveLeaf(wxXmlNode* leaf);
    void DeleteBelow(wxXmlNode* element);
    static void ParseDate(const wxString& text, wxDateTime& value);
    static std::vector<wxXmlNode*> IndexItems(wxXmlNode* element, int count);
    // A number entry read with parse, or written with write when missing
    // and create is set.
    template <typename T>
    T& ReadNumber(const wxString& section, const wxString& key, T& value, bool create,
                  bool (*parse)(const wxString&, T&),
                  void (QuvStore::*write)(const wxString&, const wxString&, T));

    // The file that exists but did not load, until a save has set it aside.
    wxString unreadableFile;
};
