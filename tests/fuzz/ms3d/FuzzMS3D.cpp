// Feeds arbitrary bytes to the MilkShape 3D reader through a temporary file,
// then prepares, animates and re-normals whatever it read. Materials upload
// their colour maps, so a small window gives the reader its GL context.
#include "models/MS3DModel.h"
#include "tests/support/GLWindow.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string TemporaryPath()
{
    static std::string path = "/tmp/fuzz_ms3d_" + std::to_string(getpid()) + ".ms3d";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!testsupport::OpenGLWindow(64, 64))
        fprintf(stderr, "fuzz_ms3d: no GL window; inputs that name colour maps will fail\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = TemporaryPath();
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);

    // Keep the reader's messages out of the fuzzer's log.
    FILE* saved = stderr;
    FILE* quiet = fopen("/dev/null", "w");
    if (quiet)
        stderr = quiet;
    {
        MS3DModel model;
        model.Load(path);
        model.Prepare(1);
        model.ComputeNormals(false);
        model.Animate(size > 0 ? (float)data[0] - 100 : 0);
        model.Prepare(0);
    }
    if (quiet) {
        stderr = saved;
        fclose(quiet);
    }
    remove(path.c_str());
    return 0;
}
