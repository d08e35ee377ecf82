/*
 * Converts between numbers and decimal text through std::from_chars and std::to_chars, which use
 * the C locale whatever the user's locale is. Every reading goes through Parse, which skips
 * leading white space and one plus sign, then requires the converter to consume the whole rest of
 * the text.
 */
#include "NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

template <typename T>
bool NumberText::Parse(const wxString& text, T& value) {
    const std::string utf8 = text.utf8_string();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin))) {
        ++begin;
    }
    // from_chars takes a minus sign but not a plus sign.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-') {
        // " +7" reads as 7, while "+-7" keeps its plus and fails.
        ++begin;
    }
    T parsed{};
    const std::from_chars_result r = std::from_chars(begin, end, parsed);
    // Rejects empty or all-space text, out-of-range numbers and trailing characters: "12 " fails,
    // and so does "1.5" read as an int.
    if (r.ec != std::errc() || r.ptr != end || begin == end) {
        return false;
    }
    value = parsed;
    return true;
}

bool NumberText::ToInt(const wxString& text, int& value) {
    return Parse(text, value);
}

bool NumberText::ToInt64(const wxString& text, wxInt64& value) {
    long long parsed = 0;
    if (!Parse(text, parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool NumberText::ToDouble(const wxString& text, double& value) {
    return Parse(text, value);
}

bool NumberText::ToFloat(const wxString& text, float& value) {
    // Parsed as a double first so a value beyond float's range is caught instead of being
    // narrowed.
    double parsed = 0;
    if (!Parse(text, parsed)) {
        return false;
    }
    // Narrowing a finite value beyond float's range is undefined.
    if (std::isfinite(parsed) && std::fabs(parsed) > std::numeric_limits<float>::max()) {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

wxString NumberText::FromDouble(double value) {
    char buffer[400];  // the longest fixed form of a double is 310 digits
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return wxString::FromUTF8(buffer, r.ptr - buffer);
}

int NumberText::LeadingDigits(const wxString& text) {
    int value = 0;
    int digits = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        // At most nine digits keep value below 1,000,000,000, within int.
        if (++digits > 9) {
            return -1;
        }
        value = value * 10 + static_cast<int>(c.GetValue() - '0');
    }
    return value;
}
