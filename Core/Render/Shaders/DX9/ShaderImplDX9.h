#pragma once

#include "Core/Render/ShaderImpl.h"
#include "Platform/Gpu/Program.h"
#include "Platform/ShaderCompiler/CompiledShader.h"

#include <memory>
#include <string>

namespace render {

class RenderDX9;

// A shader pair compiled from HLSL and linked into a device program. Its constant tables are the program's.
class ShaderImplDX9 : public ShaderImpl {
public:
    // Compiles and links both sources; a failure deletes the pair and is returned.
    static QVResultEnum Create(RenderDX9* render, const std::string& vertexSource, const std::string& pixelSource,
                               std::unique_ptr<ShaderImpl>& out);

    // A pair that was reset or unbound sends all its values again.
    void OnRestore() override { MarkAllVariablesChanged(); }
    void OnUnbind() override { MarkAllVariablesChanged(); }
    // Never fails: a name the stage does not expose gives a variable whose setting fails at replay.
    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name, int stage) override;
    // Null when the pixel stage has no sampler of that name.
    std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) override;

    QVResultEnum CreateVertexShader(const std::string& source);
    QVResultEnum CreatePixelShader(const std::string& source);

    gpu::Program* GetProgram() const { return mProgram.get(); }

private:
    explicit ShaderImplDX9(RenderDX9* render);

    QVResultEnum Compile(const std::string& source, const char* entry, const char* profile,
                         shadercompiler::CompiledShader& out);
    QVResultEnum Link();

    RenderDX9* mRender;
    std::string mVertexSource;
    std::string mPixelSource;
    shadercompiler::CompiledShader mVertexShader;
    shadercompiler::CompiledShader mPixelShader;
    std::unique_ptr<gpu::Program> mProgram;
};

}  // namespace render
