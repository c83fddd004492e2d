/*
 * Forwards a particle draw to its emitter and passes on the count even when the emitter fails;
 * without an emitter, no output is touched.
 */
#include "Core/Render/DrawParticlesParam.h"

#include "Core/Render/ParticleEmitter.h"

namespace render {

QVResultEnum DrawParticlesParam::Draw(const DrawParam& outer) {
    if (mEmitter == nullptr) {
        return QV_FAIL;
    }
    int count = 0;
    const QVResultEnum result = mEmitter->Draw(mGraphics, outer, &count, mBounds, mTransformedBounds);
    if (mCount != nullptr) {
        *mCount = count;
    }
    return result;
}

}  // namespace render
