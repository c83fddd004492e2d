/*
 * Loads key-framed curves from a stream and evaluates them at a time. Evaluate first settles a
 * time outside the keys, either returning at once or mapping it into their span with a value
 * offset, then finds the segment around the time and interpolates by the shape of the key that
 * ends it. TCB, Hermite and Bezier segments blend the two key values with tangents from Outgoing
 * and Incoming, while a 2D Bezier segment searches for its curve parameter. The segment search
 * relies on keys in ascending time order, and Read keeps them in stream order.
 */
#include "Core/Gui/Envelope.h"

#include <algorithm>
#include <cmath>

namespace animation {

namespace {

// A time this close past a key still belongs to the segment that ends there.
constexpr float kIntervalSlack = 0.0002f;
// The 2D Bezier segment's curve parameter is searched until its time is this close.
constexpr float kBisectionTolerance = 0.0001f;
// Halving 40 times narrows the parameter below float precision; a time curve that never reaches the wanted
// time (it bends backwards) stops there instead of searching forever.
constexpr int kMaxBisections = 40;
// A 2D Bezier handle shorter than this in time gives a steep tangent instead of a division by zero.
constexpr float kMinHandleTime = 0.00001f;
// The reciprocal of kMinHandleTime, so for a positive handle the ratio does not jump where
// SteepRatio switches over: a numerator of 2 gives about 200000 on both sides.
constexpr float kSteepFactor = 100000.f;

// Weights of the start value, end value, outgoing tangent and incoming tangent. At t = 0.5 they
// are 0.5, 0.5, 0.125 and -0.125; at t = 0 and t = 1 both tangent weights are zero, so the curve
// meets its keys.
void Hermite(float t, float& h1, float& h2, float& h3, float& h4) {
    const float t2 = t * t;
    const float t3 = t * t2;
    h2 = 3.f * t2 - t3 - t3;
    h1 = 1.f - h2;
    h4 = t3 - t2;
    h3 = h4 - t2 + t;
}

// Turns the four control values into cubic coefficients. a + b + c + x0 equals x3, so the curve
// ends on x3 at t = 1.
float Bezier(float x0, float x1, float x2, float x3, float t) {
    const float c = 3.f * (x1 - x0);
    const float b = 3.f * (x2 - x1) - c;
    const float a = x3 - x0 - c - b;
    return ((a * t + b) * t + c) * t + x0;
}

float SteepRatio(float numerator, float handleTime) {
    return std::fabs(handleTime) > kMinHandleTime ? numerator / handleTime : numerator * kSteepFactor;
}

}  // namespace

QVResultEnum Envelope::Read(base::Stream& stream) {
    base::u32 count;
    base::i32 pre;
    base::i32 post;
    // The product is taken in 64 bits because a large count would wrap in 32: 200000000 keys need
    // 7200000000 bytes. Checking it before the vector is sized keeps a corrupt count from causing
    // a huge allocation.
    if (base::ReadUInt32(stream, count) != QV_OK || stream.ReadInt32(pre) != QV_OK || stream.ReadInt32(post) != QV_OK ||
        uint64_t{count} * kKeyBytes > base::GetRemaining(stream)) {
        return QV_FAIL;
    }
    std::vector<EnvelopeKey> keys(count);
    for (EnvelopeKey& key : keys) {
        if (base::ReadFloat32(stream, key.value) != QV_OK || base::ReadFloat32(stream, key.time) != QV_OK ||
            stream.ReadInt32(key.shape) != QV_OK) {
            return QV_FAIL;
        }
        for (float& param : key.params) {
            if (base::ReadFloat32(stream, param) != QV_OK) {
                return QV_FAIL;
            }
        }
    }
    // Members change after the last key has been read, so a failed read leaves the previous curve
    // intact.
    mKeys = std::move(keys);
    mPre = pre;
    mPost = post;
    return QV_OK;
}

// The tangent leaving key k0, as a value change over the whole segment; k0 + 1 must exist. With a
// previous key it is scaled by this segment's share of the two neighbouring ones: times 0, 10, 40
// give a ratio of 30 / 40 = 0.75, and linear values 0, 5, 20 then give 0.75 * 20 = 15.
float Envelope::Outgoing(size_t k0) const {
    const EnvelopeKey& key0 = mKeys[k0];
    const EnvelopeKey& key1 = mKeys[k0 + 1];
    const EnvelopeKey* prev = k0 > 0 ? &mKeys[k0 - 1] : nullptr;
    const float ratio = prev != nullptr ? (key1.time - key0.time) / (key1.time - prev->time) : 1.f;
    const float d = key1.value - key0.value;
    switch (key0.shape) {
        case SHAPE_TCB: {
            const float tension = key0.params[0];
            const float continuity = key0.params[1];
            const float bias = key0.params[2];
            const float a = (1.f - tension) * (1.f + continuity) * (1.f + bias);
            const float b = (1.f - tension) * (1.f - continuity) * (1.f - bias);
            return prev != nullptr ? ratio * (a * (key0.value - prev->value) + b * d) : b * d;
        }
        case SHAPE_LINEAR:
            return prev != nullptr ? ratio * (key0.value - prev->value + d) : d;
        case SHAPE_HERMITE:
        case SHAPE_BEZIER:
            return key0.params[1] * ratio;
        case SHAPE_BEZIER_2D:
            return SteepRatio(key0.params[3] * (key1.time - key0.time), key0.params[2]);
        default:
            return 0.f;
    }
}

// The mirror of Outgoing for the key that ends a segment, so k1 must be at least 1. The shape is
// k1's own, and continuity enters with the opposite sign.
float Envelope::Incoming(size_t k1) const {
    const EnvelopeKey& key0 = mKeys[k1 - 1];
    const EnvelopeKey& key1 = mKeys[k1];
    const EnvelopeKey* next = k1 + 1 < mKeys.size() ? &mKeys[k1 + 1] : nullptr;
    const float ratio = next != nullptr ? (key1.time - key0.time) / (next->time - key0.time) : 1.f;
    const float d = key1.value - key0.value;
    switch (key1.shape) {
        case SHAPE_TCB: {
            const float tension = key1.params[0];
            const float continuity = key1.params[1];
            const float bias = key1.params[2];
            const float a = (1.f - tension) * (1.f - continuity) * (1.f + bias);
            const float b = (1.f - tension) * (1.f + continuity) * (1.f - bias);
            return next != nullptr ? ratio * (b * (next->value - key1.value) + a * d) : a * d;
        }
        case SHAPE_LINEAR:
            return next != nullptr ? ratio * (next->value - key1.value + d) : d;
        case SHAPE_HERMITE:
        case SHAPE_BEZIER:
            return key1.params[0] * ratio;
        case SHAPE_BEZIER_2D:
            return SteepRatio(key1.params[1] * (key1.time - key0.time), key1.params[0]);
        default:
            return 0.f;
    }
}

float Envelope::Bezier2D(size_t k0, float time) const {
    const EnvelopeKey& key0 = mKeys[k0];
    const EnvelopeKey& key1 = mKeys[k0 + 1];
    const bool handles = key0.shape == SHAPE_BEZIER_2D;
    // Without a 2D Bezier start key, the first control point sits a third of the way along in time
    // and a third of the tangent away in value, as when a Hermite curve is rewritten as a Bezier.
    const float outTime = handles ? key0.time + key0.params[2] : key0.time + (key1.time - key0.time) / 3.f;
    const float outValue = handles ? key0.value + key0.params[3] : key0.value + key0.params[1] / 3.f;
    // The time curve runs from key0's time to key1's; a time outside could never be matched.
    time = std::clamp(time, std::min(key0.time, key1.time), std::max(key0.time, key1.time));
    float low = 0.f;
    float high = 1.f;
    float t = 0.5f;
    for (int i = 0; i < kMaxBisections; ++i) {
        t = low + (high - low) * 0.5f;
        const float at = Bezier(key0.time, outTime, key1.time + key1.params[0], key1.time, t);
        if (std::fabs(time - at) <= kBisectionTolerance) {
            break;
        }
        (at > time ? high : low) = t;
    }
    return Bezier(key0.value, outValue, key1.value + key1.params[1], key1.value, t);
}

float Envelope::MapBehaviour(int32_t behaviour, float time, float& offset) const {
    const EnvelopeKey& first = mKeys.front();
    const EnvelopeKey& last = mKeys.back();
    const float span = last.time - first.time;
    // Keys that all share one time have no period to divide by.
    if (span == 0.f) {
        return first.time;
    }
    // floor keeps times before the first key in range too: with keys from 0 to 10, time -3 is
    // period -1 and maps to 7, and time 23 is period 2 and maps to 3.
    const double periods = std::floor((static_cast<double>(time) - first.time) / span);
    const float mapped = static_cast<float>(time - span * periods);
    if (behaviour == BEHAVIOUR_OSCILLATE && std::fmod(periods, 2.0) != 0.0) {
        return span - mapped;
    }
    if (behaviour == BEHAVIOUR_OFFSET_REPEAT) {
        offset = static_cast<float>(periods * (last.value - first.value));
    }
    return mapped;
}

float Envelope::Evaluate(float time) const {
    if (mKeys.empty()) {
        return 0.f;
    }
    if (mKeys.size() == 1) {
        return mKeys.front().value;
    }
    const EnvelopeKey& first = mKeys.front();
    const EnvelopeKey& last = mKeys.back();
    float offset = 0.f;
    const bool before = time < first.time;
    if (before || time > last.time) {
        const int32_t behaviour = before ? mPre : mPost;
        switch (behaviour) {
            case BEHAVIOUR_RESET:
                return 0.f;
            case BEHAVIOUR_CONSTANT:
                return before ? first.value : last.value;
            case BEHAVIOUR_REPEAT:
            case BEHAVIOUR_OSCILLATE:
            case BEHAVIOUR_OFFSET_REPEAT:
                time = MapBehaviour(behaviour, time, offset);
                break;
            case BEHAVIOUR_LINEAR:
                if (before) {
                    // Outgoing spans a whole segment, so dividing by the segment's duration gives
                    // the slope per unit of time.
                    return first.value + (time - first.time) * Outgoing(0) / (mKeys[1].time - first.time);
                }
                return last.value +
                       (time - last.time) * Incoming(mKeys.size() - 1) / (last.time - mKeys[mKeys.size() - 2].time);
            default:
                break;
        }
    }

    size_t k0 = 0;
    // Stops at the second to last key at the latest, so k0 + 1 stays a valid index even for a time
    // past the end.
    while (k0 + 2 < mKeys.size() && time > mKeys[k0 + 1].time + kIntervalSlack) {
        ++k0;
    }
    const EnvelopeKey& key0 = mKeys[k0];
    const EnvelopeKey& key1 = mKeys[k0 + 1];
    // Exact hits return here, ahead of the division, which would be 0 / 0 for two keys at the same
    // time.
    if (time == key0.time) {
        return key0.value + offset;
    }
    if (time == key1.time) {
        return key1.value + offset;
    }
    const float t = (time - key0.time) / (key1.time - key0.time);
    switch (key1.shape) {
        case SHAPE_TCB:
        case SHAPE_HERMITE:
        case SHAPE_BEZIER: {
            float h1;
            float h2;
            float h3;
            float h4;
            Hermite(t, h1, h2, h3, h4);
            // Each tangent follows its own key's shape, which for key0 may differ from the shape
            // that chose this case.
            return h1 * key0.value + h2 * key1.value + h3 * Outgoing(k0) + h4 * Incoming(k0 + 1) + offset;
        }
        case SHAPE_LINEAR:
            return key0.value + t * (key1.value - key0.value) + offset;
        case SHAPE_STEPPED:
            return key0.value + offset;
        case SHAPE_BEZIER_2D:
            return Bezier2D(k0, time) + offset;
        default:
            return offset;
    }
}

}  // namespace animation
