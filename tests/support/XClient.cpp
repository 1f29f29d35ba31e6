/*
 * Finds a window by walking the server's window tree, sends it synthetic input or a close message,
 * and turns its contents into RGB bytes that are packed into a PNG with zlib. FindWindow comes
 * first, since it yields the id that the other window calls take. All methods of a client share
 * the connection opened by its constructor; pointer, button, focus and key calls use it unchecked,
 * so Connected() must hold before them. These calls end in XSync, so the server has processed the
 * request when they return.
 */
#include "tests/support/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <zlib.h>

namespace testsupport {

// Other programs' windows may vanish while the tree is walked; Xlib's own
// handler would end the process on the resulting BadWindow.
static int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

XClient::XClient() : display(XOpenDisplay(nullptr))
{
    // Xlib keeps one error handler for the whole process, so this also covers other connections
    // and outlasts this object.
    XSetErrorHandler(IgnoreXErrors);
}

XClient::~XClient()
{
    if (display)
        XCloseDisplay(display);
}

// Searches depth first, testing a window before its children, and returns the first exact match or
// 0.
static Window FindByName(Display* display, Window window, const std::string& name)
{
    char* windowName = nullptr;
    if (XFetchName(display, window, &windowName) && windowName) {
        bool match = name == windowName;
        XFree(windowName);
        if (match)
            return window;
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = FindByName(display, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

unsigned long XClient::FindWindow(const std::string& title, int timeoutMs)
{
    if (!display)
        return 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The search runs before the clock is checked, so a timeout of 0 still looks once.
    for (;;) {
        Window found = FindByName(display, DefaultRootWindow(display), title);
        if (found || std::chrono::steady_clock::now() >= deadline)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool XClient::WindowOrigin(unsigned long window, int& x, int& y)
{
    Window child;
    return display && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

void XClient::MovePointer(unsigned long window, int x, int y)
{
    int ox = 0, oy = 0;
    WindowOrigin(window, ox, oy);
    // XTEST wants screen coordinates: with the window's origin at (100, 50), a target of (5, 5)
    // becomes (105, 55).
    XTestFakeMotionEvent(display, DefaultScreen(display), ox + x, oy + y, CurrentTime);
    XSync(display, False);
}

void XClient::Button(int button, bool down)
{
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), down, CurrentTime);
    XSync(display, False);
}

void XClient::Focus(unsigned long window)
{
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

bool XClient::Key(const std::string& keysym, bool down)
{
    KeySym sym = XStringToKeysym(keysym.c_str());
    if (sym == NoSymbol)
        return false;
    // Only the key itself is found, without modifiers: "A" and "a" give the same key code. Code 0
    // means that no key carries the symbol.
    KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display, code, down, CurrentTime);
    XSync(display, False);
    return true;
}

Screenshot XClient::Grab(unsigned long window)
{
    Screenshot shot;
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes))
        return shot;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
            // The mask's trailing zeros give the shift: with red mask 0xFF0000 it is 16, so pixel
            // 0x336699 yields red 0x33.
            out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            out[2] = static_cast<uint8_t>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return shot;
}

bool XClient::SendDelete(unsigned long window)
{
    if (!display || !window)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Format 32 data is passed to Xlib as longs, even where a long has 64 bits.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return true;
}

bool SendDeleteWindow(const std::string& caption)
{
    XClient client;
    return client.SendDelete(client.FindWindow(caption));
}

// Appends v with its high byte first, as PNG requires: 800 becomes 00 00 03 20.
static void PutU32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

static void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers type and data.
    PutU32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

bool WritePNG(const std::string& path, const Screenshot& shot)
{
    if (shot.Empty())
        return false;
    std::string raw;
    // Each row takes a filter byte plus three bytes a pixel: 800 by 600 needs 600 * 2401 bytes.
    raw.reserve(static_cast<size_t>(shot.height) * (1 + shot.width * 3));
    for (int y = 0; y < shot.height; ++y) {
        raw.push_back(0); // filter: none
        raw.append(reinterpret_cast<const char*>(shot.At(0, y)), static_cast<size_t>(shot.width) * 3);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    // compress has replaced the upper bound in packedSize with the real length, so the unused tail
    // is cut off.
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<uint32_t>(shot.width));
    PutU32(header, static_cast<uint32_t>(shot.height));
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors from flushing buffered data.
    return std::fclose(file) == 0 && ok;
}

} // namespace testsupport
