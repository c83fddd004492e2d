#pragma once

#include "Core/Math/Matrix4.h"
#include "Core/Render/ShaderVariable.h"
#include "Core/Resource/Resource.h"

#include <memory>
#include <string>

namespace render {

class Render;
class ShaderImpl;

// A shader pair as a resource: loaded from a folder holding "VS.hlsl" and "PS.hlsl" (the name is that folder
// with its trailing separator), or built into the renderer. Every shader has the projection "Proj".
class Shader : public resource::Resource {
public:
    Shader();
    ~Shader() override;

    // QV_FAIL for null.
    QVResultEnum SetRender(Render* render);
    // Takes a pair the renderer built: the shader is loaded and its variables bound.
    QVResultEnum Adopt(std::unique_ptr<ShaderImpl> impl);
    // Marks the variable only when the pointer differs; the matrix is read when the frame is replayed.
    void SetProjection(const math::Matrix4* projection) {
        if (mProj != nullptr) {
            mProj->Set(projection);
        }
    }

    ShaderImpl* GetImpl() const { return mImpl.get(); }
    Render* GetRender() const { return mRender; }

protected:
    QVResultEnum DoLoad() override;
    QVResultEnum DoUnLoad() override;
    // Creates the variables on the pair.
    virtual QVResultEnum Bind();

private:
    Render* mRender = nullptr;
    std::unique_ptr<ShaderImpl> mImpl;
    std::string mProjName = "Proj";
    ShaderScalarPointer<math::Matrix4, 1>* mProj = nullptr;
};

}  // namespace render
