#pragma once

#include <wx/string.h>

// The enciphered entries of the update information: the plain text as
// ASCII, padded with spaces to whole 8-byte blocks, each block enciphered
// with three-key triple DES (ECB), written as two hexadecimal digits per
// byte. The key is 24 ASCII characters (K1 K2 K3).

// Replaces an enciphered value with its plain text (up to a zero byte; the
// padding stays). False, with the text unchanged, when the key is not 24
// characters, a digit is not hexadecimal, or the plain text holds anything
// but printable ASCII, which is what a wrong key gives.
bool DecryptField(wxString& text, const wxString& key);

// With decipher set, DecryptField; otherwise replaces a plain text with its
// enciphered form (lower-case digits). False when the key is not 24
// characters.
bool CryptField(wxString& text, bool decipher, const wxString& key);
