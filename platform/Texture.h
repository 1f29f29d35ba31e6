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
};

struct TextureRequest {
    std::string fileName;
    unsigned flags;

    TextureRequest() : flags(0) {}
    TextureRequest(const std::string& fileName_, unsigned flags_) : fileName(fileName_), flags(flags_) {}
    bool operator==(const TextureRequest& other) const
    {
        return fileName == other.fileName && flags == other.flags;
    }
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
};

// Every request loaded so far, in load order; failed loads stay too.
extern std::vector<TextureEntry> textureRegistry;

bool LoadTexture(Texture& texture, TextureRequest request);
bool LoadImageFile(Image& image, TextureRequest request);
int UploadTexture(Texture& texture, Image image, const TextureRequest& request);
