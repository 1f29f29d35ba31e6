// Builders for the TGA and PNG files that the reader tests and the fuzz
// seed generators write byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A TGA file: 18-byte header, image ID, colour map, then packets.
struct TgaFile {
    uint8_t imageType = 10;
    uint8_t colourMapType = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntryBits = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
    std::string id;
    std::string colourMap;
    std::string packets;

    // A run packet repeating one pixel (bytes in file order: blue, green,
    // red and, for 32 bits, alpha) count times, 1 to 128.
    TgaFile& Run(int count, const std::string& pixel);
    // A raw packet of the given pixels (1 to 128 of depth / 8 bytes each).
    TgaFile& Raw(const std::string& pixels);
    std::string Bytes() const;
};

// Bytes from a list of values 0 to 255.
std::string ByteString(std::initializer_list<int> values);

std::string BigEndian32(uint32_t value);
// A PNG chunk: length, type, data and a CRC.
std::string PngChunk(const std::string& type, const std::string& data);
std::string ZlibCompress(const std::string& data);

// A PNG file: signature, IHDR, the image data in IDAT chunks of at most
// idatSize bytes, IEND.
struct PngFile {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t bitDepth = 8;
    uint8_t colourType = 6;
    uint8_t compression = 0;
    uint8_t filter = 0;
    uint8_t interlace = 0;
    // The inflated data: each row a filter byte and 4 x width bytes.
    std::string rows;
    size_t idatSize = 1 << 20;

    std::string Header() const;
    std::string Bytes() const;
};

// Rows of RGBA pixels (4 x width bytes each) filtered with filters[r] for
// row r, as a PNG encoder would: the inflated data of a PNG.
std::string FilterRows(const std::vector<std::string>& rows, const std::vector<int>& filters);

} // namespace testsupport
