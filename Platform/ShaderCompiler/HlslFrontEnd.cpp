/*
 * Runs HLSL text through glslang in three steps, parsing, linking and SPIR-V generation, and stops
 * at the first one that fails. The logs of the steps are joined in one message string, so warnings
 * survive a successful compile. The library's process-wide setup happens on first use and is
 * shared by later compiles.
 */
#include "Platform/ShaderCompiler/HlslFrontEnd.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

namespace shadercompiler {

namespace {

// glslang keeps process-wide tables: set up on the first compile, torn down at exit.
struct GlslangProcess {
    GlslangProcess() { glslang::InitializeProcess(); }
    ~GlslangProcess() { glslang::FinalizeProcess(); }
};

void EnsureGlslangProcess() {
    // A function-local static is built once, even when several threads arrive together, and is
    // destroyed at exit.
    static GlslangProcess process;
}

std::string Trimmed(const char* log) {
    std::string text = log != nullptr ? log : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

void AppendLog(std::string* messages, const char* log) {
    const std::string text = Trimmed(log);
    if (!text.empty()) {
        // The newline goes only between two logs, so an empty log adds no blank line.
        if (!messages->empty()) {
            *messages += '\n';
        }
        *messages += text;
    }
}

}  // namespace

bool HlslToSpirv(std::string_view source, std::string_view entry, Stage stage, std::vector<uint32_t>* spirv,
                 std::string* messages) {
    EnsureGlslangProcess();
    const EShLanguage language = stage == Stage::Vertex ? EShLangVertex : EShLangFragment;
    // setEntryPoint needs a terminated string, which a string_view does not promise; the source is
    // passed with its length instead.
    const std::string entryName(entry);
    const char* text = source.data();
    const int length = static_cast<int>(source.size());

    glslang::TShader shader(language);
    shader.setStringsWithLengths(&text, &length, 1);
    shader.setEntryPoint(entryName.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();  // keeps each input's and output's semantic on it
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    const auto rules = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules);

    const bool parsed = shader.parse(GetDefaultResources(), 100, false, rules);
    AppendLog(messages, shader.getInfoLog());
    if (!parsed) {
        return false;
    }
    // Declared after the shader so that it is destroyed first: the program refers to the shader it
    // links.
    glslang::TProgram program;
    program.addShader(&shader);
    // mapIO carries out the automatic bindings and locations requested above, so it has to run
    // before SPIR-V is generated.
    const bool linked = program.link(rules) && program.mapIO();
    AppendLog(messages, program.getInfoLog());
    if (!linked) {
        return false;
    }
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(language), *spirv, &logger);
    const std::string spirvLog = logger.getAllMessages();
    AppendLog(messages, spirvLog.c_str());
    if (spirv->empty()) {
        AppendLog(messages, "no code was generated");
        return false;
    }
    return true;
}

}  // namespace shadercompiler
