#pragma once

namespace test {

// Keeps the system's OpenGL driver loaded until the test program ends. SDL unloads it when its last GL window
// goes; the driver's one-time allocations then lose their last pointer and LeakSanitizer reports them. Call
// before a test makes its first GL device.
void KeepGlDriverLoaded();

}  // namespace test
