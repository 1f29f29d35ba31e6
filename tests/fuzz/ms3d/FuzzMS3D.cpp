// Feeds arbitrary bytes to the MilkShape 3D reader straight from memory,
// then prepares, re-normals and animates whatever it read. Materials upload
// their colour maps, so a small window gives the reader its GL context.
// Every input starts from the same state: the textures and vertex buffers
// an input made are deleted and the texture registry emptied after it.
#include "models/MS3DModel.h"
#include "platform/OpenGL.h"
#include "platform/Texture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/fuzz/QuietStderrFlag.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Posing and animation cost some matrix products per bone and one per
// skinned vertex or key in every pass; past this much per input (about a
// hundred bones) only the reading and the normals run, so that long chains
// and large skins do not slow the fuzzing down. Chains a thousand deep are
// posed by the reader's tests.
const size_t maxBoneWork = 1000;

size_t BoneWork(const Model& model)
{
    size_t work = 0;
    for (const Bone* bone : model.bones)
        work += 10 + bone->vertices.size() + bone->positionKeys.size() + bone->rotationKeys.size();
    return work;
}

// Back to the state before the input: no textures registered, no GL
// objects of its own left.
void ForgetInput(Model& model)
{
    for (TextureEntry& entry : textureRegistry)
        glDeleteTextures(1, &entry.id);
    if (model.positionBuffer) {
        const GLuint buffers[] = {model.positionBuffer, model.colourBuffer, model.normalBuffer, model.texCoordBuffer};
        glDeleteBuffers(4, buffers);
    }
    textureRegistry.clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    testsupport::AddQuietStderrFlag(argc, argv);
    // Without a context the first colour map would crash in the driver,
    // which would read as a crash of the reader.
    if (!testsupport::OpenGLWindow(64, 64)) {
        fprintf(stderr, "fuzz_ms3d: no OpenGL window\n");
        exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MS3DModel model;
    model.LoadFromMemory(reinterpret_cast<const char*>(data), size, "fuzz.ms3d");
    if (BoneWork(model) <= maxBoneWork) {
        model.Prepare(1);
        model.ComputeNormals(false);
        model.Animate(size > 0 ? static_cast<float>(data[0]) - 100 : 0);
        model.Prepare(0);
    } else {
        model.ComputeNormals(false);
    }
    ForgetInput(model);
    return 0;
}
