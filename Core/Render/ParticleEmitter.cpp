/*
 * Drives one emitter of the particle library and draws its live particles as textured quads.
 * SetState and Restart move it between states, Update advances it and notices its end, and Draw
 * sets up the shader and walks the library's particle lists, one draw call per list that has an
 * atlas. The state kept here and the library's emitter must change together, so changes go through
 * these methods. The shared context holds the library and the atlases for as long as an emitter
 * lives.
 */
#include "Core/Render/ParticleEmitter.h"

#include "Core/Math/BoundingBox.h"
#include "Core/Math/Point4.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/IndexBuffer.h"
#include "Core/Render/ParticleContext.h"
#include "Core/Render/Render.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Render/Vertices.h"

namespace render {
namespace {

// The chain's transform is applied by hand between the two bounds; what remains is world and half pixel.
class NoTransform final : public DrawParam {
public:
    PositionMap2D GetPositionMap() const override { return {}; }
};

void AddPositions(math::BoundingBox* box, const SVertex2D* vertices, uint32_t count) {
    if (box == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        box->AddPoint({vertices[i].x, vertices[i].y, 0.f});
    }
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<ParticleContext> context, particles::EmitterHandle handle)
    : mContext(std::move(context)), mHandle(handle) {}

ParticleEmitter::~ParticleEmitter() {
    // The context is a member and is released after this body, so the library still exists here
    // even if this emitter was its last user.
    Library().UnloadEmitter(mHandle);
}

particles::Library& ParticleEmitter::Library() const {
    return *mContext->library;
}

void ParticleEmitter::JumpToIntervalWhenNeeded() {
    // A stopped emitter starts from the beginning of the interval. One that is under way and
    // inside it keeps its place, so changing between playing and interrupted does not make the
    // effect jump.
    if (mState == PARTICLES_STOPPED || !Library().InInterval(mHandle)) {
        Library().EmitterToInterval1(mHandle, 1.f);
    }
}

void ParticleEmitter::Play() {
    if (Library().IsInterrupt(mHandle)) {
        Library().SetInterrupt(mHandle, false);
    }
    // Has to come before mState changes, since it tests the old state.
    JumpToIntervalWhenNeeded();
    mState = PARTICLES_PLAYING;
}

void ParticleEmitter::SetState(int state) {
    // Setting PARTICLES_PLAYING on a playing emitter therefore changes nothing; Restart is the way
    // to begin again.
    if (state == mState) {
        return;
    }
    switch (state) {
        case PARTICLES_STOPPED:
            // An interrupted emitter has no births left; its particles go with the next start.
            if (mState != PARTICLES_INTERRUPTED) {
                Library().Stop(mHandle);
            }
            mState = PARTICLES_STOPPED;
            break;
        case PARTICLES_PLAYING:
            Play();
            break;
        case PARTICLES_INTERRUPTED:
            JumpToIntervalWhenNeeded();
            // An emitter interrupted while stopped is first brought into its interval by the call
            // above, then barred from new births.
            Library().SetInterrupt(mHandle, true);
            mState = PARTICLES_INTERRUPTED;
            break;
        default:
            // Such a state acts as a pause: Update no longer advances the emitter, while Draw
            // still shows its particles. Going back to PARTICLES_PLAYING continues from the same
            // place if that lies inside the interval.
            mState = state;
            break;
    }
}

void ParticleEmitter::Restart() {
    if (Library().IsInterval1(mHandle)) {
        Library().EmitterToInterval1(mHandle, 1.f);
    } else {
        Library().Restart(mHandle);
    }
    // A playing emitter needs no more; from any other state Play also clears an interrupt.
    if (mState != PARTICLES_PLAYING) {
        Play();
    }
}

void ParticleEmitter::SetPosition(float x, float y, int mode) {
    Library().SetEmitterPositionMode(mHandle, mode);
    Library().SetEmitterPosition(mHandle, x, y);
}

void ParticleEmitter::GetPosition(float& x, float& y) const {
    Library().GetEmitterPosition(mHandle, x, y);
}

void ParticleEmitter::SetDirection(float angle) {
    Library().SetEmitterDirection(mHandle, &angle);
}

void ParticleEmitter::SetLoopMode(int mode) {
    Library().SetLoopMode(mHandle, mode == particles::LOOP_REPEAT || mode == particles::LOOP_REPLAY
                                       ? mode
                                       : particles::LOOP_ONCE);
}

int ParticleEmitter::Update(float dt) {
    if (mState != PARTICLES_PLAYING && mState != PARTICLES_INTERRUPTED) {
        return mState;
    }
    // With interpolation the library gets the elapsed time in milliseconds: 0.016 s becomes 16.
    // Without it each call advances by the library's own fixed step whatever dt is, so the speed
    // follows the number of calls.
    const float step = Library().IsInterpolationMode(mHandle) ? dt * 1000.f : Library().GetUpdateTime(mHandle);
    if (!Library().Update(mHandle, step)) {
        // False from the library means the effect has ended. An interrupted emitter is not told to
        // stop, as in SetState.
        if (mState == PARTICLES_PLAYING) {
            Library().Stop(mHandle);
        }
        mState = PARTICLES_STOPPED;
    }
    return mState;
}

QVResultEnum ParticleEmitter::Draw(Graphics* graphics, const DrawParam& outer, int* count, math::BoundingBox* bounds,
                                   math::BoundingBox* transformedBounds) {
    mFriend.Bind(graphics);
    if (graphics == nullptr || graphics->GetShader()->GetImpl() == nullptr) {
        return QV_FAIL;
    }
    ShaderTextured* shader = graphics->GetShader();
    mFriend.mState->mShader = shader->GetImpl();
    // The shader was put into the state directly, past the graphics object, which has to be told
    // of the change.
    graphics->MarkStateDirty();
    shader->SetProjection(&graphics->GetProjection());
    // DrawLists changes the blend mode for each list; the caller's mode is put back below, also
    // when drawing fails.
    const int blendMode = mFriend.mState->mBlendMode;
    if (bounds != nullptr) {
        *bounds = {};
    }
    if (transformedBounds != nullptr) {
        *transformedBounds = {};
    }
    int total = 0;
    QVResultEnum result = QV_OK;
    // A stopped emitter, or one outside its interval, draws nothing and still succeeds, with a
    // count of 0 and reset bounds.
    if (mState != PARTICLES_STOPPED && Library().InInterval(mHandle)) {
        result = DrawLists(*graphics, outer, total, bounds, transformedBounds);
    }
    graphics->SetBlendMode(blendMode);
    if (count != nullptr) {
        *count = total;
    }
    return result;
}

QVResultEnum ParticleEmitter::DrawLists(Graphics& graphics, const DrawParam& outer, int& total,
                                        math::BoundingBox* bounds, math::BoundingBox* transformedBounds) {
    Render& render = *mFriend.mRender;
    const math::Point4 tint = graphics.GetColor();
    const VertexFormat& format = VertexFormatOf<SVertex2D>();
    const std::vector<Image>& atlases = mContext->atlases;
    particles::RenderedList list;
    // A list without particles ends the walk. The next list is fetched in the loop header, so a
    // skipped list does not stall it.
    for (Library().CreateFirstRenderedParticlesList(mHandle, list); list.particleCount > 0;
         Library().CreateNextRenderedParticlesList(list)) {
        // A list whose atlas did not load, or that names none, is not drawn.
        const size_t atlasIndex = mAtlasBase + static_cast<size_t>(list.textureIndex);
        // With mAtlasBase 3, texture index 1 selects atlas 4. Index -1 would wrap round to atlas
        // 2, which belongs to another file, hence the separate test for negatives.
        if (list.textureIndex < 0 || atlasIndex >= atlases.size() || atlases[atlasIndex].IsEmpty()) {
            continue;
        }
        const Image& atlas = atlases[atlasIndex];
        graphics.SetBlendMode(list.intense ? BLEND_ADDITIVE : BLEND_ALPHA);
        SVertex2D* vertices = nullptr;
        unsigned int* indices = nullptr;
        LockRecord vertexLock;
        LockRecord indexLock;
        // Room is taken for the list's full count, four vertices and six indices per particle;
        // fewer may be written.
        QVResultEnum result = render.GetVertexCache<SVertex2D>()->Lock(4 * list.particleCount, vertices, vertexLock);
        if (result != QV_OK) {
            return result;
        }
        result = render.GetIndexCache32()->Lock(6 * list.particleCount, indices, indexLock);
        if (result != QV_OK) {
            return result;
        }
        uint32_t drawn = 0;
        particles::ParticleVertexes particle;
        // The count bounds the writes to the locked range even if the library has more particles
        // to give.
        while (drawn < list.particleCount && Library().GetNextParticleVertexes(list, particle)) {
            const uint32_t diffuse = (math::Point4::FromARGB(particle.color) * tint).ToARGB();
            SVertex2D* quad = vertices + 4 * drawn;
            for (int corner = 0; corner < 4; ++corner) {
                quad[corner] = {particle.x[corner], particle.y[corner], 0.f, 1.f, diffuse, 0xFFFFFFFF,
                                particle.u[corner], particle.v[corner]};
            }
            // Indices count from the start of the vertex cache, not of this lock. With mStart 100
            // the third particle has b = 108 and the triangles 108, 109, 110 and 108, 110, 111.
            const uint32_t b = vertexLock.mStart + 4 * drawn;
            unsigned int* six = indices + 6 * drawn;
            six[0] = b;
            six[1] = b + 1;
            six[2] = b + 2;
            six[3] = b;
            six[4] = b + 2;
            six[5] = b + 3;
            ++drawn;
        }
        if (drawn == 0) {
            continue;
        }
        const uint32_t vertexCount = 4 * drawn;
        result = atlas.MapAtlasUV(vertices, vertexCount, 0, format);
        if (result != QV_OK) {
            return result;
        }
        // Must precede the loop below, which overwrites the positions in place.
        AddPositions(bounds, vertices, vertexCount);
        const PositionMap2D chain = outer.GetPositionMap();
        for (uint32_t i = 0; i < vertexCount; ++i) {
            chain.Apply(vertices[i].x, vertices[i].y);
        }
        AddPositions(transformedBounds, vertices, vertexCount);
        // The outer transform is already in the vertices; passing outer here would apply it twice.
        result = graphics.TransformVertices(vertices, format, vertexCount, NoTransform());
        if (result != QV_OK) {
            return result;
        }
        graphics.BindTexturedDraw(vertexLock.mBuffer, indexLock.mBuffer, atlas);
        // Only what was written is drawn: 3 particles make 12 vertices and 6 triangles.
        result = render.DrawIndexed(PRIM_TRIANGLE_LIST, static_cast<int32_t>(indexLock.mStart),
                                    static_cast<int32_t>(2 * drawn), static_cast<int32_t>(vertexLock.mStart),
                                    static_cast<int32_t>(vertexCount));
        if (result != QV_OK) {
            return result;
        }
        // Counted after the draw succeeded, so on a failure the total still tells what earlier
        // lists drew.
        total += static_cast<int>(drawn);
    }
    return QV_OK;
}

}  // namespace render
