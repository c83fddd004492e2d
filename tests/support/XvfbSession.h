#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Real-window tests: a test program starts itself again inside a fresh X server of a fixed screen size, where
// the same test (seen by InsideXvfb) works on real windows with real input.

// True inside the X server that RunSelfUnderXvfb started.
bool InsideXvfb();

struct XvfbRun {
    bool passed = false;  // exited with 0, the one test passed and none was skipped
    std::string output;
};

// Runs this program's test of that name under xvfb-run with a screen of "<width>x<height>", the X11 video
// driver and the dummy audio driver; a test still running after the seconds given is ended. xvfb-run missing
// is a skip of the caller's (check HasXvfb first).
bool HasXvfb();
XvfbRun RunSelfUnderXvfb(const std::string& testName, const std::string& screen, int timeoutSeconds = 120);

// A picture read back from the X server: 0x00RRGGBB per pixel, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    // Every pixel of the rectangle is black, or none is.
    bool AllBlack(int x, int y, int w, int h) const;
    bool NoneBlack(int x, int y, int w, int h) const;
    // To look at: written as a PNG into the folder that QV_SHOTS names, when it is set.
    void Keep(const std::string& name) const;
};

// The X server's screen as one client sees it, from any thread of its own.
class XScreen {
public:
    XScreen();  // the display of $DISPLAY
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    struct Geometry {
        int x = 0;  // client area, in root coordinates
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The top-level window of that title, waiting up to the time given; 0 when none appeared.
    unsigned long FindWindow(const std::string& title, int timeoutMs);
    Geometry GetGeometry(unsigned long window);
    // Waits until the window's client area has that size; false after the time given.
    bool WaitForSize(unsigned long window, int width, int height, int timeoutMs);
    // The window's client area as it is on the screen now.
    Screenshot Capture(unsigned long window);
    // What the window manager's close button sends: the window is asked to close, not destroyed.
    void RequestClose(unsigned long window);
    // Gives the window the keyboard (there is no window manager to do it).
    void Focus(unsigned long window);

private:
    struct Impl;
    Impl* mImpl;
};

// Input as a user makes it: "xdotool <arguments>"; true when it ran.
bool Xdo(const std::string& arguments);

}  // namespace test
