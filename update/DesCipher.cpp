/*
 * Wraps an OpenSSL EVP context that works on one 8-byte block at a time. SetKey copies the 8-byte
 * key into all three slots of a triple-DES ECB key, and ProcessBlock runs one block through it.
 * Static helpers test and set odd parity for each key byte.
 */
#include "DesCipher.h"

#include <openssl/evp.h>

#include <cstring>

DesCipher::DesCipher() : context(EVP_CIPHER_CTX_new()), keyed(false) {}

DesCipher::~DesCipher() {
    EVP_CIPHER_CTX_free(context);
}

void DesCipher::SetKey(const unsigned char key[8], int direction) {
    unsigned char tripled[24];
    for (int i = 0; i < 3; ++i) {
        std::memcpy(tripled + 8 * i, key, 8);
    }
    // Padding is turned off so that each 8-byte update returns its 8 bytes at once; keyed stays
    // false if any step fails.
    keyed = context != nullptr &&
            EVP_CipherInit_ex(context, EVP_des_ede3_ecb(), nullptr, tripled, nullptr,
                              direction == 0 ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(context, 0) == 1;
}

void DesCipher::SetKey(const unsigned char key[8], unsigned char direction) {
    SetKey(key, static_cast<int>(direction));
}

bool DesCipher::ProcessBlock(const unsigned char in[8], unsigned char out[8]) {
    unsigned char block[8];
    // The input is copied first so that in and out may overlap.
    std::memcpy(block, in, 8);
    int written = 0;
    if (!keyed || EVP_CipherUpdate(context, out, &written, block, 8) != 1 || written != 8) {
        std::memset(out, 0, 8);
        return false;
    }
    return true;
}

bool DesCipher::ByteHasOddParity(unsigned char byte) {
    int ones = 0;
    for (; byte != 0; byte >>= 1) {
        ones += byte & 1;
    }
    return ones % 2 == 1;
}

bool DesCipher::KeyHasOddParity(const unsigned char key[8]) {
    for (int i = 0; i < 8; ++i) {
        if (!ByteHasOddParity(key[i])) {
            return false;
        }
    }
    return true;
}

void DesCipher::SetOddParity(unsigned char key[8]) {
    for (int i = 0; i < 8; ++i) {
        if (!ByteHasOddParity(key[i])) {
            key[i] ^= 1;
        }
    }
}
