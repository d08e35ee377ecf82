/*
 * Converts update-information fields between plain text and hexadecimal triple-DES ciphertext.
 * Both directions first turn the 24-character key into bytes. Enciphering maps the text to ASCII
 * bytes, pads with spaces, runs each 8-byte block through TripleDesCipher and writes lower-case
 * hex. Deciphering parses the hex, runs the whole blocks back and accepts the result only if it is
 * printable ASCII.
 */
#include "CryptField.h"

#include <string>
#include <vector>

#include "TripleDesCipher.h"

namespace {

const size_t kKeyLength = 24;

// Characters outside ASCII count as "_", as in the field text.
unsigned char AsciiByte(wxUniChar c) {
    // One byte per character keeps the byte count equal to the character count, so the
    // 24-character key test and the block padding line up.
    return c.GetValue() < 0x80 ? static_cast<unsigned char>(c.GetValue()) : '_';
}

// The key's 24 bytes; false when it has another length.
bool KeyBytes(const wxString& key, unsigned char bytes[kKeyLength]) {
    if (key.length() != kKeyLength) {
        return false;
    }
    for (size_t i = 0; i < kKeyLength; ++i) {
        bytes[i] = AsciiByte(key[i]);
    }
    return true;
}

int HexValue(wxUniChar c) {
    const wxUint32 v = c.GetValue();
    if (v >= '0' && v <= '9') {
        return static_cast<int>(v - '0');
    }
    if (v >= 'a' && v <= 'f') {
        return static_cast<int>(v - 'a' + 10);
    }
    if (v >= 'A' && v <= 'F') {
        return static_cast<int>(v - 'A' + 10);
    }
    return -1;
}

// Two digits per byte; a last single digit gives one more byte.
bool HexBytes(const wxString& text, std::vector<unsigned char>& bytes) {
    for (size_t i = 0; i < text.length(); i += 2) {
        int value = HexValue(text[i]);
        if (i + 1 < text.length()) {
            const int low = HexValue(text[i + 1]);
            // A bad digit in either place spoils the pair; for example "4g" gives -1 and stops the
            // parse.
            value = value < 0 || low < 0 ? -1 : value * 16 + low;
        }
        if (value < 0) {
            return false;
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

bool Encipher(wxString& text, const unsigned char key[kKeyLength]) {
    std::vector<unsigned char> bytes;
    for (wxUniChar c : text) {
        bytes.push_back(AsciiByte(c));
    }
    // A 5-character text gets three spaces to make one 8-byte block, while an empty text stays
    // empty and yields an empty string.
    while (bytes.size() % 8 != 0) {
        bytes.push_back(' ');
    }
    TripleDesCipher cipher(key, 0);
    for (size_t i = 0; i < bytes.size(); i += 8) {
        if (!cipher.ProcessBlock(&bytes[i], &bytes[i])) {
            return false;
        }
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    text = wxString::FromAscii(hex.c_str());
    return true;
}

}  // namespace

bool DecryptField(wxString& text, const wxString& key) {
    unsigned char keyBytes[kKeyLength];
    if (!KeyBytes(key, keyBytes)) {
        return false;
    }
    std::vector<unsigned char> bytes;
    bool ok = HexBytes(text, bytes);
    // Counts only whole 8-byte blocks from the text's length: 36 digits give 18 bytes, of which 16
    // are deciphered.
    const size_t whole = text.length() / 2 / 8 * 8;
    if (ok) {
        TripleDesCipher cipher(keyBytes, 1);
        for (size_t i = 0; i < whole && ok; i += 8) {
            ok = cipher.ProcessBlock(&bytes[i], &bytes[i]);
        }
    }
    std::string plain;
    // Stops at the first zero byte; any other byte outside 0x20 to 0x7e rejects the whole result.
    for (size_t i = 0; ok && i < bytes.size() && bytes[i] != 0; ++i) {
        ok = bytes[i] >= 0x20 && bytes[i] < 0x7f;
        plain += static_cast<char>(bytes[i]);
    }
    if (ok) {
        text = wxString::FromAscii(plain.c_str());
    }
    return ok;
}

bool CryptField(wxString& text, bool decipher, const wxString& key) {
    if (decipher) {
        return DecryptField(text, key);
    }
    unsigned char keyBytes[kKeyLength];
    if (!KeyBytes(key, keyBytes)) {
        return false;
    }
    return Encipher(text, keyBytes);
}
