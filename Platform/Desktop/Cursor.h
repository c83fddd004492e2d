#pragma once

namespace desktop {

// Shows the desktop's arrow over the application's windows, or no cursor there.
void ShowCursor(bool show);

// Ends a mouse capture, so that the pointer outside the window no longer reports to it.
void ReleaseMouseCapture();

}  // namespace desktop
