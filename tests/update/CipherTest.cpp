// DES and triple DES against the published known-answer vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DesCipher.h"
#include "TripleDesCipher.h"

namespace {

// Reads the string two characters at a time as one hexadecimal byte, so "0a1f" gives {0x0a, 0x1f};
// the condition i + 1 < size drops a trailing odd digit, and an empty string gives an empty
// vector.
std::vector<unsigned char> Bytes(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// One known-answer case: key, plaintext and ciphertext, each 16 hex digits that Bytes turns into
// one 8-byte block.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS 81 / SP 500-20 vectors for single DES.
const Vector kDesVectors[] = {
    {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
    {"0123456789abcdef", "68652074696d6520", "6a271787ab8883f9"},
    {"0123456789abcdef", "666f7220616c6c20", "893d51ec4b563b53"},
    {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
    {"0101010101010101", "4000000000000000", "dd7f121ca5015619"},
    {"0000000000000000", "0000000000000000", "8ca64de9c1b123a7"},
};

}  // namespace

TEST(DesCipher, KnownAnswersBothWays) {
    for (const Vector& v : kDesVectors) {
        const auto key = Bytes(v.key);
        const auto plain = Bytes(v.plain);
        const auto cipher = Bytes(v.cipher);
        unsigned char out[8];
        DesCipher encipher;
        // The second argument of SetKey picks the direction: 0 enciphers here, and the decipher
        // below passes 1.
        encipher.SetKey(key.data(), 0);
        ASSERT_TRUE(encipher.ProcessBlock(plain.data(), out));
        EXPECT_EQ(std::vector<unsigned char>(out, out + 8), cipher) << v.key << " " << v.plain;
        // Deciphering in place, with the direction given as a byte.
        DesCipher decipher;
        decipher.SetKey(key.data(), static_cast<unsigned char>(1));
        // Input and output are the same buffer, so this also checks that a block can be processed
        // in place.
        ASSERT_TRUE(decipher.ProcessBlock(out, out));
        EXPECT_EQ(std::vector<unsigned char>(out, out + 8), plain) << v.key << " " << v.cipher;
    }
}

TEST(DesCipher, IgnoresParityBitsAndNeedsAKey) {
    // 0123456789abcdef with every lowest bit flipped is the same DES key.
    const auto key = Bytes("0022446688aaccee");
    const auto plain = Bytes("4e6f772069732074");
    unsigned char out[8];
    DesCipher cipher;
    // With no key set, ProcessBlock returns false, and the test expects it to have written eight
    // zero bytes to out.
    EXPECT_FALSE(cipher.ProcessBlock(plain.data(), out));
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), std::vector<unsigned char>(8, 0));
    cipher.SetKey(key.data(), 0);
    ASSERT_TRUE(cipher.ProcessBlock(plain.data(), out));
    // This is the first vector's ciphertext, whose key is the parity-corrected form of this one.
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), Bytes("3fa40e8a984d4815"));
}

TEST(DesCipher, ParityHelpers) {
    // Odd parity counts set bits: 0x01 has one and 0xfe seven, while 0x00 has none, 0xff eight and
    // 0x03 two.
    EXPECT_TRUE(DesCipher::ByteHasOddParity(0x01));
    EXPECT_TRUE(DesCipher::ByteHasOddParity(0xfe));
    EXPECT_FALSE(DesCipher::ByteHasOddParity(0x00));
    EXPECT_FALSE(DesCipher::ByteHasOddParity(0xff));
    EXPECT_FALSE(DesCipher::ByteHasOddParity(0x03));

    auto key = Bytes("0022446688aaccee");
    EXPECT_FALSE(DesCipher::KeyHasOddParity(key.data()));
    // Each byte's lowest bit is set so that its bit count becomes odd; for example, 0x22 has two
    // set bits and becomes 0x23.
    DesCipher::SetOddParity(key.data());
    EXPECT_EQ(key, Bytes("0123456789abcdef"));
    EXPECT_TRUE(DesCipher::KeyHasOddParity(key.data()));
    // Bytes already odd stay as they are.
    auto odd = Bytes("0101010101010180");
    // 0x01 and 0x80 each have one set bit.
    DesCipher::SetOddParity(odd.data());
    EXPECT_EQ(odd, Bytes("0101010101010180"));
}

// SP 800-67 Rev. 1, the TDEA example with three keys.
TEST(TripleDesCipher, KnownAnswerOfThreeKeys) {
    // Three 8-byte keys placed one after another, 24 bytes in all.
    const auto key = Bytes("0123456789abcdef23456789abcdef01456789abcdef0123");
    const auto plain = Bytes(
        "5468652071756663"
        "6b2062726f776e20"
        "666f78206a756d70");
    const auto cipher = Bytes(
        "a826fd8ce53b855f"
        "cce21c8112256fe6"
        "68d5c05dd9b6b900");
    // The same object enciphers each of the three 8-byte blocks on its own, in place, with nothing
    // carried from one block to the next.
    std::vector<unsigned char> out(plain);
    TripleDesCipher encipher(key.data(), 0);
    for (size_t i = 0; i < out.size(); i += 8) {
        ASSERT_TRUE(encipher.ProcessBlock(&out[i], &out[i]));
    }
    EXPECT_EQ(out, cipher);
    TripleDesCipher decipher(key.data(), 1);
    for (size_t i = 0; i < out.size(); i += 8) {
        ASSERT_TRUE(decipher.ProcessBlock(&out[i], &out[i]));
    }
    EXPECT_EQ(out, plain);
}

TEST(TripleDesCipher, ThreeEqualKeysAreSingleDes) {
    for (const Vector& v : kDesVectors) {
        // Each 16-digit key is written three times, giving 48 digits (24 bytes), so all three keys
        // are the same and the result must equal the single DES ciphertext.
        const std::string tripled = std::string(v.key) + v.key + v.key;
        const auto key = Bytes(tripled);
        const auto plain = Bytes(v.plain);
        unsigned char out[8];
        TripleDesCipher cipher(key.data(), 0);
        ASSERT_TRUE(cipher.ProcessBlock(plain.data(), out));
        EXPECT_EQ(std::vector<unsigned char>(out, out + 8), Bytes(v.cipher)) << v.key;
    }
}
