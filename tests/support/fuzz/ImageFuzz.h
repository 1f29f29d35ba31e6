// The body shared by the image-reader fuzz targets: decode the input from
// memory and, when it is accepted, read every pixel of the result.
#pragma once

#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace testsupport {

template <class Decoder> int FuzzImageDecoder(Decoder decode, const uint8_t* data, size_t size, const std::string& name)
{
    Image image;
    if (!decode(image, data, size, name))
        return 0;
    if (!Image::ValidSize(image.GetWidth(), image.GetHeight()))
        std::abort();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 4;
    const float* pixels = image.GetData();
    for (size_t i = 0; i < count; ++i)
        if (!(pixels[i] >= 0.0f && pixels[i] <= 1.0f))
            std::abort();
    return 0;
}

} // namespace testsupport
