#pragma once

#include <functional>
#include <span>
#include <string>

namespace audio {

// Fills interleaved stereo floats with the next frames of the mix.
using RenderFunction = std::function<void(std::span<float> stereo)>;

// Where the mix goes. The backend calls the render function from a thread of its choosing (for SDL its
// audio thread) while it is open and not paused.
class Backend {
public:
    virtual ~Backend() = default;

    // Starts output at the rate; false with the reason when there is none.
    virtual bool Open(int frequency, RenderFunction render, std::string& error) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Once it returns, the render function is not called again.
    virtual void Close() = 0;
};

// Output that goes nowhere: it opens, and nothing is ever mixed, so no time passes for the channels.
class NullBackend : public Backend {
public:
    bool Open(int, RenderFunction, std::string&) override { return true; }
    void SetPaused(bool) override {}
    void Close() override {}
};

}  // namespace audio
