/*
 * Feeds each fuzz input to DecodeTGA through the shared image helper.
 */
#include "platform/ImageReaders.h"
#include "tests/support/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return testsupport::FuzzImageDecoder(DecodeTGA, data, size, "fuzz.tga");
}
