#pragma once

#include "Core/Render/ShaderVariableImpl.h"
#include "Platform/Gpu/Program.h"

#include <string>

namespace render {

// A numeric constant of one stage of a device program, by its handle (null for a name the stage lacks).
class ShaderScalarVariableImplDX9 : public ShaderScalarVariableImpl {
public:
    ShaderScalarVariableImplDX9(gpu::Program& program, gpu::Stage stage, gpu::ConstantHandle handle, std::string name)
        : mProgram(program), mStage(stage), mHandle(handle), mName(std::move(name)) {}

    QVResultEnum SetMatrix(const math::Matrix4& matrix) override;
    QVResultEnum SetVector(const math::Point4& vector) override;

private:
    gpu::Program& mProgram;
    gpu::Stage mStage;
    gpu::ConstantHandle mHandle;
    std::string mName;
};

}  // namespace render
