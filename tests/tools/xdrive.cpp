// Drives a window on the X display from the command line, as a user would:
//   xdrive wait <title> <timeout ms>          waits until the window exists
//   xdrive shot <title> <file.png>            saves a screenshot of it
//   xdrive key <title> <keysym> <hold ms>     moves the pointer in, holds a key
//   xdrive close <title>                      presses the close box (WM_DELETE_WINDOW)
#include "tests/support/XClient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using testsupport::XClient;

static int Usage()
{
    std::fprintf(stderr, "usage: xdrive wait|shot|key|close <title> ...\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    std::string title = argv[2];
    XClient x;
    if (!x.Connected()) {
        std::fprintf(stderr, "xdrive: cannot open the X display\n");
        return 1;
    }
    int timeout = (command == "wait" && argc > 3) ? std::atoi(argv[3]) : 5000;
    unsigned long window = x.FindWindow(title, timeout);
    if (!window) {
        std::fprintf(stderr, "xdrive: no window titled '%s'\n", title.c_str());
        return 1;
    }
    if (command == "wait")
        return 0;
    if (command == "shot" && argc > 3) {
        if (!testsupport::WritePNG(argv[3], x.Grab(window))) {
            std::fprintf(stderr, "xdrive: could not write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (command == "key" && argc > 4) {
        x.MovePointer(window, 5, 5);
        if (!x.Key(argv[3], true)) {
            std::fprintf(stderr, "xdrive: unknown key %s\n", argv[3]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
        x.Key(argv[3], false);
        return 0;
    }
    if (command == "close")
        return x.SendDelete(window) ? 0 : 1;
    return Usage();
}
