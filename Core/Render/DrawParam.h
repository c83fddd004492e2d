#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/Transform2D.h"

#include <concepts>
#include <cstdint>
#include <utility>

namespace render {

struct DrawImageParam;
struct DrawParticlesParam;
struct DrawTextParam;
struct VertexFormat;

// A chain's own transform of positions (x and y; z is left alone), applied point by point so that a draw moves
// each vertex once through every transform it takes.
class PositionMap2D {
public:
    // Changes nothing.
    PositionMap2D() = default;
    static PositionMap2D Translation(float dx, float dy) {
        PositionMap2D map;
        map.mPre = {dx, dy};
        map.mAddPre = true;
        return map;
    }
    // The fast path of a 2D transform: translations within 0.0002 and unset scales are skipped.
    static PositionMap2D Of(const math::Transform2D& transform);
    // This map with a translation applied first.
    PositionMap2D AfterTranslation(float dx, float dy) const;
    // Each axis maps on its own (no rotation or matrix): a rectangle's corners stand for all its points.
    bool KeepsAxes() const { return mMatrix == nullptr; }

    void Apply(float& x, float& y) const {
        if (mAddPre) {
            x += mPre.x;
            y += mPre.y;
        }
        if (mMatrix != nullptr) {
            ApplyMatrix(x, y);
            return;
        }
        if (mScaled) {
            x *= mScale.x;
            y *= mScale.y;
        }
        if (mAddPost) {
            x += mPost.x;
            y += mPost.y;
        }
    }

private:
    void ApplyMatrix(float& x, float& y) const;

    const math::Matrix3* mMatrix = nullptr;  // the transform's own, which outlives this
    math::Point2 mPre;
    math::Point2 mScale;
    math::Point2 mPost;
    bool mAddPre = false;
    bool mScaled = false;
    bool mAddPost = false;
};

// A draw that has not happened yet. Draw calls of a context return one of these by value; the caller may chain
// a translation, a scale or a 2D transform onto it, each link taking over the payload, and the last link of the
// chain draws when it is destroyed, normally at the end of the statement. Exactly one draw happens per chain.
class DrawParam {
public:
    // The chain's own transform of the payload's positions.
    virtual PositionMap2D GetPositionMap() const = 0;
    virtual ~DrawParam() = default;

protected:
    DrawParam() = default;
    DrawParam(const DrawParam&) = default;

    bool mPending = true;
};

// A chain's transform as it stands when its last link draws: the outer parameter of the payload's draw. The
// links never hand out their own address, so a chain made and dropped in one statement can live in registers
// instead of being copied through memory link by link.
class FixedPositionMap final : public DrawParam {
public:
    explicit FixedPositionMap(const PositionMap2D& map) : mMap(map) {}

    PositionMap2D GetPositionMap() const override { return mMap; }
    // The same without the virtual call, for payloads that take this type.
    const PositionMap2D& GetMap() const { return mMap; }

private:
    PositionMap2D mMap;
};

struct TagUntransformed {};
struct TagTranslate2D {};
struct TagTransform2D {};

// Holds the payload P, whose Draw(outer) runs with the last link's map, fixed, as the outer parameter. The
// payload's fields are reached through the arrow.
template <class Tag, class P>
class DrawParamInterface : public DrawParam {
public:
    P* operator->() { return &mPayload; }
    const P* operator->() const { return &mPayload; }

protected:
    explicit DrawParamInterface(P&& payload) : mPayload(std::move(payload)) {}
    DrawParamInterface(DrawParamInterface&& other) : mPayload(std::move(other.mPayload)) {
        mPending = std::exchange(other.mPending, false);
    }

    // The payload for the next link of the chain, to be moved from; this link will not draw.
    P&& TakePayload() {
        mPending = false;
        return std::move(mPayload);
    }
    // Called by each link's own destructor with the link's map.
    void DrawIfPending(const PositionMap2D& map) {
        if (mPending) {
            mPending = false;
            P payload = std::move(mPayload);
            payload.Draw(FixedPositionMap(map));
        }
    }

    P mPayload;
};

template <class P>
class DrawTransform2DParam final : public DrawParamInterface<TagTransform2D, P> {
public:
    DrawTransform2DParam(P&& payload, const math::Transform2D& transform)
        : DrawParamInterface<TagTransform2D, P>(std::move(payload)), mTransform(transform) {}
    DrawTransform2DParam(DrawTransform2DParam&&) = default;
    ~DrawTransform2DParam() override { this->DrawIfPending(DrawTransform2DParam::GetPositionMap()); }

    PositionMap2D GetPositionMap() const override { return PositionMap2D::Of(mTransform); }

private:
    math::Transform2D mTransform;
};

template <class P>
class DrawTranslate2DParam final : public DrawParamInterface<TagTranslate2D, P> {
public:
    DrawTranslate2DParam(P&& payload, float x, float y)
        : DrawParamInterface<TagTranslate2D, P>(std::move(payload)), mX(x), mY(y) {}
    DrawTranslate2DParam(DrawTranslate2DParam&&) = default;
    ~DrawTranslate2DParam() override { this->DrawIfPending(DrawTranslate2DParam::GetPositionMap()); }

    PositionMap2D GetPositionMap() const override { return PositionMap2D::Translation(mX, mY); }

    // The translation, then the scale.
    DrawTransform2DParam<P> ScaleUniform(float s) requires std::same_as<P, DrawImageParam> {
        math::Transform2D transform;
        transform.Translate(mX, mY);
        transform.Scale(s, s);
        return DrawTransform2DParam<P>(this->TakePayload(), transform);
    }

private:
    float mX;
    float mY;
};

// Images and texts can be translated and scaled at the head of a chain.
template <class P>
concept ImageOrText = std::same_as<P, DrawImageParam> || std::same_as<P, DrawTextParam>;

template <class P>
class DrawUntransformedParam final : public DrawParamInterface<TagUntransformed, P> {
public:
    explicit DrawUntransformedParam(P&& payload) : DrawParamInterface<TagUntransformed, P>(std::move(payload)) {}
    DrawUntransformedParam(DrawUntransformedParam&&) = default;
    ~DrawUntransformedParam() override { this->DrawIfPending(DrawUntransformedParam::GetPositionMap()); }

    PositionMap2D GetPositionMap() const override { return {}; }

    DrawTranslate2DParam<P> Translate(float x, float y) requires ImageOrText<P> {
        return DrawTranslate2DParam<P>(this->TakePayload(), x, y);
    }
    DrawTransform2DParam<P> Scale(float sx, float sy) requires std::same_as<P, DrawImageParam> {
        math::Transform2D transform;
        transform.Scale(sx, sy);
        return DrawTransform2DParam<P>(this->TakePayload(), transform);
    }
    DrawTransform2DParam<P> ScaleUniform(float s) requires ImageOrText<P> {
        math::Transform2D transform;
        transform.Scale(s, s);
        return DrawTransform2DParam<P>(this->TakePayload(), transform);
    }
    DrawTransform2DParam<P> Transform(const math::Transform2D& transform)
        requires ImageOrText<P> || std::same_as<P, DrawParticlesParam>
    {
        return DrawTransform2DParam<P>(this->TakePayload(), transform);
    }
};

}  // namespace render
