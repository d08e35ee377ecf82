#pragma once

#include "DesCipher.h"

// Three-key triple DES (TDEA keying option 1): enciphering is encipher with
// the first key, decipher with the second, encipher with the third;
// deciphering runs the reverse. Built for one field and discarded.
class TripleDesCipher {
  public:
    // Direction 0 enciphers, 1 deciphers; the key is 24 bytes, K1 K2 K3.
    TripleDesCipher(const unsigned char key[24], int direction);

    // One block; in and out may be the same buffer. False when a stage
    // failed (out is then zeroed).
    bool ProcessBlock(const unsigned char in[8], unsigned char out[8]);

  private:
    DesCipher first;
    DesCipher second;
    DesCipher third;
    bool deciphering;
};
