#include "td/sprites/TMobShader.h"

#include "Core/Render/ShaderImpl.h"

QVResultEnum TMobShader::Bind() {
    QVResultEnum result = GetImpl()->AddVariable("color2", render::STAGE_PIXEL, mTint);
    if (result == QV_OK) {
        result = render::ShaderTextured::Bind();
    }
    if (result != QV_OK) {
        mTint = nullptr;  // the implementation goes with a failed bind
    }
    return result;
}

// The variable belongs to the implementation that unloading deletes.
QVResultEnum TMobShader::DoUnLoad() {
    mTint = nullptr;
    return render::ShaderTextured::DoUnLoad();
}
