/*
 * Translates one SPIR-V module to GLSL 3.30 through SPIRV-Cross and records in a CompiledShader
 * the names and constant layout needed to feed it. Run chains the steps and stops at the first
 * that fails: Parse sets up the compiler and resource list the others read, the binding and
 * reflection steps rename and decorate resources, and Emit prints the result, so all renaming must
 * come before it. For a vertex stage the printed text is then edited to pass the position through
 * the clip-space function. The shader is filled along the way, so a failure can leave it partly
 * filled.
 */
#include "Platform/ShaderCompiler/GlslBackEnd.h"

#include "Platform/ShaderCompiler/Semantics.h"

#include <spirv_cross_c.h>

#include <memory>
#include <span>

namespace shadercompiler {

namespace {

// The parsed module, the compiler, the resource lists and the strings SPIRV-Cross returns all
// belong to the context, so this one call releases them and none may be used afterwards.
struct ContextDeleter {
    void operator()(spvc_context_s* context) const { spvc_context_destroy(context); }
};
using ContextPtr = std::unique_ptr<spvc_context_s, ContextDeleter>;

// One SPIR-V module on its way to GLSL; every step returns false with a message in mError.
class Translation {
public:
    Translation(Stage stage, CompiledShader* shader) : mStage(stage), mShader(shader) {}

    bool Run(const std::vector<uint32_t>& spirv);
    const std::string& Error() const { return mError; }

private:
    bool Fail(std::string message) {
        mError = std::move(message);
        return false;
    }
    // The error text is kept by the context, so this needs one to exist; Parse uses plain Fail
    // when creating it is what went wrong.
    bool FailWithLastError(const char* what) {
        return Fail(std::string(what) + ": " + spvc_context_get_last_error_string(mContext.get()));
    }
    std::span<const spvc_reflected_resource> Resources(spvc_resource_type type) const;
    const char* StagePrefix() const { return mStage == Stage::Vertex ? "vs" : "ps"; }

    bool Parse(const std::vector<uint32_t>& spirv);
    bool RejectUnsupportedResources();
    bool BindInputs();
    bool BindOutputs();
    bool ReflectConstants();
    bool ReflectConstant(spvc_type_id blockType, unsigned member);
    bool ReflectSamplers();
    bool Emit();
    bool RouteVertexPosition();

    Stage mStage;
    CompiledShader* mShader;
    ContextPtr mContext;
    spvc_compiler mCompiler = nullptr;
    spvc_resources mResources = nullptr;
    std::string mPositionVarying;  // a POSITION output that glslang left as an ordinary value
    std::string mError;
};

// The span views memory owned by the context and is not to be kept beyond it. A failed query reads
// as an empty list.
std::span<const spvc_reflected_resource> Translation::Resources(spvc_resource_type type) const {
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    if (spvc_resources_get_resource_list_for_type(mResources, type, &list, &count) != SPVC_SUCCESS) {
        return {};
    }
    return {list, count};
}

bool Translation::Run(const std::vector<uint32_t>& spirv) {
    mShader->stage = mStage;
    return Parse(spirv) && RejectUnsupportedResources() && BindInputs() && BindOutputs() && ReflectConstants() &&
           ReflectSamplers() && Emit();
}

bool Translation::Parse(const std::vector<uint32_t>& spirv) {
    spvc_context context = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS) {
        return Fail("cannot create the translator");
    }
    mContext.reset(context);
    spvc_parsed_ir ir = nullptr;
    if (spvc_context_parse_spirv(context, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS) {
        return FailWithLastError("cannot read the compiled code");
    }
    // Ownership of the parsed module passes to the compiler here, so ir is not used again.
    if (spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &mCompiler) !=
            SPVC_SUCCESS ||
        spvc_compiler_create_shader_resources(mCompiler, &mResources) != SPVC_SUCCESS) {
        return FailWithLastError("cannot reflect the compiled code");
    }
    return true;
}

bool Translation::RejectUnsupportedResources() {
    const struct {
        spvc_resource_type type;
        const char* what;
    } unsupported[] = {
        {SPVC_RESOURCE_TYPE_STORAGE_BUFFER, "structured buffers"},
        {SPVC_RESOURCE_TYPE_STORAGE_IMAGE, "writable textures"},
        {SPVC_RESOURCE_TYPE_SEPARATE_IMAGE, "textures apart from their samplers"},
        {SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS, "sampler states apart from their textures"},
        {SPVC_RESOURCE_TYPE_PUSH_CONSTANT, "push constants"},
    };
    for (const auto& [type, what] : unsupported) {
        if (!Resources(type).empty()) {
            return Fail(std::string(what) + " are not supported");
        }
    }
    // glslang gathers loose HLSL globals into one uniform block, so a single block is accepted and
    // ReflectConstants takes it apart.
    if (Resources(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER).size() > 1) {
        return Fail("constant buffers are not supported; declare constants as globals");
    }
    return true;
}

// Reads the semantic of a stage input or output, normalized; empty when it carries none.
std::string SemanticOf(spvc_compiler compiler, const spvc_reflected_resource& resource) {
    const char* semantic = spvc_compiler_get_decoration_string(compiler, resource.id, SpvDecorationUserSemantic);
    return semantic != nullptr && *semantic != '\0' ? NormalizeSemantic(semantic) : std::string();
}

// Vertex inputs are tied to the slot number of their semantic, since the caller feeds them by
// slot. Pixel inputs are tied by name instead: VaryingName is also what BindOutputs uses for
// vertex outputs, so the same semantic yields the same name in both stages and the GLSL linker
// joins them.
bool Translation::BindInputs() {
    for (const spvc_reflected_resource& input : Resources(SPVC_RESOURCE_TYPE_STAGE_INPUT)) {
        const std::string semantic = SemanticOf(mCompiler, input);
        if (semantic.empty()) {
            return Fail(std::string("input \"") + input.name + "\" has no semantic");
        }
        std::string name;
        if (mStage == Stage::Vertex) {
            const std::optional<uint32_t> slot = VertexInputSlot(semantic);
            if (!slot) {
                return Fail("vertex input semantic " + semantic + " is not supported");
            }
            spvc_compiler_set_decoration(mCompiler, input.id, SpvDecorationLocation, *slot);
            name = "qv_a_" + semantic;
        } else {
            name = VaryingName(semantic);
        }
        spvc_compiler_set_name(mCompiler, input.id, name.c_str());
        mShader->inputs.push_back({semantic, name});
    }
    return true;
}

bool Translation::BindOutputs() {
    for (const spvc_reflected_resource& output : Resources(SPVC_RESOURCE_TYPE_STAGE_OUTPUT)) {
        const std::string semantic = SemanticOf(mCompiler, output);
        if (semantic.empty()) {
            return Fail(std::string("output \"") + output.name + "\" has no semantic");
        }
        std::string name;
        if (mStage == Stage::Vertex) {
            name = VaryingName(semantic);
            // Kept for RouteVertexPosition, which takes the position from this ordinary output in
            // preference to gl_Position.
            if (semantic == "POSITION0") {
                mPositionVarying = name;
            }
        } else {
            // Pixel outputs go to fixed locations, so the colour attachment follows from the
            // semantic and not from the order of declaration.
            const std::optional<uint32_t> location = PixelOutputLocation(semantic);
            if (!location) {
                return Fail("pixel output semantic " + semantic + " is not supported");
            }
            spvc_compiler_set_decoration(mCompiler, output.id, SpvDecorationLocation, *location);
            name = "qv_o_" + semantic;
        }
        spvc_compiler_set_name(mCompiler, output.id, name.c_str());
        mShader->outputs.push_back({semantic, name});
    }
    return true;
}

// Fills the constant table from the members of the uniform block, then has the block flattened
// into a single vec4 array. The flattening keeps the layout, which is why the byte offsets
// recorded for the members also serve as positions in the register array. A stage without
// constants keeps an empty array name and a count of zero.
bool Translation::ReflectConstants() {
    const std::span<const spvc_reflected_resource> blocks = Resources(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
    if (blocks.empty()) {
        return true;
    }
    const spvc_reflected_resource& block = blocks.front();
    const spvc_type blockType = spvc_compiler_get_type_handle(mCompiler, block.base_type_id);
    const unsigned members = spvc_type_get_num_member_types(blockType);
    for (unsigned member = 0; member < members; ++member) {
        if (!ReflectConstant(block.base_type_id, member)) {
            return false;
        }
    }
    size_t size = 0;
    if (spvc_compiler_get_declared_struct_size(mCompiler, blockType, &size) != SPVC_SUCCESS) {
        return FailWithLastError("cannot size the constants");
    }
    mShader->registerArrayName = std::string("qv_") + StagePrefix() + "_constants";
    // Rounded up to whole registers: 20 bytes of constants give (20 + 15) / 16 = 2.
    mShader->registerCount = static_cast<uint32_t>((size + 15) / 16);
    // The flattened block is named after its type.
    spvc_compiler_set_name(mCompiler, block.base_type_id, mShader->registerArrayName.c_str());
    if (spvc_compiler_flatten_buffer_block(mCompiler, block.id) != SPVC_SUCCESS) {
        return FailWithLastError("cannot place the constants in registers");
    }
    return true;
}

bool Translation::ReflectConstant(spvc_type_id blockTypeId, unsigned member) {
    const spvc_type blockType = spvc_compiler_get_type_handle(mCompiler, blockTypeId);
    const spvc_type type = spvc_compiler_get_type_handle(mCompiler, spvc_type_get_member_type(blockType, member));
    const char* memberName = spvc_compiler_get_member_name(mCompiler, blockTypeId, member);
    Constant constant;
    constant.name = memberName != nullptr ? memberName : "";
    // Every register is written as floats, so integer and boolean constants are refused here, as
    // are structures.
    if (spvc_type_get_basetype(type) != SPVC_BASETYPE_FP32) {
        return Fail("constant \"" + constant.name + "\": only float constants are supported");
    }
    unsigned offset = 0;
    spvc_compiler_type_struct_member_offset(mCompiler, blockType, member, &offset);
    constant.byteOffset = offset;
    const unsigned vectorSize = spvc_type_get_vector_size(type);
    const unsigned spirvColumns = spvc_type_get_columns(type);
    if (spirvColumns > 1) {
        // glslang turns each HLSL row into a SPIR-V column; a SPIR-V row-major matrix keeps HLSL columns
        // contiguous, which is the HLSL default (column_major).
        constant.rows = spirvColumns;
        // An HLSL float2x3 arrives as 2 SPIR-V columns of 3 components and is recorded as 2 rows
        // by 3 columns. Held by columns it takes 3 registers with 2 floats used in each, held by
        // rows 2 registers with 3.
        constant.columns = vectorSize;
        constant.registersHoldColumns =
            spvc_compiler_has_member_decoration(mCompiler, blockTypeId, member, SpvDecorationRowMajor);
        unsigned stride = 16;
        spvc_compiler_type_struct_member_matrix_stride(mCompiler, blockType, member, &stride);
        constant.registerStride = stride;
    } else {
        // Scalars and vectors keep the default of one row, so a float3 is 1 x 3; WriteVector and
        // WriteFloat accept only that shape.
        constant.columns = vectorSize;
    }
    if (spvc_type_get_num_array_dimensions(type) > 0) {
        // The array size must be a literal, because a size given by a specialization constant
        // would be reported as an id and not as a number.
        if (spvc_type_get_num_array_dimensions(type) > 1 || !spvc_type_array_dimension_is_literal(type, 0)) {
            return Fail("constant \"" + constant.name + "\": only one-dimensional arrays are supported");
        }
        constant.arraySize = spvc_type_get_array_dimension(type, 0);
        // An array of matrices keeps the matrix stride set above, since WriteMatrix steps by it
        // from one register to the next within a matrix.
        if (spirvColumns <= 1) {
            unsigned stride = 16;
            spvc_compiler_type_struct_member_array_stride(mCompiler, blockType, member, &stride);
            constant.registerStride = stride;
        }
    }
    mShader->constants.Add(std::move(constant));
    return true;
}

bool Translation::ReflectSamplers() {
    uint32_t index = 0;
    for (const spvc_reflected_resource& sampler : Resources(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE)) {
        const spvc_type type = spvc_compiler_get_type_handle(mCompiler, sampler.type_id);
        if (spvc_type_get_image_dimension(type) != SpvDim2D || spvc_type_get_num_array_dimensions(type) > 0) {
            return Fail(std::string("sampler \"") + sampler.name + "\": only single 2D samplers are supported");
        }
        Constant constant;
        // The table keeps the HLSL name for lookups, while the uniform gets a generated name below
        // that differs between the stages, so both can be linked into one program without
        // clashing.
        constant.name = sampler.name;
        constant.kind = ConstantKind::Sampler;
        constant.samplerRegister = spvc_compiler_get_decoration(mCompiler, sampler.id, SpvDecorationBinding);
        // The number counts samplers in list order and is not the register. Two pixel samplers at
        // registers 0 and 3 become qv_ps_sampler0 and qv_ps_sampler1, and samplerRegister holds
        // the 0 or 3.
        constant.glslName = std::string("qv_") + StagePrefix() + "_sampler" + std::to_string(index++);
        spvc_compiler_set_name(mCompiler, sampler.id, constant.glslName.c_str());
        mShader->constants.Add(std::move(constant));
    }
    return true;
}

bool Translation::Emit() {
    spvc_compiler_options options = nullptr;
    if (spvc_compiler_create_compiler_options(mCompiler, &options) != SPVC_SUCCESS) {
        return FailWithLastError("cannot set up the translator");
    }
    // Desktop GLSL 3.30 has layout locations for vertex inputs and fragment outputs built in,
    // which the locations set by BindInputs and BindOutputs rely on. Varyings have none at this
    // version and link by name.
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    // Texture units are assigned by the GPU layer after linking, not by layout qualifiers.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
    // The options take effect only once installed, so this comes after the last of them is set and
    // before compiling.
    spvc_compiler_install_compiler_options(mCompiler, options);
    const char* glsl = nullptr;
    if (spvc_compiler_compile(mCompiler, &glsl) != SPVC_SUCCESS) {
        return FailWithLastError("cannot translate");
    }
    // Copied, because the returned text lives in the context and goes away with this Translation.
    mShader->glsl = glsl;
    return mStage == Stage::Vertex ? RouteVertexPosition() : true;
}

// Ends main with the position through the GPU layer's clip-space function. The entry function is emitted
// last and glslang's wrapper main returns only at its end, so its closing brace is the last one.
bool Translation::RouteVertexPosition() {
    std::string& glsl = mShader->glsl;
    std::string position = mPositionVarying;
    if (position.empty()) {
        // SPIRV-Cross works out the active built-ins only on request, so the query below depends
        // on this call.
        spvc_compiler_update_active_builtins(mCompiler);
        if (!spvc_compiler_has_active_builtin(mCompiler, SpvBuiltInPosition, SpvStorageClassOutput)) {
            return Fail("the vertex shader writes no POSITION");
        }
        position = "gl_Position";
    }
    // The leading newline makes the match start a line, so main + 1 is the first character of the
    // entry function.
    const size_t main = glsl.find("\nvoid main()");
    const size_t end = glsl.rfind('}');
    if (main == std::string::npos || end == std::string::npos || end < main) {
        return Fail("unexpected translator output");
    }
    // The later position is edited first: inserting at end does not move main, whereas the reverse
    // order would leave end pointing too early.
    glsl.insert(end, std::string("    gl_Position = ") + kClipSpaceFunction + "(" + position + ");\n");
    // GLSL needs a declaration before the call, so the prototype goes directly above main; the
    // body comes from another shader object at link time.
    glsl.insert(main + 1, std::string("vec4 ") + kClipSpaceFunction + "(vec4 position);\n\n");
    return true;
}

}  // namespace

// Neither shader nor messages may be null. A failure is appended on a new line after any messages
// already there, and success leaves them as they were.
bool SpirvToGlsl(const std::vector<uint32_t>& spirv, Stage stage, CompiledShader* shader, std::string* messages) {
    Translation translation(stage, shader);
    if (!translation.Run(spirv)) {
        if (!messages->empty()) {
            *messages += '\n';
        }
        *messages += translation.Error();
        return false;
    }
    return true;
}

}  // namespace shadercompiler
