#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Math/Matrix4.h"
#include "Core/Math/Point4.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/ShaderVariableImpl.h"

#include <memory>
#include <string>

namespace render {

class ShaderImpl;
class Texture;

// A constant of a shader pair as the front end sees it. Setting it only marks it changed; the renderer records
// the changed variables of the bound pair into the command stream, and the replay hands the values to the
// backend in order with the draws. A variable stays marked until it is recorded.
class ShaderVariable : public base::NoCopy {
public:
    virtual ~ShaderVariable() = default;

    virtual QVResultEnum Record(CommandBuffer& stream) const = 0;
    virtual QVResultEnum Replay(CommandBuffer& stream) = 0;

    // Also marks the pair.
    void MarkChanged();
    bool IsChanged() const { return mChanged; }
    void ClearChanged() { mChanged = false; }

protected:
    explicit ShaderVariable(ShaderImpl& owner) : mOwner(owner) {}

    ShaderImpl& mOwner;

private:
    bool mChanged = true;
};

// A value kept elsewhere (N values; one here): the pointer is recorded, the value is read at replay time.
template <class T, int N>
class ShaderScalarPointer : public ShaderVariable {
    static_assert(N == 1);

public:
    using Impl = ShaderScalarVariableImpl;

    ShaderScalarPointer(ShaderImpl& owner, std::unique_ptr<Impl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl)) {}

    static std::unique_ptr<Impl> CreateImpl(ShaderImpl& pair, const std::string& name, int stage);

    void Set(const T* value) {
        if (value != mValue) {
            mValue = value;
            MarkChanged();
        }
    }
    const T* Get() const { return mValue; }

    QVResultEnum Record(CommandBuffer& stream) const override { return stream.PutPointer(mValue); }
    QVResultEnum Replay(CommandBuffer& stream) override {
        const T* value = nullptr;
        if (stream.TakePointer(value) != QV_OK || value == nullptr) {
            return QV_FAIL;
        }
        return SetImpl(*value);
    }

private:
    QVResultEnum SetImpl(const math::Matrix4& value) { return mImpl->SetMatrix(value); }
    QVResultEnum SetImpl(const math::Point4& value) { return mImpl->SetVector(value); }

    std::unique_ptr<Impl> mImpl;
    const T* mValue = nullptr;
};

// A value held in the variable and recorded whole.
template <class T, int N>
class ShaderScalarVariable : public ShaderVariable {
    static_assert(N == 1);

public:
    using Impl = ShaderScalarVariableImpl;

    ShaderScalarVariable(ShaderImpl& owner, std::unique_ptr<Impl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl)) {}

    static std::unique_ptr<Impl> CreateImpl(ShaderImpl& pair, const std::string& name, int stage);

    void Set(const T& value) {
        if (!Same(value, mValue)) {
            mValue = value;
            MarkChanged();
        }
    }
    const T& Get() const { return mValue; }

    QVResultEnum Record(CommandBuffer& stream) const override { return stream.Put(mValue); }
    QVResultEnum Replay(CommandBuffer& stream) override {
        T value;
        if (stream.Take(value) != QV_OK) {
            return QV_FAIL;
        }
        return mImpl->SetVector(value);
    }

private:
    static bool Same(const math::Point4& a, const math::Point4& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }

    std::unique_ptr<Impl> mImpl;
    T mValue{};
};

// A texture bound to a sampler of the pixel stage; the texture reference is recorded.
template <int N>
class ShaderTextureVariable : public ShaderVariable {
    static_assert(N == 1);

public:
    using Impl = ShaderTextureVariableImpl;

    ShaderTextureVariable(ShaderImpl& owner, std::unique_ptr<Impl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl)) {}

    static std::unique_ptr<Impl> CreateImpl(ShaderImpl& pair, const std::string& name, int stage);

    void Set(Texture* texture) {
        if (texture != mTexture) {
            mTexture = texture;
            MarkChanged();
        }
    }
    Texture* Get() const { return mTexture; }

    QVResultEnum Record(CommandBuffer& stream) const override { return stream.PutPointer(mTexture); }
    QVResultEnum Replay(CommandBuffer& stream) override {
        Texture* texture = nullptr;
        if (stream.TakePointer(texture) != QV_OK) {
            return QV_FAIL;
        }
        return mImpl->SetTexture(texture);
    }

private:
    std::unique_ptr<Impl> mImpl;
    Texture* mTexture = nullptr;
};

}  // namespace render
