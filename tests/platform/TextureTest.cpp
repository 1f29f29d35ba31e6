#include "platform/Texture.h"

#include "platform/OpenGL.h"
#include "tests/support/TestWindow.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testsupport::ByteString;
using testsupport::StderrCapture;
using testsupport::TempDir;
using testsupport::TgaFile;

namespace {

// Each test has a window of its own, so the texture names that earlier
// tests left in the process-wide registry belong to a context that is gone:
// every test starts from an empty registry.
class TextureTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        textureRegistry.clear();
    }
};

// A 2 by 1 TGA: a blue and a red pixel.
std::string SmallTga()
{
    // TGA stores a pixel as blue, green, red, so 255, 0, 0 is the blue one. The height is left at
    // the helper's default.
    TgaFile tga;
    tga.width = 2;
    tga.Raw(ByteString({255, 0, 0, 0, 0, 255}));
    return tga.Bytes();
}

// Reads from whatever texture is bound to GL_TEXTURE_2D, so the caller has to bind the one it
// means first.
GLint TexParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Leaves the texture bound. The buffer has four bytes per pixel, 8 for a 2 by 1 image, and must
// cover the whole level because glGetTexImage is given no size.
std::vector<unsigned char> Level0Bytes(const Texture& texture, int width, int height)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // With alignment 1 rows come back without padding and fill the buffer exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

} // namespace

TEST_F(TextureTest, RegistryLoadsEachRequestOnce)
{
    TempDir dir;
    const std::string path = dir.Write("once.tga", SmallTga());
    StderrCapture capture;

    Texture first;
    capture.Start();
    EXPECT_TRUE(LoadTexture(first, TextureRequest(path, 0)));
    EXPECT_EQ(capture.Stop(), "");
    EXPECT_NE(first.id, 0u);

    // The file is gone: a second load must not read it again.
    std::remove(path.c_str());
    capture.Start();
    // The same object asking again gets a different message from the fresh object below, but both
    // are served from the one registry entry.
    EXPECT_TRUE(LoadTexture(first, TextureRequest(path, 0)));
    EXPECT_EQ(capture.Stop(), "reassigning this texture\n");

    Texture second;
    capture.Start();
    EXPECT_TRUE(LoadTexture(second, TextureRequest(path, 0)));
    EXPECT_EQ(capture.Stop(), "not reloading texture\n");
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(textureRegistry.size(), 1u);
}

TEST_F(TextureTest, FlagsMakeDistinctTextures)
{
    TempDir dir;
    const std::string path = dir.Write("flags.tga", SmallTga());
    Texture plain, font;
    EXPECT_TRUE(LoadTexture(plain, TextureRequest(path, 0)));
    // 38 is 32 + 4 + 2. The path is the same, so the flags alone make this a second entry.
    EXPECT_TRUE(LoadTexture(font, TextureRequest(path, 38)));
    EXPECT_NE(plain.id, 0u);
    EXPECT_NE(font.id, 0u);
    EXPECT_NE(plain.id, font.id);
    // Has to stop the test on failure, since element 1 is read next.
    ASSERT_EQ(textureRegistry.size(), 2u);
    EXPECT_EQ(textureRegistry[1].request.flags, 38u);
    EXPECT_EQ(textureRegistry[1].id, font.id);
}

TEST_F(TextureTest, FilterAndWrapFollowTheFlags)
{
    // Bit 1 turns mipmaps off, bit 2 clamps S and bit 4 clamps T; bit 32 changes none of the
    // values checked here. So 38 (32 + 4 + 2) clamps both ways and keeps mipmaps, while 7 (4 + 2 +
    // 1) also drops them.
    const struct {
        unsigned flags;
        GLint minFilter, wrapS, wrapT;
    } cases[] = {
        {0, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT, GL_REPEAT},
        {1, GL_LINEAR, GL_REPEAT, GL_REPEAT},
        {2, GL_LINEAR_MIPMAP_NEAREST, GL_CLAMP_TO_EDGE, GL_REPEAT},
        {4, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE},
        {32, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT, GL_REPEAT},
        {38, GL_LINEAR_MIPMAP_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
        {7, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        Image image;
        // Four pixels wide, so level 1 is 2 wide when it exists; a level that was never made
        // reports width 0.
        image.Create(4, 4);
        Texture texture;
        EXPECT_EQ(UploadTexture(texture, image, TextureRequest("", c.flags)), 1);
        ASSERT_NE(texture.id, 0u);
        // The parameter and level queries below read the bound texture.
        texture.Bind();
        EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), c.wrapS);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), c.wrapT);
        // Mipmapped textures have their smaller levels.
        GLint level1Width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
        EXPECT_EQ(level1Width, (c.flags & 1) ? 0 : 2);
    }
}

TEST_F(TextureTest, ChannelsUploadAsClampedBytes)
{
    // Valid values truncate (0.5 gives 127); others are clamped first.
    const float values[] = {1.0f, 0.5f, 0.0f, 0.999f, 1.2f, -0.3f, NAN, 2.0f};
    // 0.5 * 255 = 127.5 gives 127 and 0.999 * 255 = 254.7 gives 254, so nothing is rounded up. NaN
    // must come out as 0.
    const unsigned char want[] = {255, 127, 0, 254, 255, 0, 0, 255};
    Image image;
    image.Create(2, 1);
    for (int i = 0; i < 8; ++i)
        image.GetData()[i] = values[i];
    // Runs with and without mipmaps, as level 0 must hold the same bytes either way.
    for (unsigned flags : {1u, 0u}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        Texture texture;
        UploadTexture(texture, image, TextureRequest("", flags));
        const std::vector<unsigned char> bytes = Level0Bytes(texture, 2, 1);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bytes[i], want[i]) << "channel " << i;
    }
}

TEST_F(TextureTest, FloatDataIsHandedOverAsItIs)
{
    Image image;
    image.Create(1, 1);
    const float values[] = {1.0f, 0.25f, 0.0f, 0.75f};
    std::copy(values, values + 4, image.GetData());
    Texture texture;
    UploadTexture(texture, image, TextureRequest("", TextureFloatData | TextureNoMipmaps));
    const std::vector<unsigned char> bytes = Level0Bytes(texture, 1, 1);
    // Here OpenGL converts the floats: 0.25 * 255 = 63.75 gives 64 and 0.75 * 255 = 191.25 gives
    // 191. The tolerance of 1 leaves the rounding to the driver.
    const int want[] = {255, 64, 0, 191};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(bytes[i], want[i], 1) << "channel " << i;
}

TEST_F(TextureTest, FileNamesPickTheReader)
{
    TempDir dir;
    const std::string tga = SmallTga();
    const struct {
        std::string name;
        bool loaded;
        std::string message;
    } cases[] = {
        {"picture.png.tga", true, ""},
        {"tgaimage.png", true, ""},
        {"plain.tga", true, ""},
        {"picture.bmp", false, "picture.bmp: Unsupported texture format\n"},
        {"missing.tga", false, "Error loading texture tga file 'missing.tga'\n"},
        {"missing.png", false, "Error opening missing.png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The .bmp file is written as well, so its failure comes from the name and not from a
        // missing file. The TGA bytes in tgaimage.png must load, so the ending alone does not pick
        // the reader.
        if (c.name.find("missing") == std::string::npos)
            dir.Write(c.name, tga);
        // Failing names are passed without the folder, which keeps the expected messages fixed.
        const std::string path = c.loaded ? dir.File(c.name) : c.name;
        Image image;
        StderrCapture capture;
        capture.Start();
        EXPECT_EQ(LoadImageFile(image, TextureRequest(path, 0)), c.loaded);
        EXPECT_EQ(capture.Stop(), c.message);
        EXPECT_EQ(image.GetWidth(), 2);
        // A failed load leaves a 2 by 2 image, while the file is 2 by 1: height tells them apart,
        // width does not.
        EXPECT_EQ(image.GetHeight(), c.loaded ? 1 : 2);
    }
}

TEST_F(TextureTest, FailedLoadsAreRememberedAndNotRetried)
{
    TempDir dir;
    const std::string path = dir.File("late.tga");
    StderrCapture capture;
    Texture texture;
    capture.Start();
    EXPECT_FALSE(LoadTexture(texture, TextureRequest(path, 0)));
    EXPECT_EQ(capture.Stop(), "Error loading texture tga file '" + path + "'\n");
    EXPECT_NE(texture.id, 0u); // a plain 2 by 2 texture stands in
    ASSERT_EQ(textureRegistry.size(), 1u);

    // Even once the file exists, the request keeps its failed texture.
    dir.Write("late.tga", SmallTga());
    Texture other;
    capture.Start();
    // The stored failure is returned again, although the file could now be read.
    EXPECT_FALSE(LoadTexture(other, TextureRequest(path, 0)));
    EXPECT_EQ(capture.Stop(), "not reloading texture\n");
    EXPECT_EQ(other.id, texture.id);

    Texture bmp;
    capture.Start();
    EXPECT_FALSE(LoadTexture(bmp, TextureRequest("picture.bmp", 0)));
    EXPECT_FALSE(LoadTexture(bmp, TextureRequest("picture.bmp", 0)));
    EXPECT_EQ(capture.Stop(), "picture.bmp: Unsupported texture format\nreassigning this texture\n");
    EXPECT_EQ(textureRegistry.size(), 2u);
}

TEST_F(TextureTest, LoadedFileBytesReachTheTexture)
{
    TempDir dir;
    Texture texture;
    ASSERT_TRUE(LoadTexture(texture, TextureRequest(dir.Write("bytes.tga", SmallTga()), TextureNoMipmaps)));
    const std::vector<unsigned char> bytes = Level0Bytes(texture, 2, 1);
    // Blue, then red, now in RGBA order; the file has no alpha, which comes out as 255.
    const unsigned char want[] = {0, 0, 255, 255, 255, 0, 0, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], want[i]) << "channel " << i;
}
