/*
 * Keeps a stage's constants in a growing list and writes values into a caller's float array at the
 * places the list describes. A handle is the list position plus one, which leaves 0 free for the
 * null handle. Each write resolves its handle through Numeric and gets a checked position from
 * FloatIndex before it stores anything there.
 */
#include "Platform/ShaderCompiler/ConstantTable.h"

#include <algorithm>

namespace shadercompiler {

namespace {

// The float index of a byte offset, or false when count floats from there do not fit the registers.
bool FloatIndex(uint64_t byteOffset, uint64_t count, std::span<float> registers, size_t* index) {
    // The sum is taken in 64 bits, so a large offset cannot wrap past the check. Offset 20 with
    // count 3 starts at float 5 and needs at least 8 floats.
    if (byteOffset % sizeof(float) != 0 || byteOffset / sizeof(float) + count > registers.size()) {
        return false;
    }
    *index = static_cast<size_t>(byteOffset / sizeof(float));
    return true;
}

}  // namespace

ConstantHandle ConstantTable::Add(Constant constant) {
    mConstants.push_back(std::move(constant));
    return ConstantHandle(static_cast<uint32_t>(mConstants.size()));
}

// Compares names exactly; with duplicates the one added first wins.
ConstantHandle ConstantTable::GetConstantByName(std::string_view name) const {
    for (size_t i = 0; i < mConstants.size(); ++i) {
        if (mConstants[i].name == name) {
            return ConstantHandle(static_cast<uint32_t>(i + 1));
        }
    }
    return ConstantHandle();
}

// The pointer leads into the vector, so a later Add may invalidate it.
const Constant* ConstantTable::Describe(ConstantHandle handle) const {
    if (!handle || handle.Value() > mConstants.size()) {
        return nullptr;
    }
    return &mConstants[handle.Value() - 1];
}

const Constant* ConstantTable::Numeric(ConstantHandle handle) const {
    const Constant* constant = Describe(handle);
    return constant != nullptr && constant->kind == ConstantKind::Numeric ? constant : nullptr;
}

bool ConstantTable::WriteMatrix(ConstantHandle handle, const float (&rowMajor)[16],
                                std::span<float> registers) const {
    const Constant* c = Numeric(handle);
    if (c == nullptr || c->rows < 2 || c->rows > 4 || c->columns > 4) {
        return false;
    }
    const uint32_t registerCount = c->registersHoldColumns ? c->columns : c->rows;
    const uint32_t lanes = c->registersHoldColumns ? c->rows : c->columns;
    for (uint32_t r = 0; r < registerCount; ++r) {
        size_t index = 0;
        // Each register is checked as it is reached, so a false return can leave earlier ones
        // written.
        if (!FloatIndex(uint64_t{c->byteOffset} + uint64_t{r} * c->registerStride, lanes, registers, &index)) {
            return false;
        }
        for (uint32_t lane = 0; lane < lanes; ++lane) {
            const uint32_t row = c->registersHoldColumns ? lane : r;
            const uint32_t column = c->registersHoldColumns ? r : lane;
            // For a 4 x 3 constant held by columns, register 1 receives rowMajor[1], [5], [9] and
            // [13].
            registers[index + lane] = rowMajor[row * 4 + column];
        }
    }
    return true;
}

bool ConstantTable::WriteVector(ConstantHandle handle, const float (&vector)[4], std::span<float> registers) const {
    const Constant* c = Numeric(handle);
    size_t index = 0;
    if (c == nullptr || c->rows != 1 || !FloatIndex(c->byteOffset, c->columns, registers, &index)) {
        return false;
    }
    std::copy_n(vector, std::min<uint32_t>(c->columns, 4), registers.begin() + static_cast<ptrdiff_t>(index));
    return true;
}

bool ConstantTable::WriteFloat(ConstantHandle handle, float value, std::span<float> registers) const {
    const Constant* c = Numeric(handle);
    size_t index = 0;
    if (c == nullptr || c->rows != 1 || !FloatIndex(c->byteOffset, 1, registers, &index)) {
        return false;
    }
    registers[index] = value;
    return true;
}

}  // namespace shadercompiler
