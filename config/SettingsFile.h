#pragma once

#include <wx/buffer.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

// Reading and writing the settings document's text, guarded against hostile
// files: the text is bounded in size, nesting, attributes per element and
// pieces per text before the XML parser sees it, and a file is replaced only
// once its successor is complete on disk.
class SettingsFile {
  public:
    // Bounds of a document that loads; settings are a few kilobytes.
    static constexpr size_t maxTextBytes = 1 << 20;
    static constexpr int maxDepth = 64;
    static constexpr int maxAttributes = 64;
    // Line ends and references in one text (the store writes no text).
    static constexpr int maxTextPieces = 1024;
    static const char unreadableSuffix[];

    // Reads the whole text, unwrapping zlib or gzip when compressed; false on
    // a read or decompression error and when the text exceeds maxTextBytes.
    static bool ReadText(wxInputStream& in, bool compressed, wxMemoryBuffer& text);
    // Parses the text (UTF-8 unless it declares otherwise) into the document;
    // false for text that is not XML, nests too deep, goes beyond
    // maxAttributes or maxTextPieces, or declares a DTD.
    static bool Parse(const wxMemoryBuffer& text, wxXmlDocument& document);
    // Writes the document (indentation 2) to a temporary file beside the path
    // and renames it over the path; false, with the old file untouched, when
    // anything fails or the written text would not load again. With
    // `keepOld` the old file is first moved aside to the path followed by
    // unreadableSuffix, replacing what was there.
    static bool Write(const wxXmlDocument& document, const wxString& path, bool compressed,
                      bool keepOld = false);
    // Whether the name can stand as an element name that the parser reads.
    static bool IsElementName(const wxString& name);
    // Whether an attribute value can hold the text: XML 1.0, which the
    // parser reads, has no form for most control characters.
    static bool CanHoldText(const wxString& text);

  private:
    static bool ReadAll(wxInputStream& in, wxMemoryBuffer& text);
    static bool WithinLimits(const char* text, size_t size);
    static bool StartsAt(const char* text, size_t size, size_t at, const char* token);
    static size_t SkipPast(const char* text, size_t size, size_t from, const char* marker);
    static size_t SkipText(const char* text, size_t size, size_t from, int& pieces);
    static size_t SkipTag(const char* text, size_t size, size_t from, bool& empty, int& attributes);
    static bool WriteTemporary(const wxMemoryBuffer& text, const wxString& path, bool compressed,
                               wxString& temporary);
};
