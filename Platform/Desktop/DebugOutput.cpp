/*
 * Writes straight to the standard error descriptor, going on after partial writes until all bytes
 * are out or the system refuses.
 */
#include "Platform/Desktop/DebugOutput.h"

#include <cerrno>
#include <unistd.h>

namespace desktop {

void WriteDebugOutput(std::string_view utf8) {
    const char* data = utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, data, left);
        // A signal came before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

}  // namespace desktop
