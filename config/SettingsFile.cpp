#include "SettingsFile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <algorithm>
#include <cstring>
#include <string>

const char SettingsFile::unreadableSuffix[] = ".unreadable";

bool SettingsFile::ReadText(wxInputStream& in, bool compressed, wxMemoryBuffer& text) {
    wxLogNull quiet;
    if (!compressed) {
        return ReadAll(in, text);
    }
    wxZlibInputStream unzip(in, wxZLIB_AUTO);
    return ReadAll(unzip, text);
}

bool SettingsFile::ReadAll(wxInputStream& in, wxMemoryBuffer& text) {
    const size_t chunk = 64 * 1024;
    while (text.GetDataLen() <= maxTextBytes) {
        void* buffer = text.GetAppendBuf(chunk);
        in.Read(buffer, chunk);
        const size_t got = in.LastRead();
        text.UngetAppendBuf(got);
        if (got == 0) {
            const wxStreamError error = in.GetLastError();
            return error == wxSTREAM_NO_ERROR || error == wxSTREAM_EOF;
        }
    }
    return false;
}

bool SettingsFile::Parse(const wxMemoryBuffer& text, wxXmlDocument& document) {
    const char* data = static_cast<const char*>(text.GetData());
    if (!WithinLimits(data, text.GetDataLen())) {
        return false;
    }
    wxLogNull quiet;
    wxMemoryInputStream in(data, text.GetDataLen());
    // An empty version tells whether the file declared one.
    document.SetVersion(wxString());
    return document.Load(in, "UTF-8") && document.GetRoot() != nullptr;
}

// Counts element nesting, attributes and pieces of text on the raw text the
// way the parser will see it, so a deep file never reaches the parser, whose
// trees are freed recursively, nor an element with so many attributes or a
// text in so many pieces that the parser, which appends each to the end of
// what it has, takes quadratic time. Markup it cannot judge (a DTD, with
// entities that expand into elements) is refused; a settings file has none.
bool SettingsFile::WithinLimits(const char* text, size_t size) {
    int depth = 0;
    size_t i = 0;
    while (i < size) {
        if (text[i] != '<') {
            int pieces = 0;
            i = SkipText(text, size, i, pieces);
            if (pieces > maxTextPieces) {
                return false;
            }
        } else if (StartsAt(text, size, i, "<!--")) {
            i = SkipPast(text, size, i + 4, "-->");
        } else if (StartsAt(text, size, i, "<![CDATA[")) {
            const size_t from = i + 9;
            i = SkipPast(text, size, from, "]]>");
            if (std::count(text + from, text + i, '\n') + std::count(text + from, text + i, '\r') >
                maxTextPieces) {
                return false;
            }
        } else if (i + 1 < size && text[i + 1] == '?') {
            i = SkipPast(text, size, i + 2, "?>");
        } else if (i + 1 < size && text[i + 1] == '!') {
            return false;
        } else if (i + 1 < size && text[i + 1] == '/') {
            if (--depth < 0) {
                return false;
            }
            i = SkipPast(text, size, i + 2, ">");
        } else {
            if (++depth > maxDepth) {
                return false;
            }
            bool empty = false;
            int attributes = 0;
            i = SkipTag(text, size, i + 1, empty, attributes);
            if (attributes > maxAttributes) {
                return false;
            }
            if (empty) {
                --depth;
            }
        }
    }
    return true;
}

// Only a whole token counts: a text that ends inside one is left to the
// rules below, which refuse it.
bool SettingsFile::StartsAt(const char* text, size_t size, size_t at, const char* token) {
    const size_t length = std::strlen(token);
    return size - at >= length && std::memcmp(text + at, token, length) == 0;
}

size_t SettingsFile::SkipPast(const char* text, size_t size, size_t from, const char* marker) {
    const size_t length = std::strlen(marker);
    for (size_t i = from; i + length <= size; ++i) {
        if (std::memcmp(text + i, marker, length) == 0) {
            return i + length;
        }
    }
    return size;
}

// Skips text up to the next markup. The parser takes it in pieces, split at
// references and line ends, and appends every piece after the first that is
// not white space to a copy of the text so far.
size_t SettingsFile::SkipText(const char* text, size_t size, size_t from, int& pieces) {
    bool content = false;
    size_t i = from;
    for (; i < size && text[i] != '<'; ++i) {
        const char c = text[i];
        const bool lineEnd = c == '\r' || c == '\n';
        content = content || (!lineEnd && c != ' ' && c != '\t');
        if (content && (lineEnd || c == '&')) {
            ++pieces;
        }
    }
    return i;
}

// Skips a start tag up to its closing '>', which may also stand inside a
// quoted attribute value; every attribute has one '=' outside the quotes.
size_t SettingsFile::SkipTag(const char* text, size_t size, size_t from, bool& empty,
                             int& attributes) {
    char quote = 0;
    char last = 0;
    for (size_t i = from; i < size; ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '>') {
            empty = last == '/';
            return i + 1;
        } else if (c == '"' || c == '\'') {
            quote = c;
            last = c;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            attributes += c == '=' ? 1 : 0;
            last = c;
        }
    }
    return size;
}

bool SettingsFile::Write(const wxXmlDocument& document, const wxString& path, bool compressed,
                         bool keepOld) {
    wxLogNull quiet;
    wxMemoryOutputStream out;
    if (!document.Save(out, 2)) {
        return false;
    }
    const size_t size = out.GetSize();
    wxMemoryBuffer text(size);
    out.CopyTo(text.GetWriteBuf(size), size);
    text.UngetWriteBuf(size);
    // Never replace a file by one that the next start could not load.
    wxXmlDocument check;
    if (size > maxTextBytes || !Parse(text, check)) {
        return false;
    }
    // The temporary file goes beside the target, so the rename stays on one
    // file system and replaces the old file in one step.
    wxFileName target(path);
    target.MakeAbsolute();
    wxString temporary;
    if (!WriteTemporary(text, target.GetFullPath(), compressed, temporary) ||
        (keepOld &&
         !wxRenameFile(target.GetFullPath(), target.GetFullPath() + unreadableSuffix, true)) ||
        !wxRenameFile(temporary, target.GetFullPath(), true)) {
        if (!temporary.empty()) {
            wxRemoveFile(temporary);
        }
        return false;
    }
    return true;
}

bool SettingsFile::WriteTemporary(const wxMemoryBuffer& text, const wxString& path, bool compressed,
                                  wxString& temporary) {
    wxFile file;
    temporary = wxFileName::CreateTempFileName(path, &file);
    if (temporary.empty()) {
        return false;
    }
    bool ok = false;
    {
        wxFileOutputStream out(file);
        if (compressed) {
            wxZlibOutputStream zip(out, wxZ_DEFAULT_COMPRESSION, wxZLIB_ZLIB);
            ok = zip.Write(text.GetData(), text.GetDataLen()).LastWrite() == text.GetDataLen();
            ok = zip.Close() && ok;
        } else {
            ok = out.Write(text.GetData(), text.GetDataLen()).LastWrite() == text.GetDataLen();
        }
        ok = ok && out.IsOk();
    }
    ok = file.Flush() && ok;
    return file.Close() && ok;
}

bool SettingsFile::IsElementName(const wxString& name) {
    if (name.empty() || name.find_first_of("<>&\"'/= \t\r\n") != wxString::npos) {
        return false;
    }
    // The parser itself is the judge of what it will read back.
    const std::string utf8 = ("<" + name + "/>").utf8_string();
    wxMemoryBuffer text;
    text.AppendData(utf8.data(), utf8.size());
    wxXmlDocument probe;
    if (!Parse(text, probe)) {
        return false;
    }
    const wxXmlNode* root = probe.GetRoot();
    return root->GetName() == name && root->GetAttributes() == nullptr &&
           root->GetChildren() == nullptr;
}

bool SettingsFile::CanHoldText(const wxString& text) {
    for (wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        const bool control = code < 0x20 && code != '\t' && code != '\n' && code != '\r';
        if (control || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF ||
            code > 0x10FFFF) {
            return false;
        }
    }
    return true;
}
