#pragma once

#include <wx/string.h>

// Small text helpers on separated fields and backslash paths. Each operation
// leaves its text in `result` and returns it, valid until the next operation.
class StrHlp {
  public:
    virtual ~StrHlp() = default;

    // Field `index` (from 0) of the text split at every separator; an index
    // out of range gives field 0.
    wxString& GetField(int index, const wxString& text, wxUniChar separator);
    // The part after the last backslash (the whole path when there is none).
    wxString& GetFileName(const wxString& path);
    // The part up to and including the last backslash (empty when none).
    wxString& GetDirectory(const wxString& path);
    // The path up to and including its last "." followed by the extension.
    wxString& ReplaceExtension(const wxString& path, const wxString& extension);
    int CountChar(wxUniChar character, const wxString& text);
    // Separators plus one; 0 for an empty text.
    int CountFields(const wxString& text, wxUniChar separator);

    wxString result;
};
