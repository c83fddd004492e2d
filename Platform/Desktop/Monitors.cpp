/*
 * Reads the full and usable rectangles of SDL's displays in index order, within a video session
 * that lasts for the call.
 */
#include "Platform/Desktop/Monitors.h"

#include "Platform/Desktop/VideoSession.h"

#include <SDL.h>

namespace desktop {

namespace {

Rectangle RectangleOf(const SDL_Rect& rect) {
    return {rect.x, rect.y, rect.w, rect.h};
}

}  // namespace

std::vector<Monitor> EnumerateMonitors() {
    std::vector<Monitor> monitors;
    // Must outlive the SDL calls below; when another session is already open, ending this one
    // leaves the connection up.
    const VideoSession video;
    if (!video.IsOpen()) {
        return monitors;
    }
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        SDL_Rect usable;
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || SDL_GetDisplayUsableBounds(i, &usable) != 0) {
            break;
        }
        // The desktop lists its primary display first.
        monitors.push_back({RectangleOf(bounds), RectangleOf(usable), i == 0});
    }
    return monitors;
}

}  // namespace desktop
