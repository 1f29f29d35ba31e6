// Tests LineReader.cpp against Model::ReadLine of Model.cpp, whose lines it must hand out.
#include "models/LineReader.h"
#include "models/Model.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// Every line Model::ReadLine hands out from the file until its end.
std::vector<std::string> ReadLineLines(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "r");
    Model model;
    std::vector<std::string> lines;
    for (bool atEnd = false;;) {
        std::string line = model.ReadLine(file, &atEnd);
        if (atEnd)
            break;
        lines.push_back(line);
    }
    fclose(file);
    return lines;
}

std::vector<std::string> ReaderLines(LineReader& reader)
{
    std::vector<std::string> lines;
    size_t length;
    while (const char* line = reader.Next(&length)) {
        EXPECT_EQ(line[length], 0);
        lines.emplace_back(line, length);
    }
    EXPECT_EQ(reader.Next(), nullptr); // and it stays at the end
    return lines;
}

// Text from a small alphabet rich in what the line rules look at:
// newlines, slashes, NULs, carriage returns and lines past 255 characters.
std::string RandomText(uint64_t& state)
{
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    static const char alphabet[] = {'a', 'b', '/', '/', '\n', '\n', '\n', '\0', ' ', '\r', '1', '"'};
    std::string text;
    size_t size = next() % 2000;
    while (text.size() < size) {
        if (next() % 40 == 0) // a long run without a newline
            text += std::string(200 + next() % 400, 'x');
        text += alphabet[next() % sizeof alphabet];
    }
    return text;
}

// The lines as a reader that peeks first takes them: a peeked line up to
// its newline when Take agrees, through Next otherwise. takenInPlace counts
// the lines taken where they lay.
std::vector<std::string> PeekedLines(LineReader& reader, int& takenInPlace)
{
    std::vector<std::string> lines;
    for (;;) {
        if (const char* text = reader.Peek()) {
            const char* end = text;
            while (*end && *end != '\n')
                ++end;
            std::string line(text, end);
            if (*end && reader.Take(end)) {
                lines.push_back(line);
                ++takenInPlace;
                continue;
            }
        }
        size_t length;
        const char* line = reader.Next(&length);
        if (!line)
            return lines;
        lines.emplace_back(line, length);
    }
}

} // namespace

// The reader must hand out exactly the lines Model::ReadLine does, from a
// file or from memory, whatever the chunk size: the bytes of the last
// characters, NULs, comments and 255-character pieces all fall at chunk
// boundaries somewhere in these texts.
TEST(LineReaderTest, HandsOutWhatReadLineDoes)
{
    TempDir dir;
    uint64_t state = 0x2545F4914F6CDD1Dull;
    std::vector<std::string> texts = {"",
                                      "\n",
                                      "x",
                                      "a\n// b\nc\n",
                                      std::string(255, 'y') + "\nz\n",
                                      std::string(254, 'y') + "\nz",
                                      std::string("ab\0cd\n/\0/x\n", 11),
                                      std::string("\0\nq\n", 4)};
    for (int i = 0; i < 400; ++i)
        texts.push_back(RandomText(state));
    for (size_t t = 0; t < texts.size(); ++t) {
        SCOPED_TRACE("text " + std::to_string(t));
        const std::string& text = texts[t];
        std::string path = dir.Write("lines.txt", text);
        std::vector<std::string> expected = ReadLineLines(path);
        for (size_t chunk : std::initializer_list<size_t>{1, 257, 300, LineReader::defaultChunk}) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            LineReader memory(text.data(), text.size(), chunk);
            EXPECT_EQ(ReaderLines(memory), expected);
            FILE* file = fopen(path.c_str(), "r");
            LineReader stream(file, chunk);
            EXPECT_EQ(ReaderLines(stream), expected);
            fclose(file);
        }
    }
}

// Lines taken in place where Peek finds them, and through Next where it
// does not, are the lines Next alone hands out: never a comment, an empty
// line, a line cut at a NUL or a piece of a long line taken whole.
TEST(LineReaderTest, PeekedLinesAreTheLinesNextHandsOut)
{
    uint64_t state = 0x9E3779B97F4A7C15ull;
    std::vector<std::string> texts;
    std::string numbers;
    for (int i = 0; i < 300; ++i)
        numbers += "0 " + std::to_string(i) + " " + std::to_string(i * 7) + "\n";
    texts.push_back(numbers);
    // Every kind of line the rules look at, among many plain ones.
    for (const std::string& odd : {std::string(300, 'y') + "\n", std::string(254, 'y') + "\n",
                                   std::string(255, 'y') + "\n", std::string("a//b\n"), std::string("a/b\n"),
                                   std::string("\n\n"), std::string("ab\0cd\n", 6), std::string("\r\n")})
        texts.push_back(numbers + odd + numbers);
    for (int i = 0; i < 200; ++i)
        texts.push_back(numbers + RandomText(state) + numbers);
    int takenInPlace = 0;
    for (size_t t = 0; t < texts.size(); ++t) {
        SCOPED_TRACE("text " + std::to_string(t));
        const std::string& text = texts[t];
        for (size_t chunk : std::initializer_list<size_t>{257, 300, 1000, LineReader::defaultChunk}) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            LineReader plain(text.data(), text.size(), chunk), peeking(text.data(), text.size(), chunk);
            std::vector<std::string> expected = ReaderLines(plain);
            ASSERT_EQ(PeekedLines(peeking, takenInPlace), expected);
            EXPECT_EQ(peeking.Left(), 0u);
        }
    }
    EXPECT_GT(takenInPlace, 100000);
}

// The text Peek gives may be read readAhead bytes past its end, also
// where it runs to the end of a chunk; a read beyond shows under the
// sanitizers.
TEST(LineReaderTest, PeekedTextMayBeReadAheadOf)
{
    const std::string text = std::string(700, '1') + "\n" + std::string(300, '2');
    for (size_t chunk : std::initializer_list<size_t>{256, 257, 300, 1000}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        LineReader reader(text.data(), text.size(), chunk);
        int peeked = 0;
        for (;;) {
            if (const char* line = reader.Peek()) {
                const char* end = line;
                while (*end && *end != '\n')
                    ++end;
                int sum = 0;
                for (size_t k = 1; k <= LineReader::readAhead; ++k)
                    sum += end[k];
                EXPECT_GE(sum, 0);
                ++peeked;
            }
            if (!reader.Next())
                break;
        }
        EXPECT_GT(peeked, 0);
    }
}

TEST(LineReaderTest, LeftCountsTheBytesNotHandedOut)
{
    const std::string text = "first\n// note\nsecond\n";
    TempDir dir;
    std::string path = dir.Write("lines.txt", text);
    FILE* file = fopen(path.c_str(), "r");
    LineReader stream(file, 256);
    LineReader memory(text.data(), text.size());
    for (LineReader* reader : {&stream, &memory}) {
        EXPECT_EQ(reader->Left(), text.size());
        reader->Next();
        EXPECT_EQ(reader->Left(), text.size() - 6);
        reader->Next(); // the comment goes with it
        EXPECT_EQ(reader->Left(), 0u);
        EXPECT_EQ(reader->Next(), nullptr);
    }
    fclose(file);
}

// Take refuses what Next would not hand out as one line: a line of 255
// characters or more before its newline, or an end that is no newline.
TEST(LineReaderTest, TakeRefusesWhatIsNotOneLine)
{
    std::string text = std::string(254, 'a') + "\n" + std::string(255, 'b') + "\nc d\nf\n" + std::string(300, 'e');
    LineReader reader(text.data(), text.size());
    const char* line = reader.Peek();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(reader.Take(line + 253)); // no newline there
    EXPECT_TRUE(reader.Take(line + 254));
    line = reader.Peek();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(reader.Take(line + 255)); // its newline, but fgets stops short of it
    size_t length;
    reader.Next(&length);
    EXPECT_EQ(length, 254u); // the first 255 characters, the last one dropped
    line = reader.Peek();    // past the lone newline, an empty line
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, 3), "c d");
    EXPECT_FALSE(reader.Take(line + 1));
    EXPECT_TRUE(reader.Take(line + 3));
    line = reader.Peek();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(reader.Take(line + 1));
    line = reader.Peek(); // 300 characters and no newline
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(reader.Take(line + 299));
    reader.Next(&length);
    EXPECT_EQ(length, 254u);
    EXPECT_EQ(reader.Peek(), nullptr); // fewer than 256 characters left: Next decides
    reader.Next(&length);
    EXPECT_EQ(length, 44u); // no newline: its last character dropped
    EXPECT_EQ(reader.Next(), nullptr);
}
