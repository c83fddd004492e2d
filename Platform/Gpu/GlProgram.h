#pragma once

#include "Platform/Gpu/Program.h"

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>

namespace gpu {

class GlContext;

// The vertex stage's GLSL with every output the pixel stage does not read turned into a private variable:
// a software rasteriser sets up and interpolates each output per triangle, read or not.
std::string VertexStageForPixelStage(const shadercompiler::CompiledShader& vertex,
                                     const shadercompiler::CompiledShader& pixel);

// A linked GL program: the two compiled stages and the clip-space step that ends the vertex stage.
class GlProgram : public Program {
public:
    // Null with the driver's reason in message. Leaves no program in use.
    static std::unique_ptr<GlProgram> Create(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
                                             const shadercompiler::CompiledShader& vertex,
                                             const shadercompiler::CompiledShader& pixel, std::string* message);
    ~GlProgram() override;

    GLuint Name() const { return mName; }
    // With the program in use: uploads the registers that changed and the clip transform of the surface.
    void PrepareDraw(const std::array<float, 4>& clipTransform);

private:
    GlProgram(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
              const shadercompiler::CompiledShader& vertex, const shadercompiler::CompiledShader& pixel);
    bool Link(const shadercompiler::CompiledShader& vertex, const shadercompiler::CompiledShader& pixel,
              std::string* message);
    void UploadRegisters(Stage stage);

    std::shared_ptr<GlContext> mContext;
    GLuint mName = 0;
    GLint mRegisterLocations[2] = {-1, -1};
    GLint mClipTransformLocation = -1;
    std::array<float, 4> mClipTransform = {0, 0, 0, 0};  // as last uploaded; zero is never a valid one
};

}  // namespace gpu
