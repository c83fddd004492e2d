#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shadercompiler {

enum class ConstantKind {
    Numeric,  // a float scalar, vector or matrix in the stage's register array
    Sampler,  // a 2D sampler bound to a texture unit
};

// One global of a shader stage. Numeric constants live in the stage's array of four-float registers; their
// shape is the HLSL one (a float4 is 1 x 4, a float4x4 is 4 x 4).
struct Constant {
    std::string name;
    ConstantKind kind = ConstantKind::Numeric;
    uint32_t byteOffset = 0;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t arraySize = 1;
    // Matrices: each register holds one HLSL column (column_major, the HLSL default) or one row (row_major).
    bool registersHoldColumns = false;
    uint32_t registerStride = 16;  // bytes from one register of a matrix or array element to the next
    uint32_t samplerRegister = 0;
    std::string glslName;  // samplers: the uniform the GPU layer points at the register's texture unit
};

// Refers to a constant of one table; the default (null) handle refers to none.
class ConstantHandle {
public:
    ConstantHandle() = default;
    explicit ConstantHandle(uint32_t value) : mValue(value) {}
    explicit operator bool() const { return mValue != 0; }
    uint32_t Value() const { return mValue; }
    bool operator==(const ConstantHandle&) const = default;

private:
    uint32_t mValue = 0;
};

// The constants of one compiled stage, and how values reach their registers.
class ConstantTable {
public:
    ConstantHandle Add(Constant constant);

    // A null handle for a name the stage does not declare; the lookup itself never fails.
    ConstantHandle GetConstantByName(std::string_view name) const;
    // Null for a null or foreign handle.
    const Constant* Describe(ConstantHandle handle) const;
    const std::vector<Constant>& Constants() const { return mConstants; }

    // Write into a stage's register array (four floats per register). Each fails for a null handle, a
    // sampler, a shape it cannot take or registers too short. A matrix is given row-major with row vectors
    // (translation in the fourth row), as HLSL reads it in mul(position, matrix); a larger given matrix is
    // cut to the constant's shape. A vector fills as many components as the constant has, a float the first.
    bool WriteMatrix(ConstantHandle handle, const float (&rowMajor)[16], std::span<float> registers) const;
    bool WriteVector(ConstantHandle handle, const float (&vector)[4], std::span<float> registers) const;
    bool WriteFloat(ConstantHandle handle, float value, std::span<float> registers) const;

private:
    const Constant* Numeric(ConstantHandle handle) const;

    std::vector<Constant> mConstants;
};

}  // namespace shadercompiler
