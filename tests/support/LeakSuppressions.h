#pragma once

#include <string>

namespace test {

// "LSAN_OPTIONS=suppressions=<file>" for a program this test starts: what the desktop and OpenGL libraries
// keep until the process ends (SDL's D-Bus connection and its hold on the GL driver, the GL dispatch tables,
// the driver's caches) is no leak of ours. The file lives as long as the test program.
const std::string& LeakSuppressionsEnvironment();

}  // namespace test
