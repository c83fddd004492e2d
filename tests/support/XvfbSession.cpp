/*
 * Runs a single test of this program again inside a private X server and gives that inner run the
 * tools to inspect and drive real windows. The outer process builds a shell command, collects its
 * output and judges the result; an environment variable tells the inner process where it is.
 * Inside, XScreen holds one display connection for finding, measuring, capturing and closing
 * windows, and Xdo sends input through xdotool. Windows appear and change asynchronously, so the
 * waiting methods poll.
 */
#include "support/XvfbSession.h"

#include "support/LeakSuppressions.h"
#include "support/PngImage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace test {

namespace {

// readlink adds no terminating null, so the string is built from the returned length. A failure
// gives an empty path.
std::string SelfPath() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(self, static_cast<size_t>(length));
}

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Searches depth first, the window itself before its children, and stops at the first exact title
// match. A window that vanished during the walk counts as having no match, which relies on the
// error handler that XScreen installs.
unsigned long FindByTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        if (match) {
            return window;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = FindByTitle(display, children[i], title);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

// RunSelfUnderXvfb sets this variable for the inner process only; its presence counts, not its
// value.
bool InsideXvfb() {
    return std::getenv("QV_REAL_WINDOW") != nullptr;
}

// Both tools are required: xvfb-run for the server and xdotool for Xdo.
bool HasXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

// The screen text becomes part of the server arguments, so "1280x720" turns into "-screen 0
// 1280x720x24". On timeout the test is asked to end and is killed 5 seconds later if it has not.
// The arguments go through a shell, so they must not contain characters that it would interpret.
XvfbRun RunSelfUnderXvfb(const std::string& testName, const std::string& screen, int timeoutSeconds) {
    // A test that hangs is ended inside the server, so that the server ends with it. The X server's OpenGL
    // vendor library is unloaded with the last display connection, taking its one-time allocations out of
    // the leak checker's sight: leaks are left to the same code's tests on the off-screen driver.
    const std::string command = "xvfb-run -a -s '-screen 0 " + screen +
                                "x24' timeout -k 5 " + std::to_string(timeoutSeconds) + " env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy QV_REAL_WINDOW=1 "
                                "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " +
                                LeakSuppressionsEnvironment() + " '" + SelfPath() + "' --gtest_filter=" + testName +
                                " 2>&1";
    XvfbRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    // Reading to the end before pclose keeps the child from blocking on a full pipe.
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    // An exit code of 0 is not enough, since a filter that matches no test and a skipped test also
    // end with 0; the output must name one passed test and no skipped one.
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                 run.output.find("[  PASSED  ] 1 test") != std::string::npos &&
                 run.output.find("SKIPPED") == std::string::npos;
    return run;
}

// Covers columns x to x + w - 1 and rows y to y + h - 1, which must lie inside the picture because
// At does not check. An empty rectangle gives true.
bool Screenshot::AllBlack(int x, int y, int w, int h) const {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            if (At(column, row) != 0) {
                return false;
            }
        }
    }
    return true;
}

// This is not the opposite of AllBlack: a rectangle with both black and other pixels fails both.
bool Screenshot::NoneBlack(int x, int y, int w, int h) const {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            if (At(column, row) == 0) {
                return false;
            }
        }
    }
    return true;
}

void Screenshot::Keep(const std::string& name) const {
    const char* folder = std::getenv("QV_SHOTS");
    if (folder == nullptr) {
        return;
    }
    RgbaImage image{width, height, {}};
    image.rgba.reserve(pixels.size() * 4);
    for (uint32_t pixel : pixels) {
        // Splits 0x00112233 into the bytes 11, 22, 33 and adds FF, because the captured value
        // carries no alpha.
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                             static_cast<uint8_t>(pixel), 0xFF});
    }
    WriteRgbaPng(image, std::filesystem::path(folder) / (name + ".png"));
}

struct XScreen::Impl {
    Display* display = nullptr;
};

// The error handler applies to the whole process and replaces the Xlib default, which would end
// the program on such an error.
XScreen::XScreen() : mImpl(new Impl) {
    // Windows come and go while the tree is walked; a request about one that just went is no failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    mImpl->display = XOpenDisplay(nullptr);
    if (mImpl->display == nullptr) {
        // The destructor does not run when the constructor throws, so the allocation is released
        // here.
        delete mImpl;
        throw std::runtime_error("no X display");
    }
}

XScreen::~XScreen() {
    XCloseDisplay(mImpl->display);
    delete mImpl;
}

unsigned long XScreen::FindWindow(const std::string& title, int timeoutMs) {
    // Looks at least once, even with a timeout of 0; with 100 it looks at 0, 20, 40, 60, 80 and
    // 100, six times in all. Only the pauses count, so the real wait can be somewhat longer.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        if (unsigned long window = FindByTitle(mImpl->display, DefaultRootWindow(mImpl->display), title)) {
            return window;
        }
        Pause(20);
    }
    return 0;
}

XScreen::Geometry XScreen::GetGeometry(unsigned long window) {
    // Zeroed first, so a window that is already gone reports a size of 0 x 0.
    XWindowAttributes attributes{};
    XGetWindowAttributes(mImpl->display, window, &attributes);
    Geometry geometry;
    Window child = 0;
    // The position in the attributes is relative to the parent window, so the window's own origin
    // is translated to root coordinates instead.
    XTranslateCoordinates(mImpl->display, window, DefaultRootWindow(mImpl->display), 0, 0, &geometry.x, &geometry.y,
                          &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

bool XScreen::WaitForSize(unsigned long window, int width, int height, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        const Geometry geometry = GetGeometry(window);
        if (geometry.width == width && geometry.height == height) {
            return true;
        }
        Pause(20);
    }
    return false;
}

// Read from the root, which holds what the screen shows wherever the window's pixels come from.
Screenshot XScreen::Capture(unsigned long window) {
    const Geometry geometry = GetGeometry(window);
    Screenshot shot;
    XImage* image = XGetImage(mImpl->display, DefaultRootWindow(mImpl->display), geometry.x, geometry.y,
                              static_cast<unsigned>(geometry.width), static_cast<unsigned>(geometry.height), AllPlanes,
                              ZPixmap);
    // The request fails when, for example, the window reaches beyond the screen; the caller then
    // gets an empty picture of size 0 x 0.
    if (image == nullptr) {
        return shot;
    }
    shot.width = geometry.width;
    shot.height = geometry.height;
    shot.pixels.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            // The mask clears everything above the 24 colour bits, so that black compares equal to
            // 0.
            shot.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return shot;
}

void XScreen::RequestClose(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(mImpl->display, "WM_PROTOCOLS", False);
    // With format 32 the data is passed as longs, which is why l is filled below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(mImpl->display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(mImpl->display, window, False, NoEventMask, &event);
    // Xlib only queues the event; without the flush it could stay in the client's buffer while the
    // test waits for the window to close.
    XFlush(mImpl->display);
}

// The window must be viewable: otherwise the server rejects the request, and the error handler
// drops that error silently.
void XScreen::Focus(unsigned long window) {
    XSetInputFocus(mImpl->display, window, RevertToParent, CurrentTime);
    XFlush(mImpl->display);
}

// The text is interpreted by the shell, so arguments with spaces need quotes. A nonzero exit code
// of xdotool also gives false.
bool Xdo(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

}  // namespace test
