// The enciphered entries of the update information.
#include <gtest/gtest.h>

#include "CryptField.h"

namespace {

const wxString kKey = "Korvant test key 24chars";

// Enciphered with openssl enc -des-ede3 -nopad and the key above.
const struct {
    const char* hex;
    const char* plain;
} kFixtures[] = {
    {"662fc230ebe0b743a378c7b8ce4c788e", "/downloads/     "},
    {"f6e469df5ee217debd8f4829752697971c5abe4b6175103d", "korvant-1.3.200.tar.gz  "},
    {"33FBF97DE0042863", "updater "},
};

}  // namespace

TEST(CryptField, DeciphersFixturesInEitherCase) {
    for (const auto& fixture : kFixtures) {
        for (const wxString& hex : {wxString(fixture.hex).Lower(), wxString(fixture.hex).Upper()}) {
            wxString text = hex;
            EXPECT_TRUE(DecryptField(text, kKey)) << hex;
            EXPECT_EQ(text, fixture.plain);
        }
    }
}

TEST(CryptField, PadsToWholeBlocksAndRoundTrips) {
    wxString text = "/files/update";  // 13 characters
    ASSERT_TRUE(CryptField(text, false, kKey));
    EXPECT_EQ(text.length(), 32u);
    EXPECT_EQ(text, text.Lower());
    ASSERT_TRUE(CryptField(text, true, kKey));
    EXPECT_EQ(text, "/files/update   ");

    wxString whole = "updater ";
    ASSERT_TRUE(CryptField(whole, false, kKey));
    EXPECT_EQ(whole, "33fbf97de0042863");

    wxString outside = wxString::FromUTF8("caf\xc3\xa9 ok");
    ASSERT_TRUE(CryptField(outside, false, kKey));
    ASSERT_TRUE(DecryptField(outside, kKey));
    EXPECT_EQ(outside, "caf_ ok ");
}

TEST(CryptField, BytesBeyondWholeBlocksStayAsTheyAre) {
    // 20 digits: one deciphered block and two bytes ("AB") taken as they are.
    wxString text = "33fbf97de00428634142";
    ASSERT_TRUE(DecryptField(text, kKey));
    EXPECT_EQ(text, "updater AB");
}

TEST(CryptField, AZeroByteEndsTheText) {
    // "ab", a zero byte and five 8-bit bytes that are never read.
    wxString text = "530ba11d6207213a";
    ASSERT_TRUE(DecryptField(text, kKey));
    EXPECT_EQ(text, "ab");
}

TEST(CryptField, EmptyTextStaysEmpty) {
    wxString text;
    EXPECT_TRUE(DecryptField(text, kKey));
    EXPECT_TRUE(text.empty());
}

TEST(CryptField, WrongKeyOrDamagedTextFails) {
    const struct {
        const char* text;
        wxString key;
    } cases[] = {
        {"662fc230ebe0b743a378c7b8ce4c788e", "Korvant test key 24charX"},  // wrong key
        {"662fc230ebe0b743a378c7b8ce4c788e", "short key"},
        {"662fc230ebe0b743a378c7b8ce4c788e", ""},
        {"662fc230ebe0b743a378c7b8ce4c78zz", kKey},  // not hexadecimal
        {"33fbf97de0042863c3a9", kKey},              // 8-bit bytes after the block
        {"33fbf97de00428630a", kKey},                // a control character
    };
    for (const auto& c : cases) {
        wxString text = c.text;
        EXPECT_FALSE(DecryptField(text, c.key)) << c.text << " / " << c.key;
        EXPECT_EQ(text, c.text);
    }
    wxString plain = "plain";
    EXPECT_FALSE(CryptField(plain, false, "short"));
    EXPECT_EQ(plain, "plain");
}
