/*
 * Stands in for ReadGLViewport when GuiSandbox::Begin asks for a fake viewport.
 */
#include "tests/gui/FakeViewport.h"

namespace toolkittest {

void FakeViewport(int viewport[4])
{
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = 800;
    viewport[3] = 600;
}

} // namespace toolkittest
