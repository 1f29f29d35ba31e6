// A viewport for widget constructors in tests without GL.
#pragma once

namespace toolkittest {

// 800 by 600 pixels at (0, 0), in the form of guiReadViewport.
void FakeViewport(int viewport[4]);

} // namespace toolkittest
