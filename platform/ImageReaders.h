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

bool LoadTGA(Image& image, TextureRequest request);
bool LoadPNG(Image& image, TextureRequest request);

// name is used only in the messages.
bool DecodeTGA(Image& image, const unsigned char* bytes, size_t size, const std::string& name);
bool DecodePNG(Image& image, const unsigned char* bytes, size_t size, const std::string& name);

// Big-endian cursor over a file's bytes, read in place. Reads past the end
// give 0 and never leave the bytes.
class BigEndianReader {
public:
    BigEndianReader(const unsigned char* initialBytes, size_t initialSize);

    uint8_t ReadByte();
    uint32_t ReadU32();
    // Copies the next count bytes (count must not exceed Remaining()).
    void ReadBytes(unsigned char* out, size_t count);
    void Skip(size_t count);
    size_t Remaining() const { return size - position; }
    // The next byte's place in the file.
    const unsigned char* Current() const { return bytes + position; }

private:
    const unsigned char* bytes;
    size_t size;
    size_t position;
};
