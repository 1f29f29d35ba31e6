// TGA (run-length true colour, 24 or 32 bits) and PNG (8-bit RGBA, not
// interlaced) readers. The file functions read the whole file and decode
// it from memory; the decoders treat their bytes as hostile: a bad file
// gives one line on stderr and false, with the image left unchanged.
#pragma once

#include "platform/Image.h"
#include "platform/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool LoadTGA(Image& image, TextureRequest request);
bool LoadPNG(Image& image, TextureRequest request);

// name is used only in the messages.
bool DecodeTGA(Image& image, const unsigned char* bytes, size_t size, const std::string& name);
bool DecodePNG(Image& image, const unsigned char* bytes, size_t size, const std::string& name);

// Big-endian cursor over a file held in 16-bit words (first byte of a pair
// in the high half). Reads past the end give 0 and never leave the words.
class BigEndianReader {
public:
    BigEndianReader(const unsigned char* bytes, size_t size);

    uint8_t ReadByte();
    uint32_t ReadU32();
    // Copies the next count bytes (count must not exceed Remaining()).
    void ReadBytes(unsigned char* out, size_t count);
    void Skip(size_t count);
    size_t Remaining() const { return size - Position(); }

private:
    size_t Position() const { return 2 * static_cast<size_t>(index) + (lowHalf ? 1 : 0); }

    std::vector<uint16_t> words;
    size_t size;
    size_t index;
    uint32_t lowHalf;
};
