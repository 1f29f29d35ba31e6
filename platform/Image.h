// In-memory picture: width, height and RGBA pixels as floats from 0 to 1,
// plus procedural operations (noise, blur, shift, combine, ...).
// Copies share one pixel array; loading new pixels gives this image a new
// array and leaves the old one to the copies that still hold it.
#pragma once

#include "platform/Vector4.h"

#include <cstddef>
#include <memory>
#include <vector>

class Image {
public:
    Image(); // 2 by 2

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    float* GetData() const { return data.get(); }
    int GetBitsPerPixel() const { return 32; }

    // 3 (without alpha) or 4 bytes a pixel. False (0) with a message for a
    // size that is not positive or too large; the image is then unchanged.
    int FromBytes(int newWidth, int newHeight, bool hasAlpha, const unsigned char* bytes);
    // Every pixel (0, 0, 0, 1). False (0) with a message for a size that
    // is not positive or too large; the image is then unchanged.
    int Create(int newWidth, int newHeight);

    int Invert(bool alpha);
    int Clamp();
    int Normalize();

    float Noise(int x, int y) const;
    float SmoothNoise(int x, int y) const;
    float CosineInterpolate(float a, float b, float t) const;
    float InterpolatedNoise(float x, float y) const;
    int PerlinNoise(int octaves, float frequency, float amplitude, float frequencyFactor, float amplitudeFactor);

    int Blur(int radius);
    int Shift(int dx, int dy, Vector4 fill);
    int Combine(int operation1, int operation2, const Image& other);

    // Both sides positive and at most a bounded pixel count (refuses absurd
    // sizes from files).
    static bool ValidSize(int width, int height);

private:
    // A fresh array for a valid size (old one left to any copies); false
    // with a message otherwise.
    bool Allocate(int newWidth, int newHeight);
    size_t PixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width) + x; }

    int width;
    int height;
    std::shared_ptr<float[]> data;
};
