/*
 * Turns two HLSL strings into a linked device program and makes the variables that write to it.
 * Create runs the steps in order: both stages are compiled, then Link joins them, and the caller
 * receives a pair only when all of that succeeded. The variable factories read the program's
 * constant tables, so they need a linked pair. A scalar variable keeps a reference to the program
 * and must not be used after the pair is gone.
 */
#include "Core/Render/Shaders/DX9/ShaderImplDX9.h"

#include "Core/Base/Log.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Shaders/DX9/ShaderScalarVariableImplDX9.h"
#include "Core/Render/Shaders/DX9/ShaderTextureVariableImplDX9.h"
#include "Platform/ShaderCompiler/ShaderCompiler.h"

namespace render {

ShaderImplDX9::ShaderImplDX9(RenderDX9* render) : ShaderImpl(render), mRender(render) {}

// Writes out only on success; after a failure it still holds whatever it held before.
QVResultEnum ShaderImplDX9::Create(RenderDX9* render, const std::string& vertexSource, const std::string& pixelSource,
                                   std::unique_ptr<ShaderImpl>& out) {
    if (render == nullptr) {
        return QV_FAIL;
    }
    // The constructor is private, which std::make_unique cannot reach, hence the direct new.
    std::unique_ptr<ShaderImplDX9> pair(new ShaderImplDX9(render));
    QVResultEnum result = pair->CreateVertexShader(vertexSource);
    if (result == QV_OK) {
        result = pair->CreatePixelShader(pixelSource);
    }
    if (result == QV_OK) {
        result = pair->Link();
    }
    if (result != QV_OK) {
        return result;
    }
    out = std::move(pair);
    return QV_OK;
}

QVResultEnum ShaderImplDX9::CreateVertexShader(const std::string& source) {
    mVertexSource = source;
    return Compile(source, "vertex_shader", "vs_1_1", mVertexShader);
}

QVResultEnum ShaderImplDX9::CreatePixelShader(const std::string& source) {
    mPixelSource = source;
    return Compile(source, "pixel_shader", "ps_2_0", mPixelShader);
}

// Fills out only when compilation succeeds. Messages can accompany a success as well, and they are
// logged without failing the stage.
QVResultEnum ShaderImplDX9::Compile(const std::string& source, const char* entry, const char* profile,
                                    shadercompiler::CompiledShader& out) {
    shadercompiler::CompileResult compiled = shadercompiler::Compile(source, entry, profile);
    if (!compiled.ok) {
        QV_LOG(u"Shader %s failed to compile: %s\n", std::string(entry), compiled.messages);
        return QV_FAIL;
    }
    if (!compiled.messages.empty()) {
        QV_LOG(u"%s\n", compiled.messages);
    }
    out = std::move(compiled.shader);
    return QV_OK;
}

// Needs both compiled shaders in place and a renderer that already has a device.
QVResultEnum ShaderImplDX9::Link() {
    gpu::Device* device = mRender->GetDevice();
    if (device == nullptr) {
        return QV_FAIL;
    }
    std::string message;
    mProgram = device->CreateProgram(mVertexShader, mPixelShader, &message);
    if (!mProgram) {
        QV_LOG(u"Shader pair failed to link: %s\n", message);
        return QV_FAIL;
    }
    return QV_OK;
}

std::unique_ptr<ShaderScalarVariableImpl> ShaderImplDX9::CreateScalarVariableImpl(const std::string& name, int stage) {
    // Any stage value other than STAGE_VERTEX selects the pixel stage.
    const gpu::Stage gpuStage = stage == STAGE_VERTEX ? gpu::Stage::Vertex : gpu::Stage::Pixel;
    const gpu::ConstantHandle handle = mProgram->Constants(gpuStage).GetConstantByName(name);
    return std::make_unique<ShaderScalarVariableImplDX9>(*mProgram, gpuStage, handle, name);
}

std::unique_ptr<ShaderTextureVariableImpl> ShaderImplDX9::CreateTextureVariableImpl(const std::string& name) {
    const shadercompiler::ConstantTable& table = mProgram->Constants(gpu::Stage::Pixel);
    // The lookup result is tested for null before its kind is read. A numeric constant of that
    // name is turned down too, since it has no sampler register to bind.
    const shadercompiler::Constant* sampler = table.Describe(table.GetConstantByName(name));
    if (sampler == nullptr || sampler->kind != shadercompiler::ConstantKind::Sampler) {
        return nullptr;
    }
    return std::make_unique<ShaderTextureVariableImplDX9>(*mRender, sampler->samplerRegister, name);
}

}  // namespace render
