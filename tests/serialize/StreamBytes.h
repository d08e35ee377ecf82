/*
 * Helpers for byte-exact serializer tests. Hex and ToHex convert between byte vectors and
 * space-separated hex. Written runs a write lambda on a fresh writer with an empty text and
 * version 1 and returns only the bytes after its header. BodyReader puts that same header back in
 * front of records so that a reader can parse them.
 */
#pragma once

#include <wx/mstream.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "wxSerialize.h"

using Bytes = std::vector<wxUint8>;

// "69 04 00 00 00 01" -> bytes.
inline Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        // Each whitespace-separated token is parsed in base 16, so "0A ff" gives {10, 255}.
        bytes.push_back(static_cast<wxUint8>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (wxUint8 b : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        // High nibble first, then low: 0xAB gives 'A' then 'B'.
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes Contents(const wxMemoryOutputStream& out) {
    Bytes bytes(out.GetSize());
    // CopyTo is only called when there is something to copy.
    if (!bytes.empty()) {
        out.CopyTo(bytes.data(), bytes.size());
    }
    return bytes;
}

// The header of an empty text and version 1: what Written() leaves out.
inline Bytes PlainHeader() {
    return Hex("00 00 00 00 00 00 00 01");
}

// The records a writer produces after its header.
template <typename Write>
Bytes Written(Write write) {
    wxMemoryOutputStream out;
    {
        wxSerialize stream(out, 1, wxEmptyString);
        write(stream);
    }
    const Bytes all = Contents(out);
    // Drops the header's 8 bytes, so the result holds only what `write` produced.
    return Bytes(all.begin() + PlainHeader().size(), all.end());
}

// A reader over the given records, behind the plain header.
class BodyReader {
  public:
    explicit BodyReader(const Bytes& body)
        : data(Concat(PlainHeader(), body)), input(data.data(), data.size()), stream(input) {}

    // Declaration order matters: data is built first so that input can point into it, and input
    // exists before stream reads its header from it.
    Bytes data;
    wxMemoryInputStream input;
    wxSerialize stream;
};
