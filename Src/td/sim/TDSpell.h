#pragma once

#include "td/sim/TDBullet.h"

// A cast spell: a bullet without tower at the cast point. Casting creates its lasting effects; for its
// lifetime it then hurts every enemy that comes into its area, each once.
class TDSpell : public TDBullet {
public:
    TDSpell(TDMap& map, int spellProtoId);

    // The cast effects, from the spell record with the player's upgrades.
    void cast();
    // The lifetime damage, from the registry record without upgrades.
    void update(float dt) override;

    int spellProtoId = 0;

private:
    const TDUnitProto* record() const;
    void addCastSprites(const TDUnitProto& p);
};

struct TDSpellInfo;

// Casting a spell of the spell sheet at a map point: its sound, the spell placed in the map's bullet
// list and its cast. The button's recharge is the caller's.
void castSpell(TDMap& map, const TDSpellInfo& spell, float x, float y);
