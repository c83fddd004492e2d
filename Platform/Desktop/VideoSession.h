#pragma once

#include <string>

namespace desktop {

// Keeps the display connection (and with it the event queue) open for as long as it lives. Sessions nest:
// the connection closes with the last one.
class VideoSession {
public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    bool IsOpen() const { return mOpen; }
    // Why the connection could not be opened; empty when it is open.
    const std::string& GetError() const { return mError; }

private:
    bool mOpen = false;
    std::string mError;
};

}  // namespace desktop
