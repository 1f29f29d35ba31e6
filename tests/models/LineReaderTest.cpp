#include "models/LineReader.h"
#include "models/Model.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
        for (size_t chunk : {(size_t)1, (size_t)257, (size_t)300, LineReader::defaultChunk}) {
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
