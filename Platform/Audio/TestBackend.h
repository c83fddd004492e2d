#pragma once

#include "Platform/Audio/Backend.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace audio {

// Output driven by hand: nothing is mixed until the owner asks for frames, so tests set the clock and see
// every sample of the mix.
class TestBackend : public Backend {
public:
    // Open fails from now on with the reason, as with a missing device.
    void FailOpen(std::string reason) { mFailure = std::move(reason); }

    bool Open(int frequency, RenderFunction render, std::string& error) override;
    void SetPaused(bool paused) override { mPaused = paused; }
    void Close() override;

    // The next frames of the mix, interleaved stereo. While paused or closed the output is silence and the
    // mix does not advance, as with a device that is not playing.
    std::vector<float> Render(std::size_t frames);
    // The same at the device's rate, for a length in seconds.
    std::vector<float> RenderSeconds(double seconds);

    bool IsOpen() const { return static_cast<bool>(mRender); }
    bool IsPaused() const { return mPaused; }

private:
    RenderFunction mRender;
    int mFrequency = 0;
    bool mPaused = false;
    std::string mFailure;
};

}  // namespace audio
