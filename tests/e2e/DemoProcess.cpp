/*
 * Runs the demonstration program as a child process and drives it through the X server with
 * pointer, button and key events. Start must come first, then WaitForWindow, because input and
 * screenshots use the window it finds. The child's stderr goes to a file that the test reads back,
 * and pauses after each input give the program time to draw a frame that has seen it.
 */
#include "tests/e2e/DemoProcess.h"

#include "tests/support/TestSupport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

static const char* const windowTitle = "Quellix Application";

DemoProcess::DemoProcess() : pid(-1), window(0)
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, and the process id keeps test programs running side by side
    // from sharing a file.
    errorFile = std::string(tmp && *tmp ? tmp : "/tmp") + "/demo-stderr-" + std::to_string(getpid()) + ".txt";
}

DemoProcess::~DemoProcess()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        // Waiting after the kill reaps the child, so no zombie is left behind.
        waitpid(pid, nullptr, 0);
    }
    std::remove(errorFile.c_str());
}

bool DemoProcess::Start(bool withDisplay)
{
    pid = fork();
    if (pid < 0)
        return false;
    // The child opens its error file before changing folder, so a relative TMPDIR still resolves.
    // It leaves through _exit, which skips the exit handlers and stdio buffers copied from the
    // test. A failed exec shows up as exit status 127, not as a false result here.
    if (pid == 0) {
        int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int nul = open("/dev/null", O_RDWR);
        dup2(nul, 0);
        dup2(nul, 1);
        dup2(err, 2);
        if (chdir(ENGINE_SOURCE_DIR "/data") != 0)
            _exit(126);
        if (!withDisplay)
            unsetenv("DISPLAY");
        execl(DEMO_BINARY, DEMO_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return true;
}

bool DemoProcess::WaitForWindow(int timeoutMs)
{
    window = x.FindWindow(windowTitle, timeoutMs);
    if (!window)
        return false;
    // The window exists before its first frames are drawn and input is read.
    Pause(1500);
    // The program's first pointer event only records the position: spend it
    // now, in a frame of its own, on a spot no widget covers.
    x.MovePointer(window, 795, 300);
    Pause(300);
    x.MovePointer(window, 796, 300);
    Pause(300);
    return Running();
}

bool DemoProcess::WaitForExit(int timeoutMs, int& status)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int raw = 0;
        pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid) {
            // Once reaped, the number may be reused by another process, so it is forgotten before
            // the destructor or Signal can use it.
            pid = -1;
            // Death by a signal is reported as 128 plus its number, so SIGKILL, 9, gives 137.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        }
        Pause(20);
    }
    // On a timeout the child is killed and reaped, and the caller's status stays unchanged.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
    return false;
}

bool DemoProcess::Running()
{
    // With WNOHANG, waitpid returns 0 while the child is still running.
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

void DemoProcess::Signal(int signo)
{
    if (pid > 0)
        kill(pid, signo);
}

std::string DemoProcess::Errors() const
{
    return testsupport::ReadFile(errorFile);
}

bool DemoProcess::WaitForError(const std::string& text, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Errors().find(text) != std::string::npos)
            return true;
        Pause(50);
    }
    return false;
}

void DemoProcess::Move(int px, int py)
{
    x.MovePointer(window, px, py);
    Pause(60);
}

void DemoProcess::Press(int button)
{
    x.Button(button, true);
    Pause(150);
}

void DemoProcess::Release(int button)
{
    x.Button(button, false);
    Pause(150);
}

void DemoProcess::Click(int px, int py, int holdMs)
{
    // The first pointer event only records the position: move there twice.
    Move(px + 1, py);
    Move(px, py);
    x.Button(1, true);
    Pause(holdMs);
    x.Button(1, false);
    Pause(250);
}

void DemoProcess::Drag(int fromX, int fromY, int toX, int toY, int stepPixels)
{
    Move(fromX + 1, fromY);
    Move(fromX, fromY);
    Press();
    int dx = toX - fromX, dy = toY - fromY;
    // The longer axis sets the step count: (0, 0) to (100, 40) with 10 pixel steps makes 10 moves
    // of 10 and 4 pixels. The minimum of 1 keeps a very short drag moving, and multiplying before
    // dividing makes the last move land exactly on the target.
    int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / stepPixels);
    for (int i = 1; i <= steps; ++i)
        Move(fromX + dx * i / steps, fromY + dy * i / steps);
    Release();
}

void DemoProcess::Key(const std::string& keysym, int holdMs)
{
    x.Key(keysym, true);
    Pause(holdMs);
    x.Key(keysym, false);
    Pause(100);
}

testsupport::Screenshot DemoProcess::Grab()
{
    return x.Grab(window);
}

testsupport::Screenshot DemoProcess::GrabUntil(const std::function<bool(const testsupport::Screenshot&)>& done,
                                               int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        testsupport::Screenshot shot = Grab();
        // At least one screenshot is taken even with no time left. After a timeout the last one is
        // returned although the condition failed, so the caller has to check it.
        if (done(shot) || std::chrono::steady_clock::now() >= deadline)
            return shot;
        Pause(100);
    }
}

void DemoProcess::Save(const std::string& name)
{
    testsupport::WritePNG(std::string(ENGINE_BINARY_DIR) + "/e2e-" + name + ".png", Grab());
}

void DemoProcess::Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
