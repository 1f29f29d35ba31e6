// The tests' SDL OpenGL window, for tests that draw and read pixels back.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>

namespace testsupport {

struct Pixel {
    uint8_t r, g, b, a;
};

// Opens a double-buffered SDL OpenGL window of the given size and
// initialises the extension loader; false (with a message) when it fails.
bool OpenGLWindow(int width = 800, int height = 600);
void CloseGLWindow();

// Reads one pixel of the back buffer; (0, 0) is the bottom-left corner.
Pixel ReadPixel(int x, int y);

// Fixture that opens a window before each test and closes it after.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual int WindowWidth() const { return 800; }
    virtual int WindowHeight() const { return 600; }
};

} // namespace testsupport
