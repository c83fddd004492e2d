/*
 * Keeps the constant registers of both stages in memory and tracks which stage was written. A
 * setter lets the stage's table write into the register array and passes the result through
 * Changed; a derived class asks TakeChanged before it uploads Registers.
 */
#include "Platform/Gpu/Program.h"

#include "Platform/Gpu/Bindings.h"

namespace gpu {

Program::Program(std::shared_ptr<Bindings> bindings, const shadercompiler::CompiledShader& vertex,
                 const shadercompiler::CompiledShader& pixel)
    : mBindings(std::move(bindings)) {
    for (const shadercompiler::CompiledShader* shader : {&vertex, &pixel}) {
        StageConstants& stage = StageOf(shader->stage);
        stage.table = shader->constants;
        // Registers start at zero, four floats each: 10 registers make 40 floats.
        stage.registers.assign(size_t{shader->registerCount} * 4, 0.0f);
    }
}

Program::~Program() {
    mBindings->Forget(this);
}

// A failed write leaves the flag as it was, so an earlier change still waiting for upload is not
// lost.
bool Program::Changed(Stage stage, bool written) {
    StageOf(stage).changed = StageOf(stage).changed || written;
    return written;
}

bool Program::SetMatrix(Stage stage, ConstantHandle handle, const float (&rowMajor)[16]) {
    StageConstants& s = StageOf(stage);
    return Changed(stage, s.table.WriteMatrix(handle, rowMajor, s.registers));
}

bool Program::SetVector(Stage stage, ConstantHandle handle, const float (&vector)[4]) {
    StageConstants& s = StageOf(stage);
    return Changed(stage, s.table.WriteVector(handle, vector, s.registers));
}

bool Program::SetFloat(Stage stage, ConstantHandle handle, float value) {
    StageConstants& s = StageOf(stage);
    return Changed(stage, s.table.WriteFloat(handle, value, s.registers));
}

bool Program::TakeChanged(Stage stage) {
    const bool changed = StageOf(stage).changed;
    StageOf(stage).changed = false;
    return changed;
}

}  // namespace gpu
