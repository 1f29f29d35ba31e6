/*
 * Builds TGA and PNG files in memory as strings of bytes. Packet calls on a TgaFile append to its
 * stored data, and Bytes puts the header in front; for PNG, FilterRows prepares the rows, which
 * Bytes then compresses, splits and wraps in chunks. Header fields are written as set and not
 * checked against the pixel data, so a file can contradict itself.
 */
#include "tests/support/ImageFiles.h"

#include <cstdlib>
#include <zlib.h>

namespace testsupport {

static std::string LittleEndian16(uint16_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

TgaFile& TgaFile::Run(int count, const std::string& pixel)
{
    // The top bit marks a run and the low seven bits hold count - 1, so a count of 3 gives 0x82.
    packets += static_cast<char>(0x80 | (count - 1));
    packets += pixel;
    return *this;
}

TgaFile& TgaFile::Raw(const std::string& pixels)
{
    // Uses depth as it is now, so set depth before adding packets: 6 bytes at 24 bits are 2
    // pixels, and the packet byte is 1.
    const size_t count = pixels.size() / (depth / 8);
    packets += static_cast<char>(count - 1);
    packets += pixels;
    return *this;
}

std::string TgaFile::Bytes() const
{
    std::string out;
    out += static_cast<char>(id.size());
    out += static_cast<char>(colourMapType);
    out += static_cast<char>(imageType);
    out += LittleEndian16(0);
    out += LittleEndian16(colourMapLength);
    out += static_cast<char>(colourMapEntryBits);
    out += LittleEndian16(0) + LittleEndian16(0);
    out += LittleEndian16(width) + LittleEndian16(height);
    out += static_cast<char>(depth);
    out += static_cast<char>(descriptor);
    return out + id + colourMap + packets;
}

std::string ByteString(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

std::string BigEndian32(uint32_t value)
{
    return ByteString({static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xFF),
                       static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)});
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    // The CRC covers the type and the data but not the length.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return BigEndian32(static_cast<uint32_t>(data.size())) + body + BigEndian32(static_cast<uint32_t>(crc));
}

std::string ZlibCompress(const std::string& data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
    // compress has replaced size, at first the buffer's capacity, with the number of bytes
    // written.
    out.resize(size);
    return out;
}

std::string PngFile::Header() const
{
    return BigEndian32(width) + BigEndian32(height) +
           ByteString({bitDepth, colourType, compression, filter, interlace});
}

std::string PngFile::Bytes() const
{
    std::string out = ByteString({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    out += PngChunk("IHDR", Header());
    const std::string data = ZlibCompress(rows);
    // The step is idatSize, so it must not be 0. With 10, 25 compressed bytes become chunks of 10,
    // 10 and 5.
    for (size_t at = 0; at < data.size(); at += idatSize)
        out += PngChunk("IDAT", data.substr(at, idatSize));
    return out + PngChunk("IEND", "");
}

static int Paeth(int left, int up, int upperLeft)
{
    const int p = left + up - upperLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upperLeft);
    // Ties go to left, then up, then upperLeft; a decoder must choose in the same order to restore
    // the bytes.
    if (pa <= pb && pa <= pc)
        return left;
    return pb <= pc ? up : upperLeft;
}

std::string FilterRows(const std::vector<std::string>& rows, const std::vector<int>& filters)
{
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        out += static_cast<char>(filters[r]);
        for (size_t i = 0; i < row.size(); ++i) {
            // Neighbours come from the unfiltered rows, one 4-byte pixel back or one row up, and
            // count as 0 outside the image. Rows must be equally long.
            const int left = i >= 4 ? static_cast<unsigned char>(row[i - 4]) : 0;
            const int up = r > 0 ? static_cast<unsigned char>(rows[r - 1][i]) : 0;
            const int upperLeft = r > 0 && i >= 4 ? static_cast<unsigned char>(rows[r - 1][i - 4]) : 0;
            int predictor = 0;
            switch (filters[r]) {
            case 1: predictor = left; break;
            case 2: predictor = up; break;
            case 3: predictor = (left + up) / 2; break;
            case 4: predictor = Paeth(left, up, upperLeft); break;
            default: break;
            }
            // The difference wraps modulo 256: 5 with predictor 10 is stored as 251.
            out += static_cast<char>(static_cast<unsigned char>(row[i]) - predictor);
        }
    }
    return out;
}

} // namespace testsupport
