#pragma once

#include "Core/Base/WideString.h"
#include "Core/Render/Image.h"

#include <memory>
#include <vector>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
class ParticlesLayer;
class TextLayer;
}  // namespace layer
namespace render {
class ParticleEmitter;
}

class TDMap;

// The "new" badge: the layout's "plate/new" picture with the localized "episodeSelectNew" centred on it.
struct NewBadge {
    NewBadge(file::ImageContainer& layout, float x, float y);
    ~NewBadge();
    NewBadge(const NewBadge&) = delete;
    NewBadge& operator=(const NewBadge&) = delete;

    std::unique_ptr<layer::ImageLayer> image;
    std::unique_ptr<layer::TextLayer> text;  // a child of the image
};

// One level of the level select: its plate picture by progress (three stars, completed, open, locked), the
// level number, the stars won on a plate below it, the "new" badge on a first visit and the glow of the
// level to play next. It shrinks a little while hovered.
class LevelPlate {
public:
    static constexpr int kColumns = 7;
    static constexpr int kSpacing = 130;
    static constexpr int kLeft = 77;
    static constexpr int kTop = 188;
    static constexpr int kStarSpacing = 33;
    static constexpr const char* kActiveEffect = "active_lvl";

    // Reads the level's progress from the map's profile in the map's current mode.
    LevelPlate(TDMap& map, int episode, int level, file::ImageContainer& layout);
    ~LevelPlate();
    LevelPlate(const LevelPlate&) = delete;
    LevelPlate& operator=(const LevelPlate&) = delete;

    void update(float dt);
    // Strictly inside the plate's rectangle.
    bool contains(int px, int py) const;
    // Only an open plate reacts.
    void onMouseMove(int px, int py);

    layer::Layer& rootLayer() const { return *mRoot; }
    layer::ImageLayer& plateLayer() const { return *mPlateLayer; }
    layer::TextLayer& numberText() const { return *mNumber; }
    const std::vector<std::unique_ptr<layer::ImageLayer>>& starLayers() const { return mStarLayers; }
    layer::ImageLayer* starsPlateLayer() const { return mStarsPlateLayer.get(); }
    const NewBadge* badge() const { return mBadge.get(); }
    layer::ParticlesLayer* activeParticles() const { return mParticles.get(); }
    // The plate is the level to play next (its number is green).
    bool isActive() const { return mActive; }
    const base::WString& platePicture() const { return mPlatePicture; }

    bool open = false;
    int episode = 0;
    bool completed = false;
    int stars = 0;
    bool hover = false;
    float scale = 1.0f;
    int level = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

private:
    void addStars(file::ImageContainer& layout);
    void startActiveEffect();

    render::Image mStarsPlateImage;
    render::Image mPlateImage;
    render::Image mStarImage;
    base::WString mPlatePicture;
    bool mActive = false;
    std::unique_ptr<layer::Layer> mRoot;
    std::unique_ptr<layer::ImageLayer> mPlateLayer;
    std::unique_ptr<layer::TextLayer> mNumber;
    std::unique_ptr<layer::ImageLayer> mStarsPlateLayer;
    std::vector<std::unique_ptr<layer::ImageLayer>> mStarLayers;
    std::unique_ptr<NewBadge> mBadge;
    std::unique_ptr<render::ParticleEmitter> mEmitter;
    std::unique_ptr<layer::ParticlesLayer> mParticles;  // draws mEmitter, which it does not own
};
