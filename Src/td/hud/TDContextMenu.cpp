/*
 * Places a menu's items on a ring round a point, slides them out and back, and draws their icons,
 * prices and range preview. One timer drives the opening and closing states, while item positions
 * are worked out from angles instead of being stored. Both draw and hitTest therefore run layout
 * first, so that angles match the present centre and items. hitTest also remembers the hovered
 * item, from which drawRange picks its preview. Closing takes two steps: close starts the
 * animation, and update clears `open` when it ends.
 */
#include "td/hud/TDContextMenu.h"

#include "Core/Base/Encoding.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/Graphics.h"
#include "td/data/TDBuildSpot.h"
#include "td/data/TDUnitProto.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/TDUiSprites.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/SoundTags.h"
#include "ui/TDTutorial.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Degrees to radians as the menu's layout has always converted them.
constexpr float kDegreesToRadians = 3.14f / 180.0f;
constexpr float kAbilityArcRadius = 35.0f;
constexpr float kLabelRise = 30.0f;
constexpr float kPulseGrowth = 1.125f;
const math::Point4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const math::Point4 kUnaffordable{0.94f, 0.44f, 0.44f, 1.0f};
const math::Point4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const math::Point4 kRangeColor{0.71f, 0.63f, 0.31f, 1.0f};

// The base tower of each type keeps its own side of the full ring.
float fixedAngle(int towerId) {
    switch (towerId) {
        case 10000:
            return 270.0f;
        case 20000:
            return 180.0f;
        case 30000:
            return 0.0f;
        case 40000:
            return 90.0f;
        default:
            // Marks a tower without a side of its own. It has to be negative, because 0 is a real
            // angle.
            return -1.0f;
    }
}

math::Point2 onRing(float cx, float cy, float degrees, float distance) {
    // Sine goes to x and cosine to y, and y grows downwards, so 0 degrees is below the centre, 90
    // to the right, 180 above and 270 to the left.
    const float a = degrees * kDegreesToRadians;
    return {cx + std::sin(a) * distance, cy + std::cos(a) * distance};
}

void drawCentred(render::Graphics& graphics, const render::Image& image, const math::Point2& at, float scale = 1.0f) {
    if (image.IsEmpty()) {
        return;
    }
    math::Transform2D placed;
    // The scale has to come before the shift; the other way round the position would be scaled as
    // well.
    placed.Scale(scale, scale);
    placed.Translate(at.x, at.y);
    auto draw = graphics.DrawImage(image);
    draw->mHAlign = render::ALIGN_CENTER;
    draw->mVAlign = render::ALIGN_CENTER;
    draw.Transform(placed);
}

base::WString priceText(int value) {
    // The item's label has the coin picture registered for this sign, so the two must stay the
    // same character.
    return u"$" + base::ToWideString(std::to_string(value));
}

// A radius factor of 0 (absent) means none, as for the tower's own range.
float radiusFactor(float value) {
    return value == 0.0f ? 1.0f : value;
}

}  // namespace

TDContextMenuItem::TDContextMenuItem(int itemOrder, int itemId, const TDUiSprites& sprites)
    : id(itemId), order(itemOrder) {
    label.font = board_fonts::get(board_fonts::kMain32_2);
    label.registerImage(u'$', &sprites.coin);
    label.registerImage(u'#', &sprites.gem);
}

void TDContextMenuItem::setLabel(const base::WString& shown) {
    // drawItem calls this on every draw, so the label is built again only when its text changes.
    // The test for empty chunks forces the first build even if the text already matches.
    if (label.text != shown || label.chunks.empty()) {
        label.text = shown;
        label.build();
    }
}

TDContextMenu::TDContextMenu(const TDUiSprites& sprites, const TDPlayerStats& purse)
    : mSprites(sprites), mPurse(purse) {
    vx::SoundTags::instance()->play(u"context_in");
    TDTutorial::instance()->onEvent(u"tower_select");
}

TDContextMenu::~TDContextMenu() = default;

TDContextMenuItem& TDContextMenu::addItem(int order, int id) {
    // Items are held by pointer, so the returned reference stays good when the list grows or
    // layout reverses it.
    items.push_back(std::make_unique<TDContextMenuItem>(order, id, mSprites));
    return *items.back();
}

void TDContextMenu::openBuySpot(TDBuildSpot& buildSpot) {
    kind = kBuySpotMenu;
    // The spot is kept by address and its costs are read again at each draw, so it must outlive
    // the menu.
    spot = &buildSpot;
    TDContextMenuItem& item = addItem(1, 1);
    item.angle = 90.0f;
    if (buildSpot.costGold != 0) {
        item.text = "$" + std::to_string(buildSpot.costGold);
    }
    if (buildSpot.costReal != 0) {
        // Costs of 200 and 5 give "$200; #5", and 5 alone gives "#5". With neither the text stays
        // empty and drawItem writes no label.
        item.text += (item.text.empty() ? "#" : "; #") + std::to_string(buildSpot.costReal);
    }
    item.setLabel(base::ToWideString(item.text));
}

void TDContextMenu::close() {
    // A second call while the menu is closing would otherwise play the sound again and restart the
    // animation.
    if (state == kClosing) {
        return;
    }
    vx::SoundTags::instance()->play(u"context_out");
    timer = 0.0f;
    state = kClosing;
}

void TDContextMenu::update(float dt) {
    timer += dt;
    if (state == kOpening && timer > kAnimationTime) {
        state = kOpen;
        // drawPreview takes its pulse from the same timer, so the reset makes the pulse start from
        // the centre once the menu is open.
        timer = 0.0f;
    } else if (state == kClosing && timer > kAnimationTime) {
        // The cleared flag is what tells a finished menu from an open one, since `state` goes back
        // to kOpen.
        open = false;
        state = kOpen;
    }
}

// drawItem uses the result both as the share of the ring's radius and as the icon's opacity. A
// quarter of the way through it is 0.25 when opening and 0.75 when closing.
float TDContextMenu::openingFactor() const {
    switch (state) {
        case kOpening:
            return std::min(timer / kAnimationTime, 1.0f);
        case kClosing:
            return std::max(1.0f - timer / kAnimationTime, 0.0f);
        default:
            return 1.0f;
    }
}

bool TDContextMenu::inEdgeZone() const {
    return centerY < 150.0f || centerY > 650.0f || centerX < 150.0f || centerX > 874.0f;
}

void TDContextMenu::layout() {
    const size_t n = items.size();
    if (n == 0) {
        return;
    }
    const bool edge = inEdgeZone();
    if (edge) {
        // layout runs for every draw and hit test, so without the flag the items would swap order
        // each time. The reversal applies near the right or bottom edge; near the left or top the
        // items keep their order.
        if (!edgeLaidOut) {
            edgeLaidOut = true;
            if (centerX > 150.0f && centerY > 150.0f) {
                std::reverse(items.begin(), items.end());
            }
        }
        // The half ring facing inward; later rules win, so a corner takes the side's.
        const struct {
            bool applies;
            float start;
            float end;
        } rules[] = {{centerY < 150.0f, 270.0f, 450.0f},
                     {centerY > 650.0f, 90.0f, 270.0f},
                     {centerX < 150.0f, 0.0f, 180.0f},
                     {centerX > 874.0f, 180.0f, 360.0f}};
        // A centre at (100, 100) matches the top rule and then the left one, so it ends with 0 to
        // 180, the right half.
        for (const auto& rule : rules) {
            if (rule.applies) {
                startAngle = rule.start;
                endAngle = rule.end;
            }
        }
    }
    // The half ring is used end to end; a single item sits in its middle.
    const float span = endAngle - startAngle;
    // Four items on a half ring from 0 to 180 step by 60 and sit at 0, 60, 120 and 180. On a full
    // turn the end is the start again, so the division is by n and four items step by 90. The test
    // for n above 1 avoids dividing by zero.
    const float step = edge ? (n > 1 ? span / static_cast<float>(n - 1) : 0.0f) : span / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        TDContextMenuItem& item = *items[i];
        item.angle = edge && n == 1 ? startAngle + span / 2.0f : startAngle + step * static_cast<float>(i);
        // The fixed sides hold only for the full ring; on a half ring they could point towards the
        // screen's edge.
        if (!edge && item.record != nullptr && fixedAngle(item.record->id) >= 0.0f) {
            item.angle = fixedAngle(item.record->id);
        }
    }
}

math::Point2 TDContextMenu::itemPosition(const TDContextMenuItem& item, float f) const {
    const float spread = inEdgeZone() ? kEdgeSpread : 1.0f;
    return onRing(centerX, centerY, item.angle, f * radius * spread);
}

int TDContextMenu::hitTest(float x, float y) {
    // Cleared before the early return, so that an empty or moving menu does not go on previewing
    // an earlier item.
    hoveredItem = nullptr;
    if (items.empty() || state != kOpen) {
        return -1;
    }
    layout();
    // This must be the same factor as in itemPosition, or the hit circles would part from the
    // drawn icons.
    const float spread = inEdgeZone() ? kEdgeSpread : 1.0f;
    for (const auto& item : items) {
        const math::Point2 at = onRing(centerX, centerY, item->angle, kRadius * spread);
        if (std::hypot(at.x - x, at.y - y) < kHitRadius) {
            hoveredItem = item.get();
            return item->id;
        }
    }
    return -1;
}

float TDContextMenu::itemPrice(int id) const {
    for (const auto& item : items) {
        if (item->id == id) {
            return item->price;
        }
    }
    // An unknown id answers 0, which a caller cannot tell from an item that costs nothing.
    return 0.0f;
}

void TDContextMenu::draw(render::Graphics& graphics) {
    if (!open) {
        return;
    }
    layout();
    // The range goes first so that the items lie on top of it.
    drawRange(graphics);
    const float f = openingFactor();
    for (const auto& item : items) {
        drawItem(graphics, *item, f);
    }
    graphics.SetColor(kWhite);
}

void TDContextMenu::drawItem(render::Graphics& graphics, TDContextMenuItem& item, float f) {
    const math::Point2 at = itemPosition(item, f);
    graphics.SetColor({1.0f, 1.0f, 1.0f, f});
    if (item.record != nullptr) {
        const TDUnitProto& record = *item.record;
        const render::Image& icon = record.stars == 1   ? mSprites.level2
                                    : record.stars == 2 ? mSprites.level3
                                                        : mSprites.towerIcon(record.id);
        drawCentred(graphics, icon, at);
        mSprites.abilityIcons(record, mIcons);
        // The ability icons share the lower half circle without using its ends: two icons step by
        // 60 and sit at 330 and 390 degrees. The added one also keeps the divisor above zero when
        // there are none.
        const float step = 180.0f / static_cast<float>(mIcons.size() + 1);
        for (size_t j = 0; j < mIcons.size(); ++j) {
            drawCentred(graphics, *mIcons[j],
                        onRing(at.x, at.y, 270.0f + step * static_cast<float>(j + 1), kAbilityArcRadius));
        }
    } else {
        drawCentred(graphics, kind == kBuySpotMenu ? mSprites.buy : mSprites.sell, at);
    }
    math::Transform2D labelAt;
    labelAt.Translate(at.x, at.y - kLabelRise);
    if (item.record != nullptr) {
        const float shown = kind == kTierMenu ? item.record->tierCost : item.price;
        // The label drops the fraction but the colour compares the full amount: a price of 99.5
        // reads $99 and still counts as unaffordable with 99 coins.
        item.setLabel(priceText(static_cast<int>(shown)));
        graphics.SetColor(static_cast<float>(mPurse.coins) < shown ? kUnaffordable : kWhite);
        item.label.draw(graphics, labelAt);
    } else if (!item.text.empty()) {
        const bool lacking = spot != nullptr && (mPurse.coins < spot->costGold || mPurse.crystals < spot->costReal);
        // A missing currency shows red only once the menu is fully open; during the animations the
        // text stays white.
        graphics.SetColor(state == kOpen && lacking ? kRed : kWhite);
        item.label.draw(graphics, labelAt);
    }
}

void TDContextMenu::drawRange(render::Graphics& graphics) {
    if (!open || state == kClosing) {
        return;
    }
    const TDUnitProto* hovered = hoveredItem != nullptr ? hoveredItem->record.get() : nullptr;
    if (kind == kBuildMenu) {
        if (hovered != nullptr && spot != nullptr) {
            const float m = radiusFactor(spot->attributes.getFloat("radius_mult"));
            drawPreview(graphics, hovered->r, m * hovered->r / kRangePictureSize, m);
        }
        return;
    }
    if ((kind != kTowerMenu && kind != kTierMenu) || tower == nullptr) {
        return;
    }
    const float m = radiusFactor(tower->radiusMult);
    // A hovered record previews its own range plus the tower's bonus. With nothing hovered, or an
    // item without a record, the tower's present range is shown.
    if (hovered != nullptr) {
        const float r = tower->bonus->r + hovered->r;
        drawPreview(graphics, r, m * r / kRangePictureSize, m);
    } else {
        drawPreview(graphics, tower->bonus->r + tower->currentRecord().r, tower->range() * 2.0f / kRangePictureSize,
                    m);
    }
}

// The range picture, its rim and a pulse running out from the centre once a second.
void TDContextMenu::drawPreview(render::Graphics& graphics, float r, float pictureScale, float m) {
    graphics.SetColor(kWhite);
    drawCentred(graphics, mSprites.radius, {centerX, centerY}, pictureScale);
    // r is the full width of the range, hence the half: r 200 with a factor of 1.5 gives a rim of
    // radius 150.
    const float rim = r / 2.0f * m;
    graphics.SetColor(kRangeColor);
    drawCircle(graphics, centerX, centerY, rim);
    // p is the timer's fraction: at 2.25 seconds it is 0.25, so the pulse stands at about 0.28 of
    // the rim with opacity 0.75. Towards 1 it passes the rim by an eighth and fades out.
    const float p = timer - std::floor(timer);
    graphics.SetColor({0.0f, 0.36f, 0.125f, 1.0f - p});
    drawCircle(graphics, centerX, centerY, rim * kPulseGrowth * p);
}

// Adds up the costs from the given record down its `require` links to the target level, whose own
// cost is left out. If level 3 costs 80 and requires 2, and level 2 costs 50 and requires 1, going
// from 1 to 3 costs 130. A result of -1 means the target was not reached, so callers must test for
// it before using the sum as a price.
float cumulativeCost(int targetLevelId, std::span<const std::unique_ptr<TDUnitProto>> tierRecords,
                     const TDUnitProto& record) {
    float cost = record.cost;
    const TDUnitProto* at = &record;
    // A chain longer than the line has a loop in it.
    for (size_t steps = 0; steps <= tierRecords.size(); ++steps) {
        if (at->require == targetLevelId) {
            return cost;
        }
        const auto below = std::find_if(tierRecords.begin(), tierRecords.end(),
                                        [at](const auto& tier) { return tier->levelid == at->require; });
        if (below == tierRecords.end()) {
            return -1.0f;
        }
        at = below->get();
        cost += at->cost;
    }
    return -1.0f;
}

void drawCircle(render::Graphics& graphics, float centerX, float centerY, float radius) {
    math::Point2 from = onRing(centerX, centerY, 0.0f, radius);
    // Thirty-six chords of 10 degrees each start where the last one ended. At radius 100 their
    // middles lie less than half a pixel inside the true circle. The colour is whatever the caller
    // has set.
    for (int degrees = 10; degrees <= 360; degrees += 10) {
        const math::Point2 to = onRing(centerX, centerY, static_cast<float>(degrees), radius);
        graphics.DrawLine(from, to);
        from = to;
    }
}
