/*
 * Renders the mix only on request: Open stores the callback and the rate, Render runs the callback
 * over an already zeroed buffer, and Close drops it.
 */
#include "Platform/Audio/TestBackend.h"

#include "Platform/Audio/Types.h"

#include <cmath>

namespace audio {

bool TestBackend::Open(int frequency, RenderFunction render, std::string& error) {
    if (!mFailure.empty()) {
        error = mFailure;
        return false;
    }
    mFrequency = frequency;
    mRender = std::move(render);
    return true;
}

void TestBackend::Close() {
    mRender = nullptr;
}

std::vector<float> TestBackend::Render(std::size_t frames) {
    std::vector<float> out(frames * kOutputChannels, 0.f);
    if (mRender && !mPaused) {
        mRender(out);
    }
    return out;
}

std::vector<float> TestBackend::RenderSeconds(double seconds) {
    // Rounds to the nearest frame: 0.5 seconds at 44100 Hz gives 22050.
    return Render(static_cast<std::size_t>(std::llround(seconds * mFrequency)));
}

}  // namespace audio
