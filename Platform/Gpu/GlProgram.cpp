/*
 * Turns two compiled stages into a linked GL program and keeps its uniforms up to date. Create
 * builds the object and runs Link, which compiles three shader objects, links them, looks up the
 * uniform locations and ties samplers to texture units once. From then on PrepareDraw runs before
 * a draw with the program in use, and sends GL only what differs from the last upload. The
 * register values and their change flags live in the Program base class; the last clip transform
 * is held here.
 */
#include "Platform/Gpu/GlProgram.h"

#include "Platform/Gpu/GlContext.h"
#include "Platform/Gpu/GlConventions.h"

#include <algorithm>
#include <vector>

namespace gpu {

namespace {

// GL counts the terminating null in the length, so the result is rebuilt from c_str() to drop it.
// A length of 0 gives an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

// A compiled shader object, or 0 with the driver's log in message.
GLuint CompileShader(GLenum type, const std::string& source, std::string* message) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        *message = "the driver refused a shader: " + ShaderLog(shader);
        // Deleted only after ShaderLog has read from it. The 0 returned is what Link tests for.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool ReadsVarying(const shadercompiler::CompiledShader& pixel, const std::string& name) {
    return std::any_of(pixel.inputs.begin(), pixel.inputs.end(),
                       [&name](const shadercompiler::StageVariable& input) { return input.glslName == name; });
}

}  // namespace

std::string VertexStageForPixelStage(const shadercompiler::CompiledShader& vertex,
                                     const shadercompiler::CompiledShader& pixel) {
    std::string glsl = vertex.glsl;
    for (const shadercompiler::StageVariable& output : vertex.outputs) {
        if (ReadsVarying(pixel, output.glslName)) {
            continue;
        }
        // The declaration is a line of its own: "[qualifiers] out <type> <name>;".
        const size_t end = glsl.find(" " + output.glslName + ";\n");
        // An output with no such line keeps its declaration, which leaves an unread varying in
        // place.
        if (end == std::string::npos) {
            continue;
        }
        const size_t begin = glsl.rfind('\n', end) + 1;  // npos + 1 is the first line
        const size_t out = glsl.find("out ", begin);
        // The match must start the line or follow a space, so a longer word ending in "out" does
        // not count. Erasing four characters turns "out vec4 v1;" into "vec4 v1;", a plain global
        // that the shader's assignments can still write. When the line holds no "out ", the search
        // lands beyond end and nothing is erased.
        if (out < end && (out == begin || glsl[out - 1] == ' ')) {
            glsl.erase(out, 4);
        }
    }
    return glsl;
}

std::unique_ptr<GlProgram> GlProgram::Create(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
                                             const shadercompiler::CompiledShader& vertex,
                                             const shadercompiler::CompiledShader& pixel, std::string* message) {
    // The constructor is private, so std::make_unique cannot reach it. When Link fails, the
    // unique_ptr destroys the object, and the destructor deletes the program name.
    std::unique_ptr<GlProgram> program(new GlProgram(std::move(bindings), std::move(context), vertex, pixel));
    if (!program->Link(vertex, pixel, message)) {
        return nullptr;
    }
    return program;
}

// glCreateProgram runs in the initializer list, so the context must already be current here.
GlProgram::GlProgram(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
                     const shadercompiler::CompiledShader& vertex, const shadercompiler::CompiledShader& pixel)
    : Program(std::move(bindings), vertex, pixel), mContext(std::move(context)), mName(glCreateProgram()) {}

// GL names belong to a context, so nothing is deleted unless that context can be made current. The
// shared_ptr keeps it alive for as long as the program exists.
GlProgram::~GlProgram() {
    if (mContext->MakeCurrent()) {
        glDeleteProgram(mName);
    }
}

bool GlProgram::Link(const shadercompiler::CompiledShader& vertex, const shadercompiler::CompiledShader& pixel,
                     std::string* message) {
    // Two of the objects are vertex shaders, which GL links into one stage. All three are compiled
    // even when the first fails, so message ends up with the log of the last failure.
    const GLuint shaders[] = {
        CompileShader(GL_VERTEX_SHADER, VertexStageForPixelStage(vertex, pixel), message),
        CompileShader(GL_VERTEX_SHADER, gl::ClipSpaceShaderSource(), message),
        CompileShader(GL_FRAGMENT_SHADER, pixel.glsl, message),
    };
    bool compiled = true;
    for (GLuint shader : shaders) {
        compiled = compiled && shader != 0;
    }
    GLint linked = GL_FALSE;
    if (compiled) {
        for (GLuint shader : shaders) {
            glAttachShader(mName, shader);
        }
        glLinkProgram(mName);
        glGetProgramiv(mName, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            *message = "the driver cannot link the stages: " + ProgramLog(mName);
        }
    }
    // Reached after success and failure alike, so a shader that compiled beside a refused one is
    // freed too.
    for (GLuint shader : shaders) {
        if (shader != 0) {
            glDeleteShader(shader);  // attached ones go with the program
        }
    }
    if (linked != GL_TRUE) {
        return false;
    }
    // -1 stands for a stage without a register array, and is also what GL returns for an array the
    // linker dropped as unused. UploadRegisters skips both.
    mRegisterLocations[0] = vertex.registerArrayName.empty()
                                ? -1
                                : glGetUniformLocation(mName, vertex.registerArrayName.c_str());
    mRegisterLocations[1] =
        pixel.registerArrayName.empty() ? -1 : glGetUniformLocation(mName, pixel.registerArrayName.c_str());
    mClipTransformLocation = glGetUniformLocation(mName, gl::kClipTransformUniform);
    // glUniform1i acts on the program in use, hence the bind around the loop. The values stay in
    // the program object, so once is enough: a sampler with register 3 reads texture unit 3. GL
    // ignores a location of -1.
    glUseProgram(mName);
    for (const shadercompiler::CompiledShader* stage : {&vertex, &pixel}) {
        for (const shadercompiler::Constant& constant : stage->constants.Constants()) {
            if (constant.kind == shadercompiler::ConstantKind::Sampler) {
                glUniform1i(glGetUniformLocation(mName, constant.glslName.c_str()),
                            static_cast<GLint>(constant.samplerRegister));
            }
        }
    }
    glUseProgram(0);
    return true;
}

void GlProgram::UploadRegisters(Stage stage) {
    const GLint location = mRegisterLocations[stage == Stage::Vertex ? 0 : 1];
    // TakeChanged comes first so that the flag is cleared even for a stage with no location. The
    // count is in vec4 units: 32 floats are 8 registers.
    if (TakeChanged(stage) && location >= 0) {
        const std::span<const float> registers = Registers(stage);
        glUniform4fv(location, static_cast<GLsizei>(registers.size() / 4), registers.data());
    }
}

void GlProgram::PrepareDraw(const std::array<float, 4>& clipTransform) {
    UploadRegisters(Stage::Vertex);
    UploadRegisters(Stage::Pixel);
    // The uniform keeps its value while other programs are in use, so an equal transform needs no
    // upload.
    if (clipTransform != mClipTransform) {
        mClipTransform = clipTransform;
        glUniform4fv(mClipTransformLocation, 1, clipTransform.data());
    }
}

}  // namespace gpu
