#pragma once

#include "Core/Math/Point2.h"
#include "td/hud/AttributedText.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace render {
class Graphics;
}

class TDPlayerStats;
class TDTower;
class TDUnitProto;
struct TDBuildSpot;
struct TDUiSprites;

// One choice on the ring: a tower to build, an upgrade, selling, or buying the spot.
struct TDContextMenuItem {
    TDContextMenuItem(int order, int id, const TDUiSprites& sprites);

    // Rebuilds the label when the text shown changes.
    void setLabel(const base::WString& shown);

    // '$' draws as the coin, '#' as the gem.
    AttributedText label;
    // The price text of the buy-spot item; empty for the others.
    std::string text;
    float angle = 0.0f;
    // 0 sell, a tower or tier level id, 1 for the single item of the buy-spot and tier menus.
    int id = 0;
    int order = 0;
    float price = 0.0f;
    // The record with the player's upgrades applied; null for selling and buying the spot.
    std::unique_ptr<TDUnitProto> record;
};

// The ring menu around a build spot or a tower. It opens and closes in 0.2 s; items answer a press only
// while it is fully open. Near the screen's edges the items spread over the half ring that faces inward.
class TDContextMenu {
public:
    enum State { kOpening = 0, kOpen = 2, kClosing = 3 };
    enum Kind { kTowerMenu = 0, kBuildMenu = 1, kBuySpotMenu = 2, kTierMenu = 3 };
    static constexpr float kAnimationTime = 0.2f;
    static constexpr float kRadius = 80.0f;
    // How much further out the items sit in the edge layout.
    static constexpr float kEdgeSpread = 1.3f;
    static constexpr float kHitRadius = 32.0f;

    // The pictures and the purse stay with the map, which outlives its menus.
    TDContextMenu(const TDUiSprites& sprites, const TDPlayerStats& purse);
    TDContextMenu(const TDContextMenu&) = delete;
    TDContextMenu& operator=(const TDContextMenu&) = delete;
    ~TDContextMenu();

    TDContextMenuItem& addItem(int order, int id);
    // The buy-spot menu: one item with the spot's gold and gem prices.
    void openBuySpot(TDBuildSpot& buildSpot);
    void close();
    void update(float dt);
    // The id of the item under the point, which becomes the hovered item; -1 (and none hovered) otherwise
    // and whenever the menu is not fully open.
    int hitTest(float x, float y);
    float itemPrice(int id) const;

    // 0 to 1 while opening, 1 open, 1 to 0 while closing.
    float openingFactor() const;
    bool inEdgeZone() const;
    // Gives every item its angle on the ring.
    void layout();
    // Where an item sits at the opening factor f.
    math::Point2 itemPosition(const TDContextMenuItem& item, float f) const;

    // The range preview and the items, while the menu is open; the menu's tower is the caller's to draw.
    void draw(render::Graphics& graphics);
    void drawRange(render::Graphics& graphics);

    std::vector<std::unique_ptr<TDContextMenuItem>> items;
    int state = kOpening;
    float timer = 0.0f;
    int kind = kTowerMenu;
    int hoveredId = -1;
    TDContextMenuItem* hoveredItem = nullptr;
    TDTower* tower = nullptr;
    TDBuildSpot* spot = nullptr;
    float startAngle = 0.0f;
    float endAngle = 360.0f;
    float radius = kRadius;
    float centerX = 0.0f;
    float centerY = 0.0f;
    bool open = true;
    bool edgeLaidOut = false;

private:
    void drawItem(render::Graphics& graphics, TDContextMenuItem& item, float f);
    void drawPreview(render::Graphics& graphics, float r, float pictureScale, float m);

    const TDUiSprites& mSprites;
    const TDPlayerStats& mPurse;
    std::vector<const render::Image*> mIcons;
};

// The price of upgrading from the target level to the record: its cost and, down its chain of "require"
// levels, the costs of the records in between. -1 when the chain never reaches the target (another branch).
float cumulativeCost(int targetLevelId, std::span<const std::unique_ptr<TDUnitProto>> tierRecords,
                     const TDUnitProto& record);
// A circle of 36 segments in the current colour.
void drawCircle(render::Graphics& graphics, float centerX, float centerY, float radius);
