#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/ShaderVariable.h"
#include "Core/Render/ShaderVariableImpl.h"

#include <memory>
#include <string>
#include <vector>

namespace render {

class Render;

// A compiled vertex and pixel shader with its variables, made by the backend. It joins its renderer's
// registry when made and leaves it when deleted.
class ShaderImpl : public base::NoCopy {
public:
    // A pair holds at most this many variables: their indices travel as bytes.
    static constexpr size_t kMaxVariables = 255;

    virtual ~ShaderImpl();

    // Hooks around a device reset and around binding; the backend decides what they do.
    virtual void OnRestore() {}
    virtual void OnRelease() {}
    virtual void OnBind() {}
    virtual void OnUnbind() {}
    // The backend's handle on a constant, or null when the pair cannot have one of that name.
    virtual std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name, int stage) = 0;
    virtual std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) = 0;

    // Creates a variable of class V (ShaderScalarPointer, ShaderScalarVariable, ShaderTextureVariable) on the
    // constant of that name; QV_FAIL when the backend finds none or the pair is full.
    template <class V>
    QVResultEnum AddVariable(const std::string& name, int stage, V*& out);

    // A count byte, then the index byte and the payload of each marked variable; clears the marks.
    QVResultEnum RecordVariables(CommandBuffer& stream);
    // What RecordVariables wrote, handed to the variables in order; the first failure is returned.
    QVResultEnum ReplayVariables(CommandBuffer& stream);

    bool HaveVariablesChanged() const { return mVariablesChanged; }
    void MarkVariablesChanged() { mVariablesChanged = true; }
    // Every value is sent again before the pair's next draw.
    void MarkAllVariablesChanged();
    size_t GetVariableCount() const { return mVariables.size(); }

    Render* GetRender() const { return mOwner; }
    void DetachFromRender() { mOwner = nullptr; }

protected:
    explicit ShaderImpl(Render* owner);

private:
    Render* mOwner;
    std::vector<std::unique_ptr<ShaderVariable>> mVariables;
    bool mVariablesChanged = true;
};

template <class V>
QVResultEnum ShaderImpl::AddVariable(const std::string& name, int stage, V*& out) {
    out = nullptr;
    if (mVariables.size() >= kMaxVariables) {
        return QV_FAIL;
    }
    std::unique_ptr<typename V::Impl> impl = V::CreateImpl(*this, name, stage);
    if (!impl) {
        return QV_FAIL;
    }
    auto variable = std::make_unique<V>(*this, std::move(impl));
    out = variable.get();
    mVariables.push_back(std::move(variable));
    MarkVariablesChanged();
    return QV_OK;
}

template <class T, int N>
std::unique_ptr<ShaderScalarVariableImpl> ShaderScalarPointer<T, N>::CreateImpl(ShaderImpl& pair,
                                                                                const std::string& name, int stage) {
    return pair.CreateScalarVariableImpl(name, stage);
}

template <class T, int N>
std::unique_ptr<ShaderScalarVariableImpl> ShaderScalarVariable<T, N>::CreateImpl(ShaderImpl& pair,
                                                                                 const std::string& name, int stage) {
    return pair.CreateScalarVariableImpl(name, stage);
}

template <int N>
std::unique_ptr<ShaderTextureVariableImpl> ShaderTextureVariable<N>::CreateImpl(ShaderImpl& pair,
                                                                                const std::string& name, int) {
    return pair.CreateTextureVariableImpl(name);
}

}  // namespace render
