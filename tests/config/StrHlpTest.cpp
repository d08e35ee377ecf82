/*
 * Tests StrHlp's field splitting, its backslash path helpers and its counting, each against
 * literal expected results. GetField is also checked to leave its answer in the member result, as
 * well as returning it.
 */
#include <gtest/gtest.h>

#include "StrHlp.h"

namespace {

struct FieldCase {
    int index;
    const char* text;
    const char* field;
};

TEST(StrHlp, GetField) {
    // The table pins the edge cases: an index past the end (5) or below zero (-1) gives the first
    // field, a text without '|' gives the whole text for any index, and empty fields, leading or
    // trailing, come back as empty strings.
    const FieldCase cases[] = {
        {0, "a|b|c", "a"},  {1, "a|b|c", "b"}, {2, "a|b|c", "c"}, {5, "a|b|c", "a"},
        {-1, "a|b|c", "a"}, {1, "a||c", ""},   {2, "a|b|", ""},   {0, "abc", "abc"},
        {1, "abc", "abc"},  {0, "", ""},       {0, "|x", ""},     {1, "|x", "x"},
    };
    StrHlp helper;
    for (const FieldCase& c : cases) {
        EXPECT_EQ(helper.GetField(c.index, c.text, '|'), c.field) << c.index << " " << c.text;
        EXPECT_EQ(helper.result, c.field);
    }
}

TEST(StrHlp, BackslashPaths) {
    StrHlp helper;
    EXPECT_EQ(helper.GetFileName("C:\\dir\\file.txt"), "file.txt");
    EXPECT_EQ(helper.GetFileName("file.txt"), "file.txt");
    EXPECT_EQ(helper.GetFileName(""), "");
    // A path ending in a backslash has an empty file name. GetDirectory keeps the trailing
    // backslash. ReplaceExtension on a name without a dot returns only the new extension.
    EXPECT_EQ(helper.GetFileName("C:\\dir\\"), "");
    EXPECT_EQ(helper.GetDirectory("C:\\dir\\file.txt"), "C:\\dir\\");
    EXPECT_EQ(helper.GetDirectory("file.txt"), "");
    EXPECT_EQ(helper.ReplaceExtension("C:\\dir\\file.txt", "bak"), "C:\\dir\\file.bak");
    EXPECT_EQ(helper.ReplaceExtension("noext", "bak"), "bak");
}

TEST(StrHlp, Counting) {
    StrHlp helper;
    EXPECT_EQ(helper.CountChar('|', "a|b||"), 3);
    EXPECT_EQ(helper.CountChar('|', ""), 0);
    // "a|b||" has three separators and four fields, so for non-empty text the field count is one
    // more than the separator count; the empty text has zero fields.
    EXPECT_EQ(helper.CountFields("a|b||", '|'), 4);
    EXPECT_EQ(helper.CountFields("a", '|'), 1);
    EXPECT_EQ(helper.CountFields("", '|'), 0);
}

}  // namespace
