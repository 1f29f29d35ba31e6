// Runs the built demonstration as a user would: from data/, on the X
// display, with its standard error stream kept for the test to read.
#pragma once

#include "tests/support/XClient.h"

#include <functional>
#include <string>
#include <sys/types.h>

class DemoProcess {
public:
    DemoProcess();
    ~DemoProcess();

    // Starts the program; withDisplay false removes DISPLAY from its environment.
    bool Start(bool withDisplay = true);
    // Waits for the window to appear and to show a first frame.
    bool WaitForWindow(int timeoutMs = 30000);
    // Waits for the program to end; false on timeout (it is then killed).
    bool WaitForExit(int timeoutMs, int& status);
    bool Running();
    void Signal(int signo);

    std::string Errors() const; // what it wrote to stderr so far
    // Waits until its stderr contains text.
    bool WaitForError(const std::string& text, int timeoutMs);

    testsupport::XClient& X() { return x; }
    unsigned long Window() const { return window; }

    // Pointer and keys, held long enough for the program's frames to see
    // them; (px, py) in the window's pixels.
    void Move(int px, int py);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(int px, int py, int holdMs = 400);
    void Drag(int fromX, int fromY, int toX, int toY, int stepPixels = 8);
    void Key(const std::string& keysym, int holdMs = 250);
    testsupport::Screenshot Grab();
    // Grabs the window until what it shows satisfies done, or the time is up;
    // returns the last screenshot. Frames are slow on a loaded machine, and
    // what a frame draws shows only after the next swap.
    testsupport::Screenshot GrabUntil(const std::function<bool(const testsupport::Screenshot&)>& done,
                                      int timeoutMs = 10000);
    // Saves a screenshot in the build folder under name (for a person to look at).
    void Save(const std::string& name);

    static void Pause(int ms);

private:
    pid_t pid;
    std::string errorFile;
    testsupport::XClient x;
    unsigned long window;
};
