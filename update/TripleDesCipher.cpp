/*
 * Chains three DesCipher stages over each block, the middle one keyed in the opposite direction
 * and the order reversed for deciphering.
 */
#include "TripleDesCipher.h"

TripleDesCipher::TripleDesCipher(const unsigned char key[24], int direction)
    : deciphering(direction != 0) {
    const int other = deciphering ? 0 : 1;
    first.SetKey(key, direction);
    second.SetKey(key + 8, other);
    third.SetKey(key + 16, direction);
}

bool TripleDesCipher::ProcessBlock(const unsigned char in[8], unsigned char out[8]) {
    DesCipher* const stages[3] = {&first, &second, &third};
    bool ok = true;
    const unsigned char* from = in;
    for (int i = 0; i < 3; ++i) {
        // Calling the stage before && ok runs all three even after a failure; stages two and three
        // read and write out.
        ok = stages[deciphering ? 2 - i : i]->ProcessBlock(from, out) && ok;
        from = out;
    }
    if (!ok) {
        for (int i = 0; i < 8; ++i) {
            out[i] = 0;
        }
    }
    return ok;
}
