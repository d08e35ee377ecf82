#pragma once

struct evp_cipher_ctx_st;

// One DES key schedule (FIPS 46-3) and its block operation. The block is
// enciphered by libcrypto's three-key DES with the key given three times,
// which is single DES.
class DesCipher {
  public:
    DesCipher();
    ~DesCipher();
    DesCipher(const DesCipher&) = delete;
    DesCipher& operator=(const DesCipher&) = delete;

    // Direction 0 enciphers, 1 deciphers. The lowest bit of each key byte
    // (its parity bit) is ignored.
    void SetKey(const unsigned char key[8], int direction);
    void SetKey(const unsigned char key[8], unsigned char direction);
    // One block; in and out may be the same buffer. False, with out zeroed,
    // when no key is set or the library fails.
    bool ProcessBlock(const unsigned char in[8], unsigned char out[8]);

    static bool ByteHasOddParity(unsigned char byte);
    static bool KeyHasOddParity(const unsigned char key[8]);
    // Flips bit 0 of every byte whose parity is even.
    static void SetOddParity(unsigned char key[8]);

  private:
    evp_cipher_ctx_st* context;
    bool keyed;
};
