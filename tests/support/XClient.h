// Talks to the X server directly, as a user and a desktop would: finds a
// top-level window by its title, moves the pointer, presses buttons and
// keys through the XTEST extension, reads the screen back and asks a
// window to close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace testsupport {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows from the top, 3 bytes a pixel

    bool Empty() const { return rgb.empty(); }
    // Pixel (x, y) with y growing downwards, as on the screen.
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

class XClient {
public:
    XClient(); // connects to the display named by DISPLAY
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return display != nullptr; }

    // The top-level window titled title, waiting up to timeoutMs for it; 0 if none.
    unsigned long FindWindow(const std::string& title, int timeoutMs = 0);
    // The window's top-left corner in screen coordinates.
    bool WindowOrigin(unsigned long window, int& x, int& y);

    // Moves the pointer to (x, y) in the window's own pixels.
    void MovePointer(unsigned long window, int x, int y);
    void Button(int button, bool down);
    // Sends the keys to this window wherever the pointer is.
    void Focus(unsigned long window);
    // keysym is an X key symbol name such as "Escape", "a" or "Return".
    bool Key(const std::string& keysym, bool down);

    Screenshot Grab(unsigned long window);
    // A WM_DELETE_WINDOW client message, as a window manager sends for the close box.
    bool SendDelete(unsigned long window);

private:
    ::_XDisplay* display;
};

// Sends the window titled caption a WM_DELETE_WINDOW client message. False
// when no such window exists.
bool SendDeleteWindow(const std::string& caption);

// Writes an RGB screenshot as a PNG file.
bool WritePNG(const std::string& path, const Screenshot& shot);

} // namespace testsupport
