/*
 * Turns texture requests into OpenGL textures and reuses the result when an equal request comes
 * again. LoadTexture searches textureRegistry first; on a miss it decodes the file through
 * LoadImageFile, uploads the pixels and records the outcome. Binding and uploading need a current
 * OpenGL context.
 */
#include "platform/Texture.h"

#include "core/Report.h"

#include "platform/ImageReaders.h"
#include "platform/OpenGL.h"

#include <cstdio>

std::vector<TextureEntry> textureRegistry;

namespace {

// Values outside 0..1 (and NaN) are clamped first, so they cannot wrap.
unsigned char ChannelToByte(float value)
{
    // The test is negated because NaN fails every comparison, so it lands here too.
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        value = 1.0f;
    // The cast truncates: 0.5 gives 127.5 and is stored as 127.
    return static_cast<unsigned char>(static_cast<int>(value * 255.0f));
}

} // namespace

int Texture::Bind()
{
    glBindTexture(GL_TEXTURE_2D, id);
    return 1;
}

bool LoadTexture(Texture& texture, TextureRequest request)
{
    for (const TextureEntry& entry : textureRegistry) {
        if (!(entry.request == request))
            continue;
        if (texture.id != entry.id) {
            texture.id = entry.id;
            ReportLine("not reloading texture");
        } else {
            ReportLine("reassigning this texture");
        }
        // Failures are remembered as well: an equal request returns false again without another
        // try at the file.
        return entry.loaded;
    }
    texture.id = 0;
    Image image;
    const bool loaded = LoadImageFile(image, request);
    // This runs even after a failed load, with the image as it was constructed, so the entry below
    // records the id made here either way.
    UploadTexture(texture, image, request);
    TextureEntry entry;
    entry.request = request;
    entry.id = texture.id;
    entry.loaded = loaded;
    textureRegistry.push_back(entry);
    return loaded;
}

bool LoadImageFile(Image& image, TextureRequest request)
{
    if (request.fileName.find("tga") != std::string::npos)
        return LoadTGA(image, request);
    if (request.fileName.find("png") != std::string::npos)
        return LoadPNG(image, request);
    ReportLine(request.fileName + ": Unsupported texture format");
    return false;
}

int UploadTexture(Texture& texture, Image image, const TextureRequest& request)
{
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    const bool noMipmaps = (request.flags & TextureNoMipmaps) != 0;
    // A mipmap filter on a texture with only level 0 would leave it incomplete, hence GL_LINEAR in
    // that case.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, noMipmaps ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (request.flags & TextureClampS)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    if (request.flags & TextureClampT)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Every image reports 32 bits, so this is always GL_RGBA; the test stays
    // so that the internal format keeps following the image's own depth.
    const GLint internalFormat = image.GetBitsPerPixel() == 32 ? GL_RGBA : GL_RGB;

    const int width = image.GetWidth(), height = image.GetHeight();
    const size_t channels = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Declared outside the branch below because pixels may point into it until OpenGL has copied
    // the data.
    std::vector<unsigned char> bytes;
    const void* pixels = image.GetData();
    GLenum type = GL_FLOAT;
    if (!(request.flags & TextureFloatData)) {
        bytes.resize(channels);
        const float* data = image.GetData();
        for (size_t i = 0; i < channels; ++i)
            bytes[i] = ChannelToByte(data[i]);
        pixels = bytes.data();
        type = GL_UNSIGNED_BYTE;
    }
    // gluBuild2DMipmaps makes all the levels itself, while glTexImage2D fills level 0 alone.
    if (noMipmaps)
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, type, pixels);
    else
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, GL_RGBA, type, pixels);
    return 1;
}
