#pragma once

#include "Core/Render/Image.h"
#include "Core/Resource/ResourcePtr.h"
#include "td/hud/HUDButton.h"

#include <memory>

class TDEmitterHandle;
class TDMap;

// A spell of the level on the HUD: its icon scaled to 70 pixels wide, which a cast turns into a cooldown.
// While it cools the inactive picture covers the icon from the top in proportion to the time left and the
// whole seconds left count down over it; when it is ready again a spark plays once. The base's `time` is the
// remaining cooldown and `state` the cooling flag.
class HUDSpellButton : public HUDButton {
public:
    static constexpr float kIconWidth = 70.0f;
    // The one spell cast at once: it shows its inactive picture until the level has a tower.
    static constexpr int kRallySpellId = 4;

    // The icons and the record of that row of the map's spell sheet; without the row, or with an icon that
    // failed to load, the button neither draws nor takes the pointer (logged).
    HUDSpellButton(TDMap& map, int spellId);
    ~HUDSpellButton() override;

    void draw(render::Graphics& graphics) override;
    // The cooldown runs at the game speed; hover and the spark at the frame's pace.
    void update(float dt) override;
    bool hitReady(int x, int y) override;
    // The icon's box, edges included; the hover scale does not change it.
    bool hitTest(int x, int y) override;
    void onMouseMove(int x, int y) override;

    // The cooldown of the record with the player's upgrades.
    void startCooldown();
    // Ready again, with the spark.
    void finishCooldown();

    int spellId() const { return mSpellId; }
    bool isCooling() const { return state != 0; }
    float remaining() const { return time; }
    bool hasIcon() const { return !mIcon.IsEmpty(); }
    bool hasSpark() const { return mSpark != nullptr; }
    // The covered share of the icon: the time left against the record's own cooldown, within [0, 1].
    float overlayFraction() const;
    // The number the countdown shows for that much time left: its whole seconds plus one.
    static int countdownNumber(float remaining);

private:
    // The record's "cooldown", with or without the player's upgrades; 0 without a record.
    float cooldown(bool upgraded) const;
    const render::Image& picture() const;

    TDMap& mMap;
    int mSpellId;
    int mProtoId = 0;
    render::Image mIcon;
    render::Image mIconInactive;
    std::unique_ptr<TDEmitterHandle> mSpark;
    resource::ResourcePtr mDigitFont;  // "main_32_2" of the root board
};
