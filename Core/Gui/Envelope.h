#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Stream.h"

#include <cstdint>
#include <vector>

namespace animation {

// One key of a curve: a value at a time, the shape of the segment that ends at it, and six shape parameters
// (TCB: tension, continuity, bias; Hermite and Bezier: incoming and outgoing tangents; 2D Bezier: incoming
// time and value offsets, then outgoing).
struct EnvelopeKey {
    float value = 0.f;
    float time = 0.f;
    int32_t shape = 0;
    float params[6] = {};
};

// A key-frame curve with behaviours before its first and after its last key.
class Envelope {
public:
    enum Shape : int32_t {
        SHAPE_TCB = 0,
        SHAPE_HERMITE = 1,
        SHAPE_BEZIER = 2,
        SHAPE_LINEAR = 3,
        SHAPE_STEPPED = 4,
        SHAPE_BEZIER_2D = 5,
    };
    enum Behaviour : int32_t {
        BEHAVIOUR_RESET = 0,
        BEHAVIOUR_CONSTANT = 1,
        BEHAVIOUR_REPEAT = 2,
        BEHAVIOUR_OSCILLATE = 3,
        BEHAVIOUR_OFFSET_REPEAT = 4,
        BEHAVIOUR_LINEAR = 5,
    };
    static constexpr uint32_t kKeyBytes = 36;

    Envelope() = default;
    Envelope(std::vector<EnvelopeKey> keys, int32_t pre, int32_t post)
        : mKeys(std::move(keys)), mPre(pre), mPost(post) {}

    // Key count, behaviours and keys; QV_FAIL when the stream holds fewer bytes than the keys need.
    QVResultEnum Read(base::Stream& stream);
    float Evaluate(float time) const;

    const std::vector<EnvelopeKey>& GetKeys() const { return mKeys; }
    int32_t GetPre() const { return mPre; }
    int32_t GetPost() const { return mPost; }

private:
    float Outgoing(size_t k0) const;
    float Incoming(size_t k1) const;
    float Bezier2D(size_t k0, float time) const;
    // The time mapped into the keys' span for the repeating behaviours; the offset and period parity follow.
    float MapBehaviour(int32_t behaviour, float time, float& offset) const;

    std::vector<EnvelopeKey> mKeys;
    int32_t mPre = BEHAVIOUR_CONSTANT;
    int32_t mPost = BEHAVIOUR_CONSTANT;
};

}  // namespace animation
