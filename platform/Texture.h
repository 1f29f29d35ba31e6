// Texture registry and upload: each distinct request (file name and flags)
// is loaded once for the life of the process.
#pragma once

#include "platform/Image.h"

#include <string>
#include <vector>

enum TextureFlags : unsigned {
    TextureNoMipmaps = 1,
    TextureClampS = 2,
    TextureClampT = 4,
    TextureFloatData = 16,
    // Set on the font's glyph textures; the upload does not look at it. It
    // stays because a request's flags are part of what it is (operator==):
    // without it a glyph request would equal a plain clamped one, and the
    // flags callers and tests know the glyphs by would change.
    TextureGlyph = 32,
};

struct TextureRequest {
    std::string fileName;
    unsigned flags;

    TextureRequest() : flags(0) {}
    TextureRequest(const std::string& initialFileName, unsigned initialFlags)
        : fileName(initialFileName), flags(initialFlags)
    {
    }
    bool operator==(const TextureRequest& other) const { return fileName == other.fileName && flags == other.flags; }
};

class Texture {
public:
    unsigned id;

    Texture() : id(0) {}
    int Bind();
};

struct TextureEntry {
    TextureRequest request;
    unsigned id;
    // Whether the file was read; a failed load is remembered, not retried.
    bool loaded = true;
};

// Every request loaded so far, in load order; failed loads stay too.
extern std::vector<TextureEntry> textureRegistry;

// Points texture at the request's texture, loading and uploading it the
// first time. False when the file could not be read (then, and on every
// later call for the request, texture holds a plain 2 by 2 texture).
bool LoadTexture(Texture& texture, TextureRequest request);
// Picks the reader by "tga", then "png", anywhere in the file name.
bool LoadImageFile(Image& image, TextureRequest request);
// A new OpenGL texture made from image, with filter, wrap and data type
// chosen by the request's flags.
int UploadTexture(Texture& texture, Image image, const TextureRequest& request);
