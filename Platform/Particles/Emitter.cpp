/*
 * Simulates an emitter's particles and turns each into a coloured quad. Update cuts elapsed time
 * into substeps; Step follows the timeline, moving the living with Advance before Births and Spawn
 * add new ones. At the timeline's end WrapTimeline loops or stays past it, and the emitter ends
 * once nothing lives and no births can follow. Particle indexes given to GetQuad hold only until
 * the next update, because removal reorders the lists.
 */
#include "Platform/Particles/Emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace particles {
namespace {

// Particles move by explicit steps of at most this many ms; drag is applied implicitly, so it stays stable
// even when the step cap below makes the steps longer.
constexpr float kSubStep = 20.f;
// Covers 5120 ms at full resolution; an update of 10020 ms runs in 256 steps of about 39 ms
// instead.
constexpr int kMaxSubSteps = 256;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

uint32_t Channel(float value) {
    return static_cast<uint32_t>(std::clamp(value, 0.f, 1.f) * 255.f + 0.5f);
}

// Needs at least one key, in ascending order of time. Outside the keys the nearest one holds;
// between keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
uint32_t ColorAt(const StreamDef& stream, float t) {
    const ColorKey* keys = stream.colors.data();
    const uint32_t count = stream.colorCount;
    ColorKey c = keys[count - 1];
    if (t <= keys[0].at) {
        c = keys[0];
    } else {
        for (uint32_t k = 0; k + 1 < count; ++k) {
            if (t <= keys[k + 1].at) {
                const float span = keys[k + 1].at - keys[k].at;
                const float f = span > 0.f ? (t - keys[k].at) / span : 1.f;
                c = {t, Lerp(keys[k].r, keys[k + 1].r, f), Lerp(keys[k].g, keys[k + 1].g, f),
                     Lerp(keys[k].b, keys[k + 1].b, f), Lerp(keys[k].a, keys[k + 1].a, f)};
                break;
            }
        }
    }
    return Channel(c.a) << 24 | Channel(c.r) << 16 | Channel(c.g) << 8 | Channel(c.b);
}

}  // namespace

// mDef is declared before mStreams, so it is already set when its stream count is read. Spawn
// never exceeds the capacity reserved here, which keeps push_back from reallocating.
Emitter::Emitter(std::shared_ptr<const EmitterDef> def, uint32_t seed)
    : mDef(std::move(def)), mStreams(mDef->streams.size()), mRandom(seed), mSeed(seed) {
    for (size_t i = 0; i < mStreams.size(); ++i) {
        mStreams[i].live.reserve(mDef->streams[i].capacity);
    }
}

Emitter::Emitter(const Emitter& other, uint32_t seed) : Emitter(other.mDef, seed) {
    CopyFrom(other, seed);
}

void Emitter::CopyFrom(const Emitter& other, uint32_t seed) {
    if (!SameEffect(other)) {
        *this = Emitter(other.mDef, seed);
    }
    for (size_t i = 0; i < mStreams.size(); ++i) {
        mStreams[i].live.assign(other.mStreams[i].live.begin(), other.mStreams[i].live.end());
        mStreams[i].pendingBirths = other.mStreams[i].pendingBirths;
    }
    // The copy shares the particles alive now, but its later births follow its own seed.
    mRandom.Seed(seed);
    mSeed = seed;
    mTime = other.mTime;
    mPastEnd = other.mPastEnd;
    mEnded = other.mEnded;
    mInterrupted = other.mInterrupted;
    mInterpolation = other.mInterpolation;
    mLoopMode = other.mLoopMode;
    mPositionMode = other.mPositionMode;
    mX = other.mX;
    mY = other.mY;
    mDirection = other.mDirection;
}

// Interruption, modes, position and direction survive a restart.
void Emitter::Restart() {
    for (StreamState& state : mStreams) {
        state.live.clear();
        state.pendingBirths = 0.f;
    }
    mRandom.Seed(mSeed);
    mTime = 0.f;
    mPastEnd = false;
    mEnded = false;
}

void Emitter::ToInterval1() {
    Restart();
    // An interrupted emitter has no births and would end in the first empty step, so the flag is
    // lifted while the timeline is played up to interval1.
    const bool interrupted = std::exchange(mInterrupted, false);
    Update(mDef->interval1);
    mInterrupted = interrupted;
}

// Ends at once, whereas an interrupted emitter lets its living particles run out first.
void Emitter::Stop() {
    for (StreamState& state : mStreams) {
        state.live.clear();
    }
    mEnded = true;
}

void Emitter::SetPositionMode(int mode) {
    mode = mode == POSITION_MOVES_SOURCE ? POSITION_MOVES_SOURCE : POSITION_MOVES_EFFECT;
    if (mode == mPositionMode) {
        return;
    }
    // Live particles keep their place on screen.
    const float sign = mode == POSITION_MOVES_SOURCE ? 1.f : -1.f;
    for (StreamState& state : mStreams) {
        for (Particle& p : state.live) {
            p.x += sign * mX;
            p.y += sign * mY;
        }
    }
    mPositionMode = mode;
}

void Emitter::SetPosition(float x, float y) {
    if (std::isfinite(x) && std::isfinite(y)) {
        mX = x;
        mY = y;
    }
}

bool Emitter::Update(float milliseconds) {
    if (mEnded) {
        return false;
    }
    // Written as a negation so that NaN is turned away too.
    if (!(milliseconds > 0.f)) {
        return true;
    }
    // With a longest life of 1000 ms, an update of 5000 skips 3980 and simulates 1020 in 51 steps
    // of 20.
    const float kept = mDef->longestLife + kSubStep;
    if (milliseconds > kept) {
        Skip(milliseconds - kept);
        milliseconds = kept;
    }
    const int steps = std::clamp(static_cast<int>(std::ceil(milliseconds / kSubStep)), 1, kMaxSubSteps);
    const float step = milliseconds / static_cast<float>(steps);
    for (int i = 0; i < steps && !mEnded; ++i) {
        Step(step);
    }
    return !mEnded;
}

void Emitter::Skip(float ms) {
    for (StreamState& state : mStreams) {
        // The skipped time is followed by more than the longest life, so no particle alive now
        // could be left.
        state.live.clear();
        state.pendingBirths = 0.f;
    }
    if (mPastEnd) {
        return;
    }
    mTime += ms;
    if (mTime >= mDef->interval2) {
        WrapTimeline();
    }
}

void Emitter::WrapTimeline() {
    if (mLoopMode == LOOP_ONCE) {
        mPastEnd = true;
        mTime = mDef->interval2;
        return;
    }
    const float period = mDef->interval2 - mDef->interval1;
    // The remainder handles several passes at once: with an interval of 200 to 1000, time 2900
    // becomes 200 + 1900 mod 800 = 500. The period must be above zero, or fmod yields NaN.
    mTime = mDef->interval1 + std::fmod(mTime - mDef->interval2, period);
    // Reseeding and dropping the birth fraction make each pass draw the same sequence from the
    // same start; living particles carry over.
    if (mLoopMode == LOOP_REPLAY) {
        mRandom.Seed(mSeed);
        for (StreamState& state : mStreams) {
            state.pendingBirths = 0.f;
        }
    }
}

void Emitter::Step(float ms) {
    float remaining = ms;
    while (remaining > 0.f) {
        // A step never crosses the end of the timeline, so births and bursts see one stretch of it at a time.
        const float chunk = mPastEnd ? remaining : std::min(remaining, mDef->interval2 - mTime);
        const float begin = mTime;
        for (size_t i = 0; i < mStreams.size(); ++i) {
            // Advancing first lets the dead make room under the capacity, and newborns start at
            // age 0 without being moved by this chunk.
            Advance(mStreams[i], mDef->streams[i], chunk);
            Births(mStreams[i], mDef->streams[i], begin, begin + chunk);
        }
        mTime += chunk;
        remaining -= chunk;
        if (!mPastEnd && (mTime >= mDef->interval2 || chunk <= 0.f)) {
            WrapTimeline();
        }
    }
    // A looping emitter may be empty between births, so emptiness alone does not end it.
    if ((mPastEnd || mInterrupted) && LiveCount() == 0) {
        mEnded = true;
    }
}

void Emitter::Advance(StreamState& state, const StreamDef& stream, float ms) const {
    const float s = ms / 1000.f;
    // With drag of at least zero the factor stays within 0..1, so drag slows a particle but cannot
    // reverse it: drag 5 over 20 ms gives 1 / 1.1.
    const float damping = 1.f / (1.f + stream.drag * s);
    std::vector<Particle>& live = state.live;
    for (size_t i = 0; i < live.size();) {
        Particle& p = live[i];
        p.age += ms;
        if (p.age >= p.life) {
            // The last particle fills the gap, and i stays put so that the moved one is advanced
            // as well.
            p = live.back();
            live.pop_back();
            continue;
        }
        p.vx = (p.vx + stream.gravityX * s) * damping;
        p.vy = (p.vy + stream.gravityY * s) * damping;
        p.x += p.vx * s;
        p.y += p.vy * s;
        p.rotation += p.spin * s;
        ++i;
    }
}

void Emitter::Births(StreamState& state, const StreamDef& stream, float begin, float end) {
    if (mInterrupted || mPastEnd) {
        return;
    }
    // The half-open test fires a burst in one chunk per pass: from = 40 belongs to the chunk 40 to
    // 60, not to 20 to 40.
    if (stream.burst > 0 && begin <= stream.from && stream.from < end) {
        for (uint32_t i = 0; i < stream.burst; ++i) {
            Spawn(state, stream);
        }
    }
    const float overlap = std::min(end, stream.to) - std::max(begin, stream.from);
    if (overlap <= 0.f || stream.rate <= 0.f) {
        return;
    }
    // The fraction is carried over: 30 births per second over 20 ms adds 0.6, so the first chunk
    // births none and the second, at 1.2, births one and keeps 0.2.
    state.pendingBirths += stream.rate * overlap / 1000.f;
    const float births = std::floor(state.pendingBirths);
    state.pendingBirths -= births;
    for (auto i = static_cast<uint32_t>(births); i > 0; --i) {
        Spawn(state, stream);
    }
}

void Emitter::Spawn(StreamState& state, const StreamDef& stream) {
    // Tested before any random draw, so a dropped birth does not advance the sequence. The order
    // of the draws below shapes every replay.
    if (state.live.size() >= stream.capacity) {
        return;
    }
    float ox = 0.f;
    float oy = 0.f;
    const float turn = mDirection * kDegrees;
    if (stream.shape == Shape::Disc) {
        const float a = mRandom.Range(0.f, 360.f) * kDegrees;
        // Drawing the squared radius keeps births from crowding at the centre: for radii 0 to 10,
        // the middle of the range gives about 7.07.
        const float r = std::sqrt(mRandom.Range(stream.radius.min * stream.radius.min,
                                                stream.radius.max * stream.radius.max));
        ox = std::sin(a) * r;
        oy = std::cos(a) * r;
    } else if (stream.shape == Shape::Box) {
        const float bx = mRandom.Range(-0.5f, 0.5f) * stream.boxWidth;
        const float by = mRandom.Range(-0.5f, 0.5f) * stream.boxHeight;
        // Angle 0 points along +y and 90 along +x, as for the heading below; the box's height lies
        // along the direction.
        ox = bx * std::cos(turn) + by * std::sin(turn);
        oy = -bx * std::sin(turn) + by * std::cos(turn);
    }
    const float heading =
        (mDirection + stream.angle + mRandom.Range(-0.5f, 0.5f) * stream.spread) * kDegrees;
    const float speed = mRandom.Range(stream.speed.min, stream.speed.max);
    const float scale = 1.f + mRandom.Range(-1.f, 1.f) * stream.sizeJitter;
    Particle p{};
    p.x = ox + (mPositionMode == POSITION_MOVES_SOURCE ? mX : 0.f);
    p.y = oy + (mPositionMode == POSITION_MOVES_SOURCE ? mY : 0.f);
    p.vx = std::sin(heading) * speed;
    p.vy = std::cos(heading) * speed;
    const float distance = std::hypot(ox, oy);
    // A birth at the centre has no outward direction, so both terms are left out and the division
    // by zero is avoided.
    if (distance > 0.001f) {
        const float nx = ox / distance;
        const float ny = oy / distance;
        // The second term is the offset turned by a quarter: right of the emitter, at (1, 0), a
        // positive around pushes along +y.
        p.vx += nx * stream.outward - ny * stream.around;
        p.vy += ny * stream.outward + nx * stream.around;
    }
    p.life = mRandom.Range(stream.life.min, stream.life.max);
    p.size0 = stream.size.min * scale;
    p.size1 = stream.size.max * scale;
    p.rotation = stream.randomRotation ? mRandom.Range(0.f, 360.f) : 0.f;
    p.spin = mRandom.Range(stream.spin.min, stream.spin.max);
    state.live.push_back(p);
}

uint32_t Emitter::LiveCount() const {
    uint32_t count = 0;
    for (const StreamState& state : mStreams) {
        count += static_cast<uint32_t>(state.live.size());
    }
    return count;
}

// A start at or past the stream count comes back unchanged.
uint32_t Emitter::NextListFrom(uint32_t from) const {
    auto stream = from;
    while (stream < mStreams.size() && mStreams[stream].live.empty()) {
        ++stream;
    }
    return stream;
}

void Emitter::GetQuad(uint32_t stream, uint32_t particle, ParticleVertexes& out) const {
    const StreamDef& def = mDef->streams[stream];
    const Particle& p = mStreams[stream].live[particle];
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    const float half = Lerp(p.size0, p.size1, t) * 0.5f;
    const float cx = p.x + (mPositionMode == POSITION_MOVES_EFFECT ? mX : 0.f);
    const float cy = p.y + (mPositionMode == POSITION_MOVES_EFFECT ? mY : 0.f);
    // ax spans the quad's width, ay its height; a stretched particle lies along its motion.
    float ax, ay, bx, by;
    const float speed = std::hypot(p.vx, p.vy);
    if (def.stretch > 0.f && speed > 0.001f) {
        const float fx = p.vx / speed;
        const float fy = p.vy / speed;
        // Half the travel goes on each end: speed 200 with stretch 0.1 adds 10 to the half length,
        // 20 in all. Rotation is ignored here, and the v1 edge leads.
        const float length = half + speed * def.stretch * 0.5f;
        ax = -fy * half;
        ay = fx * half;
        bx = fx * length;
        by = fy * length;
    } else {
        const float r = p.rotation * kDegrees;
        ax = std::cos(r) * half;
        ay = std::sin(r) * half;
        bx = -ay;
        by = ax;
    }
    // Corners run around the quad, matching the uv order below: unrotated with half 5 they are
    // (-5, -5), (5, -5), (5, 5), (-5, 5) from the centre.
    const float xs[4] = {cx - ax - bx, cx + ax - bx, cx + ax + bx, cx - ax + bx};
    const float ys[4] = {cy - ay - by, cy + ay - by, cy + ay + by, cy - ay + by};
    const float us[4] = {def.u0, def.u1, def.u1, def.u0};
    const float vs[4] = {def.v0, def.v0, def.v1, def.v1};
    for (int i = 0; i < 4; ++i) {
        out.x[i] = xs[i];
        out.y[i] = ys[i];
        out.u[i] = us[i];
        out.v[i] = vs[i];
    }
    out.color = ColorAt(def, t);
}

}  // namespace particles
