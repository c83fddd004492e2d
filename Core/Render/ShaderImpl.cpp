/*
 * Carries changed shader constants through the command stream. A change marks both the variable
 * and its pair; RecordVariables writes the marked variables and clears the marks, and
 * ReplayVariables finds each one again by its index, so positions in the list must stay the same
 * between the two.
 */
#include "Core/Render/ShaderImpl.h"

#include "Core/Render/Render.h"

#include <cstdint>

namespace render {

void ShaderVariable::MarkChanged() {
    mChanged = true;
    mOwner.MarkVariablesChanged();
}

ShaderImpl::ShaderImpl(Render* owner) : mOwner(owner) {
    if (mOwner != nullptr) {
        mOwner->RegisterShaderImpl(this);
    }
}

ShaderImpl::~ShaderImpl() {
    // The owner is null after DetachFromRender, which lets a pair be deleted without touching its
    // former renderer.
    if (mOwner != nullptr) {
        mOwner->UnregisterShaderImpl(this);
    }
}

void ShaderImpl::MarkAllVariablesChanged() {
    for (const std::unique_ptr<ShaderVariable>& variable : mVariables) {
        variable->MarkChanged();
    }
    MarkVariablesChanged();
}

QVResultEnum ShaderImpl::RecordVariables(CommandBuffer& stream) {
    // The count precedes the entries, hence a separate pass. With variables 0 and 2 marked, the
    // stream holds 2, 0, payload, 2, payload. A byte suffices because AddVariable stops at
    // kMaxVariables.
    uint8_t count = 0;
    for (const std::unique_ptr<ShaderVariable>& variable : mVariables) {
        count += variable->IsChanged() ? 1 : 0;
    }
    mVariablesChanged = false;
    if (stream.Put(count) != QV_OK) {
        return QV_FAIL;
    }
    for (size_t index = 0; index < mVariables.size(); ++index) {
        ShaderVariable& variable = *mVariables[index];
        if (!variable.IsChanged()) {
            continue;
        }
        variable.ClearChanged();
        if (stream.Put(static_cast<uint8_t>(index)) != QV_OK || variable.Record(stream) != QV_OK) {
            return QV_FAIL;
        }
    }
    return QV_OK;
}

QVResultEnum ShaderImpl::ReplayVariables(CommandBuffer& stream) {
    uint8_t count = 0;
    if (stream.Take(count) != QV_OK) {
        return QV_FAIL;
    }
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t index = 0;
        if (stream.Take(index) != QV_OK || index >= mVariables.size()) {
            return QV_FAIL;
        }
        const QVResultEnum result = mVariables[index]->Replay(stream);
        if (result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

}  // namespace render
