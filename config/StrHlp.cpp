/*
 * Splits text at a separator and cuts backslash paths. Each operation builds its answer in the
 * shared `result` member and returns a reference to it, so the next call overwrites an answer
 * still held by reference. GetFileName reuses GetField, passing the separator count as the index,
 * which always names the last field.
 */
#include "StrHlp.h"

wxString& StrHlp::GetField(int index, const wxString& text, wxUniChar separator) {
    // An index above the separator count names no field, so it falls back to field 0 like a
    // negative one does: "a,b,c" with index 3 gives "a".
    if (index < 0 || index > CountChar(separator, text)) {
        index = 0;
    }
    size_t start = 0;
    // Every find succeeds here because index is at most the separator count. For "a,b,c" and index
    // 2, start becomes 2 and then 4.
    for (int i = 0; i < index; ++i) {
        start = text.find(separator, start) + 1;
    }
    const size_t end = text.find(separator, start);
    result = text.substr(start, end == wxString::npos ? wxString::npos : end - start);
    return result;
}

wxString& StrHlp::GetFileName(const wxString& path) {
    return GetField(CountChar('\\', path), path, '\\');
}

wxString& StrHlp::GetDirectory(const wxString& path) {
    const size_t last = path.rfind('\\');
    result = last == wxString::npos ? wxString() : path.substr(0, last + 1);
    return result;
}

wxString& StrHlp::ReplaceExtension(const wxString& path, const wxString& extension) {
    const size_t dot = path.rfind('.');
    // Without any dot the prefix is empty, so the result is the extension alone.
    result = (dot == wxString::npos ? wxString() : path.substr(0, dot + 1)) + extension;
    return result;
}

int StrHlp::CountChar(wxUniChar character, const wxString& text) {
    int count = 0;
    for (wxUniChar c : text) {
        if (c == character) {
            ++count;
        }
    }
    return count;
}

int StrHlp::CountFields(const wxString& text, wxUniChar separator) {
    // Empty fields count: "a,,b" gives 3.
    return text.empty() ? 0 : CountChar(separator, text) + 1;
}
