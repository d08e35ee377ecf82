// Whole-field number conversion and the fixed "%f" form, independent of the
// user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include <wx/filefn.h>
#include <wx/utils.h>

#include "NumberText.h"
#include "TempHome.h"

namespace {

// One conversion case: the input text, whether ToInt should accept it, and the value expected when
// it does.
struct IntCase {
    const char* text;
    bool converts;
    int value;
};

TEST(NumberText, IntConvertsOnlyWholeFieldsWithin32Bits) {
    // The cases sit on both ends of the 32-bit range, with one step past each. Leading blanks and
    // a plus sign pass, but a trailing blank, hex, decimals and a non-ASCII character do not. The
    // minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const IntCase cases[] = {
        {"42", true, 42},
        {"-7", true, -7},
        {" \t12", true, 12},
        {"+5", true, 5},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"5 ", false, 0},
        {"5x", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"+-5", false, 0},
        {"0x10", false, 0},
        {"1.0", false, 0},
        {"\xC2\xB2", false, 0},
    };
    for (const IntCase& c : cases) {
        // The value 99 shows that a rejected text leaves the output untouched.
        int value = 99;
        EXPECT_EQ(NumberText::ToInt(wxString::FromUTF8(c.text), value), c.converts) << c.text;
        EXPECT_EQ(value, c.converts ? c.value : 99) << c.text;
    }
}

TEST(NumberText, Int64KeepsTheFullRange) {
    wxInt64 value = 1;
    // 8589934592 is 2^33, out of reach for 32 bits; rejecting one past the maximum leaves the
    // previous minimum in place.
    EXPECT_TRUE(NumberText::ToInt64("8589934592", value));
    EXPECT_EQ(value, wxLL(8589934592));
    EXPECT_TRUE(NumberText::ToInt64("-9223372036854775808", value));
    EXPECT_EQ(value, wxINT64_MIN);
    EXPECT_FALSE(NumberText::ToInt64("9223372036854775808", value));
    EXPECT_EQ(value, wxINT64_MIN);
}

TEST(NumberText, FloatAndDoubleRanges) {
    double d = 1;
    EXPECT_TRUE(NumberText::ToDouble(" -2.25", d));
    EXPECT_EQ(d, -2.25);
    // A comma is not taken as a decimal separator, and 1e400 overflows double, while 1e39 below
    // exceeds only float's range.
    EXPECT_FALSE(NumberText::ToDouble("1,5", d));
    EXPECT_FALSE(NumberText::ToDouble("1e400", d));
    EXPECT_EQ(d, -2.25);
    float f = 1;
    EXPECT_TRUE(NumberText::ToFloat("3.5", f));
    EXPECT_EQ(f, 3.5f);
    EXPECT_FALSE(NumberText::ToFloat("1e39", f));
    EXPECT_EQ(f, 3.5f);
    EXPECT_TRUE(NumberText::ToFloat("inf", f));
    EXPECT_TRUE(std::isinf(f));
}

TEST(NumberText, FixedFormHasSixDecimals) {
    EXPECT_EQ(NumberText::FromDouble(1.5), "1.500000");
    // Values under half a millionth round to all zeros, and 1e300 prints 301 integer digits plus
    // the point and six decimals.
    EXPECT_EQ(NumberText::FromDouble(0.0000001), "0.000000");
    EXPECT_EQ(NumberText::FromDouble(-1234567.125), "-1234567.125000");
    EXPECT_EQ(NumberText::FromDouble(1e300).length(), 301u + 7u);
}

// A locale with a decimal comma, compiled into a temporary folder (none is
// installed here); empty when the locale sources are missing.
wxString CommaLocaleFolder(const TempHome& home) {
    const wxString folder = home.File("locales");
    wxMkdir(folder);
    wxArrayString output;
    wxArrayString errors;
    // Waits for localedef to finish; any nonzero status makes the caller skip the test.
    const long status = wxExecute("localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8", output,
                                  errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    return status == 0 ? folder : wxString();
}

TEST(NumberText, DecimalPointWhateverTheLocale) {
    TempHome home;
    const wxString folder = CommaLocaleFolder(home);
    if (folder.empty()) {
        GTEST_SKIP() << "localedef cannot build de_DE here";
    }
    wxString oldPath;
    // LOCPATH makes setlocale look in the temporary folder. Results are captured first, and the
    // locale and environment are restored before any ASSERT, whose early return would otherwise
    // leave later tests in the comma locale.
    const bool hadPath = wxGetEnv("LOCPATH", &oldPath);
    wxSetEnv("LOCPATH", folder);
    const bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const char point = *std::localeconv()->decimal_point;
    const wxString text = NumberText::FromDouble(2.5);
    double value = 0;
    const bool converts = NumberText::ToDouble("0.125", value);
    std::setlocale(LC_NUMERIC, "C");
    if (hadPath) {
        wxSetEnv("LOCPATH", oldPath);
    } else {
        wxUnsetEnv("LOCPATH");
    }
    ASSERT_TRUE(set);
    // Checking the separator proves that the comma locale really took effect before the
    // conversions are judged.
    ASSERT_EQ(point, ',');
    EXPECT_EQ(text, "2.500000");
    EXPECT_TRUE(converts);
    EXPECT_EQ(value, 0.125);
}

TEST(NumberText, LeadingDigits) {
    EXPECT_EQ(NumberText::LeadingDigits("2013"), 2013);
    EXPECT_EQ(NumberText::LeadingDigits("07x"), 7);
    EXPECT_EQ(NumberText::LeadingDigits("x7"), 0);
    EXPECT_EQ(NumberText::LeadingDigits(""), 0);
    EXPECT_EQ(NumberText::LeadingDigits("999999999"), 999999999);
    // Ten digits exceed what an int holds and give -1, and a text with no leading digit gives 0.
    EXPECT_EQ(NumberText::LeadingDigits("9999999999"), -1);
}

}  // namespace
