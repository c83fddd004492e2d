/*
 * Builds one level's plate as a small tree of layers and animates it under the mouse. The
 * constructor reads the level's state from the profile once, and from it chooses the picture,
 * stars, number, glow and badge; a later change in the profile needs a new plate. The root layer
 * stands at the plate's centre and carries the hover scale, while x, y, w and h keep the unscaled
 * rectangle used for hits. Layers get pointers to images held by the plate, so these must live as
 * long as the layers do.
 */
#include "ui/LevelPlate.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/ParticlesLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/TextFormat.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/data/TDLevelResult.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/TDFrameEntry.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kHoverScale = 0.9f;
// Scale lost per second: shrinking from 1 to 0.9 takes 0.2 seconds. Growing back runs at 1 per
// second and takes 0.1.
constexpr float kShrinkRate = 0.5f;
constexpr float kNumberWrapWidth = 170.0f;
constexpr float kBadgeWrapWidth = 80.0f;
constexpr float kStarsPlateDrop = 16.0f;
constexpr float kBadgeX = 50.0f;
constexpr float kBadgeY = -20.0f;
const math::Point4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const math::Point4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The size the layout gives the layer; zero (logged) when it lacks it. The hit rectangles come from here,
// so they hold without a renderer too.
math::Point2 layerSize(const file::ImageContainer& layout, const base::WString& path) {
    const base::ImageInfo* info = findPsdLayer(layout, path);
    if (info == nullptr) {
        QV_LOG(u"level select: no layer '%s'\n", path);
        return {};
    }
    return {info->mRect.w, info->mRect.h};
}

// The text's centre lies at its position, so callers place it by the middle of the area it belongs
// to.
std::unique_ptr<layer::TextLayer> centredText(const char16_t* font, const base::WString& text, float wrapWidth) {
    auto layer = std::make_unique<layer::TextLayer>(board_fonts::get(font), text, wrapWidth, 0.0f,
                                                    render::LINE_ALIGN_CENTER, true);
    layer->SetAlignment(render::ALIGN_CENTER, render::ALIGN_CENTER);
    layer->InvalidateOwnBox();
    return layer;
}

}  // namespace

NewBadge::NewBadge(file::ImageContainer& layout, float x, float y)
    : image(std::make_unique<layer::ImageLayer>()),
      text(centredText(board_fonts::kMain42_3, LocalStrings::instance()->get(u"episodeSelectNew"), kBadgeWrapWidth)) {
    const base::WString picture = u"plate/new";
    setLayerImageFromPsd(*image, &layout, picture, {});
    image->SetPosition({x, y, -1.0f});
    const math::Point2 size = layerSize(layout, picture);
    // Half the size is cut to whole units, so a picture 45 wide puts the text at 22.
    text->SetPosition({static_cast<float>(static_cast<int>(size.x) / 2), static_cast<float>(static_cast<int>(size.y) / 2),
                       0.0f});
    image->AddChild(text.get());
}

NewBadge::~NewBadge() = default;

LevelPlate::LevelPlate(TDMap& map, int episodeIndex, int levelIndex, file::ImageContainer& layout)
    : episode(episodeIndex),
      level(levelIndex),
      mRoot(std::make_unique<layer::Layer>()),
      mPlateLayer(std::make_unique<layer::ImageLayer>()),
      mNumber(centredText(board_fonts::kMain80, base::ToWideString(std::to_string(levelIndex + 1)), kNumberWrapWidth)) {
    PlayerProfile& profile = *map.mProfile;
    const int mode = map.mMode;
    open = profile.isLevelOpen(episode, level, mode);
    // Clamped because the value is also the number of star layers to create; a stored 5 would
    // otherwise add five.
    stars = std::clamp(profile.getLevelResult(episode, level, mode).stars, 0, 3);
    // Completion is judged by stars alone, so a result with none still counts as not completed.
    completed = stars != 0;

    if (completed) {
        mPlatePicture = stars == 3 ? u"plate/super" : u"plate/complete";
        addStars(layout);
    } else {
        mPlatePicture = open ? u"plate/incomplete" : u"plate/locked";
    }
    mPlateImage = loadPsdLayerImage(layout, mPlatePicture);
    const math::Point2 plateSize = layerSize(layout, mPlatePicture);
    w = static_cast<int>(plateSize.x);
    h = static_cast<int>(plateSize.y);
    // Levels fill the grid row by row: if kColumns were 5, index 7 would land in column 2 of row
    // 1.
    x = (level % kColumns) * kSpacing + kLeft;
    y = (level / kColumns) * kSpacing + kTop;

    mNumber->SetColor(kWhite);
    mNumber->SetPosition({plateSize.x / 2.0f, plateSize.y / 2.0f, 0.0f});
    mPlateLayer->AddChild(mNumber.get());
    // An image that failed to load is passed as null, not as a pointer to an empty picture.
    mPlateLayer->SetImage(mPlateImage.IsEmpty() ? nullptr : &mPlateImage, false);
    mPlateLayer->InvalidateOwnBox();
    // Shifting the plate back by half its size makes the root's origin its centre, so scaling
    // shrinks it evenly. A plate 100 wide at x 200 has its root at 250; at scale 0.9 its left edge
    // moves to 205.
    mPlateLayer->SetPosition({-plateSize.x / 2.0f, -plateSize.y / 2.0f, 0.0f});

    // The glow marks a single level, and only while it has no stars.
    if (level == profile.firstUnplayedLevel(episode, mode) && !completed) {
        startActiveEffect();
    }
    if (mStarsPlateLayer != nullptr) {
        const math::Point2 starsPlateSize = layerSize(layout, u"stars_plate/plate");
        // Centred across the plate and hanging 16 below its lower edge: widths of 120 and 100 give
        // x 10, and heights of 120 and 40 give y 96.
        mStarsPlateLayer->SetPosition({(plateSize.x - starsPlateSize.x) / 2.0f,
                                       plateSize.y - starsPlateSize.y + kStarsPlateDrop, 0.0f});
        mPlateLayer->AddChild(mStarsPlateLayer.get());
    }
    // The visited value is a count and level an index. With 5 visited, index 4 gives 5 < 5 and no
    // badge, while index 5 gives 5 < 6 and gets one.
    if (open && profile.getEpisodeVisited(episode, mode) < level + 1) {
        mBadge = std::make_unique<NewBadge>(layout, kBadgeX, kBadgeY);
        mPlateLayer->AddChild(mBadge->image.get());
    }
    // Locked plates and those with three stars show their picture without the number.
    mNumber->SetVisible(open && stars != 3);
    mRoot->AddChild(mPlateLayer.get());
    mRoot->SetPosition({static_cast<float>(x) + plateSize.x / 2.0f, static_cast<float>(y) + plateSize.y / 2.0f, 0.0f});
}

// The layers leave their parents as they go; the particles layer goes before the emitter it draws.
LevelPlate::~LevelPlate() {
    mParticles.reset();
}

void LevelPlate::addStars(file::ImageContainer& layout) {
    mStarsPlateImage = loadPsdLayerImage(layout, u"stars_plate/plate");
    // Loaded once and shared by all the star layers, which point to it.
    mStarImage = loadPsdLayerImage(layout, u"stars_plate/star");
    mStarsPlateLayer =
        std::make_unique<layer::ImageLayer>(mStarsPlateImage.IsEmpty() ? nullptr : &mStarsPlateImage, false);
    for (int k = 0; k < stars; ++k) {
        auto star = std::make_unique<layer::ImageLayer>(mStarImage.IsEmpty() ? nullptr : &mStarImage, false);
        star->SetPosition({static_cast<float>(k * kStarSpacing), 0.0f, -1.0f});
        mStarsPlateLayer->AddChild(star.get());
        mStarLayers.push_back(std::move(star));
    }
}

// The level to play next glows and shows its number in green; without the effect it still turns green.
void LevelPlate::startActiveEffect() {
    // Set before the emitter is created, so the plate counts as active even if the effect is
    // missing.
    mActive = true;
    mNumber->SetColor(kGreen);
    mEmitter = render::ParticleSystem::GetInstance()->CreateEmitter(kActiveEffect);
    if (mEmitter == nullptr) {
        return;
    }
    mParticles = std::make_unique<layer::ParticlesLayer>(mEmitter.get(), false);
    mEmitter->SetState(1);
    // The number's position is the plate's centre, and as a child of the plate the effect follows
    // its scale.
    mParticles->SetPosition(mNumber->GetPosition());
    mPlateLayer->AddChild(mParticles.get());
}

void LevelPlate::update(float dt) {
    // Both directions are clamped, so a long frame cannot overshoot: from 1, hovering for 0.1
    // seconds gives 0.95, and another 0.2 seconds stops at 0.9.
    scale = hover ? std::max(kHoverScale, scale - dt * kShrinkRate) : std::min(1.0f, scale + dt);
    const math::Point3 wanted{scale, scale, 0.0f};
    // Spares the layer a new scale on frames where nothing moved.
    if (!(mRoot->GetScale() == wanted)) {
        mRoot->SetScale(wanted);
    }
    if (mEmitter != nullptr) {
        mEmitter->Update(dt);
    }
}

bool LevelPlate::contains(int px, int py) const {
    // Uses the unscaled rectangle, so the shrinking plate cannot slip from under the mouse and
    // flicker. A plate whose picture is missing has zero size and contains no point.
    return x < px && px < x + w && y < py && py < y + h;
}

void LevelPlate::onMouseMove(int px, int py) {
    // A locked plate's hover flag is left untouched, so the mouse does not make it react.
    if (open) {
        hover = contains(px, py);
    }
}
