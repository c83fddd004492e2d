#pragma once

#include <cstdint>

namespace render {

// What the device offers, filled by the backend when it starts.
struct RenderCaps {
    uint32_t mMaxPrimitiveCount = 0;
    uint32_t mMaxTextureWidth = 0;
    uint32_t mMaxTextureHeight = 0;
    uint32_t mMaxVertexIndex = 0;
    bool mThreeBlendStages = false;
    bool mVertexShader10 = false;
    bool mVertexShader20 = false;
    bool mPixelShader10 = false;
    bool mPixelShader20 = false;
    bool mDxt1 = false;
    bool mDxt2 = false;
    bool mDxt3 = false;
    bool mDxt4 = false;
    bool mDxt5 = false;
    bool mScissorTest = false;
    bool mAnisotropicMin = false;
    bool mAnisotropicMag = false;
};

}  // namespace render
