/*
 * Checks that reading a whole file and opening it as a stream accept the same paths and keep to
 * the same byte limit. The fixture fills a temporary folder with one entry of each kind, and a
 * table runs every entry through both functions. The later tests cover binary content and files
 * that yield more than their size promised, where the whole read fails but the stream delivers
 * bytes up to the limit and then reports an error.
 */
#include "core/RegularFile.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testsupport::TempDir;

namespace {

// A FIFO nobody writes would block an open that waits for a writer: the
// alarm's signal then ends the test instead of the suite's time limit.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        alarm(10);
        // 11 + 12 = 23 bytes, the length on which the limits 23 and 22 in the table rest.
        text = dir.Write("text", "first line\nsecond line\n");
        ASSERT_EQ(symlink(text.c_str(), dir.File("link to text").c_str()), 0);
        ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
        ASSERT_EQ(symlink("/dev/zero", dir.File("link to zero").c_str()), 0);
        ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
    }
    // Cancels the pending alarm, which would otherwise go off during a later test.
    void TearDown() override { alarm(0); }

    TempDir dir;
    std::string text;
};

struct Case {
    const char* what;
    std::string path;
    size_t limit;
    bool read;
};

std::vector<Case> Cases(const TempDir& dir, const std::string& text)
{
    return {
        {"regular file", text, 1000, true},
        {"regular file as long as the limit", text, 23, true},
        {"regular file one byte over the limit", text, 22, false},
        {"link to a regular file", dir.File("link to text"), 1000, true},
        {"missing file", dir.File("missing"), 1000, false},
        {"FIFO that nobody writes", dir.File("fifo"), 1000, false},
        {"device", "/dev/zero", 1000, false},
        {"link to a device", dir.File("link to zero"), 1000, false},
        {"folder", dir.File("folder"), 1000, false},
    };
}

TEST_F(RegularFileTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    for (const Case& c : Cases(dir, text)) {
        // Filled beforehand to show that a failed read empties the output instead of leaving old
        // content.
        std::string bytes = "left over";
        EXPECT_EQ(ReadRegularFile(c.path, c.limit, bytes), c.read) << c.what;
        EXPECT_EQ(bytes, c.read ? "first line\nsecond line\n" : "") << c.what;

        FILE* file = OpenRegularFile(c.path, c.limit);
        EXPECT_EQ(file != nullptr, c.read) << c.what;
        if (file) {
            char line[64];
            ASSERT_NE(fgets(line, sizeof line, file), nullptr);
            EXPECT_STREQ(line, "first line\n");
            ASSERT_NE(fgets(line, sizeof line, file), nullptr);
            EXPECT_STREQ(line, "second line\n");
            EXPECT_EQ(fgets(line, sizeof line, file), nullptr);
            // Reading exactly up to the limit must look like a plain end of file; the error flag
            // is kept for content beyond it.
            EXPECT_FALSE(ferror(file)) << c.what;
            EXPECT_EQ(fclose(file), 0);
        }
    }
}

TEST_F(RegularFileTest, BytesComeAsTheyAre)
{
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once.
    const std::string bytes("\0\r\n\xff", 4);
    std::vector<unsigned char> read;
    ASSERT_TRUE(ReadRegularFile(dir.Write("binary", bytes), 4, read));
    EXPECT_EQ(read, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // The vector still holds the four bytes from before, so this also shows that an empty file
    // clears it, and that a limit of 0 admits one.
    EXPECT_TRUE(ReadRegularFile(dir.Write("empty", ""), 0, read));
    EXPECT_TRUE(read.empty());
}

// Files of /proc report a size of 0 and give more.
TEST_F(RegularFileTest, FilesGivingMoreThanTheyReportStopAtTheLimit)
{
    std::string status;
    ASSERT_TRUE(ReadRegularFile("/proc/self/status", 1 << 20, status));
    EXPECT_EQ(status.compare(0, 5, "Name:"), 0) << status;
    EXPECT_FALSE(ReadRegularFile("/proc/self/status", 16, status));
    EXPECT_EQ(status, "");

    // Opening succeeds because the reported size of 0 is within the limit; the excess is noticed
    // only while reading, after 16 bytes.
    FILE* file = OpenRegularFile("/proc/self/status", 16);
    ASSERT_NE(file, nullptr);
    char buffer[64];
    EXPECT_EQ(fread(buffer, 1, sizeof buffer, file), 16u);
    EXPECT_TRUE(ferror(file));
    fclose(file);
}

TEST_F(RegularFileTest, AStreamStopsWhereAGrowingFileOutgrowsTheLimit)
{
    const std::string path = dir.Write("growing", "0123456789");
    FILE* file = OpenRegularFile(path, 10);
    ASSERT_NE(file, nullptr);
    // Rewritten after the opening check passed with 10 bytes and before anything was read, so only
    // the stream itself can enforce the limit.
    dir.Write("growing", "0123456789 and more written since");
    char buffer[64];
    EXPECT_EQ(fread(buffer, 1, sizeof buffer, file), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_TRUE(ferror(file));
    fclose(file);
}

} // namespace
