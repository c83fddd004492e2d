/*
 * Obtains a shader pair by building it from two source files or by adopting a finished one, then
 * has the virtual Bind create its variables. Loading from files needs SetRender first, and either
 * path drops the pair when binding fails.
 */
#include "Core/Render/Shader.h"

#include "Core/File/ReadTextFile.h"
#include "Core/Render/Render.h"
#include "Core/Render/ShaderImpl.h"

namespace render {

Shader::Shader() = default;

Shader::~Shader() = default;

QVResultEnum Shader::SetRender(Render* render) {
    if (render == nullptr) {
        return QV_FAIL;
    }
    mRender = render;
    return QV_OK;
}

QVResultEnum Shader::Adopt(std::unique_ptr<ShaderImpl> impl) {
    mImpl = std::move(impl);
    const QVResultEnum result = Bind();
    if (result != QV_OK) {
        mImpl.reset();
        return result;
    }
    MarkLoaded();
    return QV_OK;
}

QVResultEnum Shader::DoLoad() {
    if (mRender == nullptr) {
        return QV_FAIL;
    }
    // A resource named "fx/" reads "fx/VS.hlsl" and "fx/PS.hlsl".
    const std::string vertexSource = file::ReadTextFile(GetName() + u"VS.hlsl");
    const std::string pixelSource = file::ReadTextFile(GetName() + u"PS.hlsl");
    QVResultEnum result = mRender->CreateShaderImpl(vertexSource, pixelSource, mImpl);
    if (result == QV_OK) {
        result = Bind();
    }
    if (result != QV_OK) {
        mImpl.reset();
    }
    return result;
}

QVResultEnum Shader::DoUnLoad() {
    mImpl.reset();
    // The variable was deleted with its pair; null makes SetProjection do nothing until the next
    // Bind.
    mProj = nullptr;
    return QV_OK;
}

QVResultEnum Shader::Bind() {
    return mImpl->AddVariable(mProjName, STAGE_VERTEX, mProj);
}

}  // namespace render
