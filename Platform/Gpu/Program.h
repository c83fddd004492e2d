#pragma once

#include "Platform/ShaderCompiler/CompiledShader.h"

#include <memory>
#include <span>
#include <vector>

namespace gpu {

struct Bindings;

using shadercompiler::ConstantHandle;
using shadercompiler::Stage;

// A linked vertex and pixel stage with the values of their constants. Values are kept per program, so a
// program that is bound again draws with what was last set on it.
class Program {
public:
    virtual ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The bindings of the device that made it.
    const Bindings* Owner() const { return mBindings.get(); }

    const shadercompiler::ConstantTable& Constants(Stage stage) const { return StageOf(stage).table; }

    // Each fails for a null handle or one of a constant that cannot take the value (see ConstantTable).
    // Matrices are row-major with row vectors, the translation in the fourth row.
    bool SetMatrix(Stage stage, ConstantHandle handle, const float (&rowMajor)[16]);
    bool SetVector(Stage stage, ConstantHandle handle, const float (&vector)[4]);
    bool SetFloat(Stage stage, ConstantHandle handle, float value);

    // Four floats per register.
    std::span<const float> Registers(Stage stage) const { return StageOf(stage).registers; }

protected:
    Program(std::shared_ptr<Bindings> bindings, const shadercompiler::CompiledShader& vertex,
            const shadercompiler::CompiledShader& pixel);

    // True once after any value of the stage changed (and right after creation).
    bool TakeChanged(Stage stage);

private:
    struct StageConstants {
        shadercompiler::ConstantTable table;
        std::vector<float> registers;
        bool changed = true;
    };
    StageConstants& StageOf(Stage stage) { return mStages[stage == Stage::Vertex ? 0 : 1]; }
    const StageConstants& StageOf(Stage stage) const { return mStages[stage == Stage::Vertex ? 0 : 1]; }
    bool Changed(Stage stage, bool written);

    std::shared_ptr<Bindings> mBindings;
    StageConstants mStages[2];
};

}  // namespace gpu
