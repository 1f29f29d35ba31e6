// Writes the TGA fuzzing seeds into the folder given as the argument.
#include "tests/support/ImageFiles.h"
#include "tests/support/SeedFiles.h"

#include <string>
#include <vector>

using testsupport::TgaFile;

int main(int argc, char** argv)
{
    std::vector<std::string> files;

    TgaFile raw24;
    raw24.width = 4;
    raw24.height = 2;
    // 4 by 2 pixels at three bytes each, one raw packet.
    raw24.Raw(std::string(3 * 8, '\x40'));
    files.push_back(raw24.Bytes());

    TgaFile mixed32;
    mixed32.width = 3;
    mixed32.height = 3;
    mixed32.depth = 32;
    // 4 + 3 + 2 = 9 pixels fill the image. With rows of three, the first two packets each run over
    // the end of a row.
    mixed32.Run(4, "\x01\x02\x03\x04").Raw(std::string(4 * 3, '\x7f')).Run(2, "\xff\x00\xff\x80");
    files.push_back(mixed32.Bytes());

    TgaFile fields;
    fields.width = 2;
    fields.height = 2;
    fields.id = "seed";
    fields.colourMapType = 1;
    fields.colourMapLength = 2;
    fields.colourMapEntryBits = 24;
    // Two entries of 24 bits take 2 * 3 bytes.
    fields.colourMap = std::string(6, '\x11');
    fields.descriptor = 0x20;
    // A run of 128 for an image of four pixels, so it goes on past the end.
    fields.Run(128, "\x10\x20\x30");
    files.push_back(fields.Bytes());

    TgaFile wide;
    wide.width = 300;
    wide.height = 1;
    // 128 + 128 + 44 = 300 pixels; a TGA packet holds at most 128.
    wide.Run(128, "\x00\x00\x00").Run(128, "\x01\x01\x01").Raw(std::string(3 * 44, '\x02'));
    files.push_back(wide.Bytes());
    return testsupport::WriteSeedFiles(argc, argv, ".tga", files);
}
