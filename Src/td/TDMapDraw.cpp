#include "td/TDMap.h"

#include "Core/Render/Graphics.h"
#include "td/hud/FloatingTextManager.h"
#include "td/hud/HUD.h"
#include "td/hud/TDContextMenu.h"
#include "td/hud/TDUiSprites.h"
#include "td/sim/TDAreaModifiers.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDParticle.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDTowerSpecial.h"
#include "td/sim/TDWaveHints.h"
#include "td/sim/TDWaveManager.h"
#include "td/sprites/TDLevelArt.h"

namespace {

// The developer display's circle picture is this many pixels across at scale 1.
constexpr float kAreaPictureSize = 336.0f;

void drawFrameAtRect(render::Graphics& graphics, const TDFrameEntry& frame) {
    if (!frame.visible || frame.image.IsEmpty()) {
        return;
    }
    graphics.SetColor(frame.color);
    graphics.DrawImage(frame.image).Translate(frame.x, frame.y);
}

}  // namespace

bool TDMap::isLevelVisible(int32_t screenState) {
    switch (screenState) {
        case kPlaying:
        case kWon:
        case kLost:
        case kPaused:
        case kUnlockMessage:
        case kGemOffer:
            return true;
        default:
            return false;
    }
}

void TDMap::draw(render::Graphics& graphics) {
    if (!mRunning) {
        return;
    }
    if (isLevelVisible(mScreenState)) {
        drawLevelScene(graphics);
    }
    const math::Transform3D* previous = graphics.GetWorldTransform();
    mViewTransform.Reset();
    mViewTransform.Scale({mViewScale, mViewScale, 1.0f});
    mViewTransform.Translate({mViewOffset.x, mViewOffset.y, 0.0f});
    graphics.SetWorldTransform(&mViewTransform);
    drawLevelWide(graphics);
    graphics.SetBlendMode(render::BLEND_ALPHA);
    mHud->draw(graphics);
    mHud->drawWindows(graphics, 0);
    if (mContextMenu != nullptr) {
        mContextMenu->draw(graphics);
    }
    for (const auto& effect : mParticleEffects) {
        effect->draw(graphics);
    }
    for (const auto& effect : mEmitterEffects) {
        effect->draw(graphics);
    }
    graphics.SetWorldTransform(previous);
    if (mArmedSpell != nullptr) {
        mCursorEffect->draw(graphics);
    }
    if (isLevelVisible(mScreenState)) {
        mCursorEffectButton->draw(graphics);
    }
    mHud->drawWindows(graphics, 1);
    if (mDebugOverlay) {
        drawWaveSchedule(graphics, *mWaves);
    }
}

// The level picture under everything, the spot markers on it, then what stands on the ground from the top
// of the screen down, the units and overlays above.
void TDMap::drawLevelScene(render::Graphics& graphics) {
    graphics.SetBlendMode(render::BLEND_ALPHA);
    mDrawQueue.clear();
    for (const auto& enemy : mWaves->enemies) {
        enemy->draw(mDrawQueue);
    }
    for (const auto& tower : mTowers) {
        tower->draw(mDrawQueue);
    }
    if (mLevelArt != nullptr) {
        for (const auto& frame : mLevelArt->drawList()) {
            if (isDepthSortedArt(*frame)) {
                if (frame->visible) {
                    mDrawQueue.addFrame(*frame);
                }
            } else if (frame->layerIndex >= 0) {
                drawFrameAtRect(graphics, *frame);
            }
        }
        // Spots lie flat on the ground: under every unit and tower.
        for (const TDSpotFrame* spot : mLevelArt->spotFrames()) {
            drawFrameAtRect(graphics, *spot);
        }
    }
    for (const auto& effect : mSpriteEffects) {
        mDrawQueue.addEmitter(*effect, effect->y());
    }
    for (const TDFrameEntry& marker : mWaveHints->hints()) {
        const TDFrameEntry placed = TDWaveHints::placedMarker(marker);
        mDrawQueue.add(marker.image, placed.transform, marker.color, marker.y, false);
    }
    mDrawQueue.draw(graphics);
    if (mArmedSpell != nullptr) {
        drawRoadLayer(graphics);
    }
    // Shots fly over what stands on the ground.
    mBullets->draw(graphics);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    for (const auto& enemy : mWaves->enemies) {
        enemy->drawOverlay(graphics, mUiSprites->bar);
    }
    for (const auto& tower : mTowers) {
        tower->drawExtras(graphics, *mUiSprites);
    }
    drawWaveHintTexts(graphics);
    if (mDebugUnits) {
        drawModifierAreas(graphics);
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

// The developer display of the map's effect areas: a fading circle for a splash hit, a faint one for the
// others.
void TDMap::drawModifierAreas(render::Graphics& graphics) {
    if (mUiSprites->radius.IsEmpty()) {
        return;
    }
    for (const auto& modifier : mMapModifiers) {
        const bool splash = modifier->phase == AreaDamageModifier::kPhaseMark && modifier->duration > 0.0f;
        graphics.SetColorRGBA(1.0f, 0.0f, 0.0f, splash ? 1.0f - modifier->total / modifier->duration : 0.5f);
        const float scale = modifier->radius / kAreaPictureSize;
        math::Transform2D at;
        at.Scale(scale, scale);
        at.Translate(modifier->x, modifier->y);
        drawImageCentred(graphics, mUiSprites->radius, at);
    }
}

// In every state, over the level: the floating texts, the map sprites, the dropped gems and the map's
// particles.
void TDMap::drawLevelWide(render::Graphics& graphics) {
    mFloatingTexts->draw(graphics);
    for (const auto& sprite : mDecals) {
        sprite->draw(graphics);
    }
    for (const auto& special : mSpecials) {
        special->draw(graphics);
    }
    for (const auto& particle : mParticles) {
        particle->draw(graphics);
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}
