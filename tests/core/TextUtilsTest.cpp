/*
 * Checks the text helpers on small tables, mostly at their edges: empty input, empty patterns,
 * missing files and tolerance limits. File cases write into a temporary folder of their own.
 */
#include "core/TextUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

TEST(ReadTextFile, EveryLineEndsWithNewline)
{
    TempDir dir;
    // The text after the last newline counts as a line even when it is empty, so a file ending in
    // a newline gains a second one, and an empty file reads as a single newline.
    struct Case {
        const char* content;
        const char* expected;
    } cases[] = {
        {"a\nb", "a\nb\n"},
        {"a\nb\n", "a\nb\n\n"},
        {"", "\n"},
        {"one line", "one line\n"},
    };
    for (const Case& c : cases) {
        std::string path = dir.Write("f.txt", c.content);
        EXPECT_EQ(ReadTextFile(path), c.expected) << "content: " << c.content;
    }
}

TEST(ReadTextFile, MissingFileGivesEmptyText)
{
    // An empty result means the file could not be read, since even an empty file gives a newline.
    EXPECT_EQ(ReadTextFile("/nonexistent/file.txt"), "");
}

TEST(ReadTextFile, FolderEndsInsteadOfLoopingForever)
{
    TempDir dir;
    std::string text = ReadTextFile(dir.Path());
    // Both an empty text and a lone newline are accepted; what matters is that the call returns.
    EXPECT_LE(text.size(), 1u);
}

TEST(CountOccurrences, Table)
{
    // Matches do not overlap, so "aaaa" holds "aa" twice, not three times. An empty pattern counts
    // as 0.
    struct Case {
        const char* text;
        const char* what;
        int count;
    } cases[] = {
        {"aaaa", "aa", 2}, {"abc", "x", 0}, {"a\\nb\\nc", "\\n", 2}, {"", "a", 0}, {"abc", "", 0}, {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountOccurrences(c.text, c.what), c.count) << c.text << " / " << c.what;
}

TEST(ReplaceAll, Table)
{
    struct Case {
        const char* what;
        const char* with;
        const char* text;
        const char* result;
    } cases[] = {
        // clang-format off
        {"a", "aa", "aba", "aabaa"},     // replacements are not searched again
        {"x", "y", "abc", "abc"},        // no occurrence
        {"\\n", "\n", "a\\nb", "a\nb"},  // the layout file's escape
        {"", "zz", "abc", "abc"},        // empty pattern: unchanged, no endless loop
        {"abc", "", "abcabc", ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.what, c.with, c.text), c.result) << c.what << " in " << c.text;
}

TEST(FloatEquals, ToleranceIsStrict)
{
    EXPECT_TRUE(FloatEquals(1.0f, 1.007f));
    EXPECT_FALSE(FloatEquals(1.0f, 1.01f));
    // A difference of 0.008 is refused while 0.007 passed above, which pins the limit closely.
    EXPECT_FALSE(FloatEquals(0.0f, 0.008f));
    // 0 / 0 is not a number, and such a value equals nothing, not even itself.
    EXPECT_FALSE(FloatEquals(0.0f / 0.0f, 0.0f / 0.0f));
}

TEST(StringHelper, Table)
{
    EXPECT_TRUE(StringHelper("cba", 3, "abc"));
    EXPECT_FALSE(StringHelper("cbz", 3, "abd"));
    // The arguments are not interchangeable: "b" against "a" holds, "a" against "b" does not.
    EXPECT_TRUE(StringHelper("b", 1, "a"));
    EXPECT_TRUE(StringHelper("a", 1, "a"));
    EXPECT_FALSE(StringHelper("a", 1, "b"));
}
