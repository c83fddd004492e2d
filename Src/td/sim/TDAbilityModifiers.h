#pragma once

#include "td/sim/TDModifier.h"

// The unit abilities an enemy carries from its spawn, acting every `cooldown` seconds of its record.
// They are endless and ignore the same-source rule (`ability` 1).
class TDAbilityModifier : public TDModifier {
public:
    TDAbilityModifier(TDMap& map, float period);
};

// Hastens the other enemies within the holder's record r for 5 seconds.
class HasteAreaModifier : public TDAbilityModifier {
public:
    using TDAbilityModifier::TDAbilityModifier;
    void apply(TDEnemy* holder, float dt) override;
};

// Hides the other enemies within the holder's record r for 2 seconds.
class InvisibleAreaModifier : public TDAbilityModifier {
public:
    using TDAbilityModifier::TDAbilityModifier;
    void apply(TDEnemy* holder, float dt) override;
};

// Hides the holder for 2 seconds; the first action comes at once after the spawn.
class InvisibleModifier : public TDAbilityModifier {
public:
    InvisibleModifier(TDMap& map, float period);
    void apply(TDEnemy* holder, float dt) override;
};

// Heals the holder by a tenth of its maximum health while it is not slowed.
class RegenModifier : public TDAbilityModifier {
public:
    using TDAbilityModifier::TDAbilityModifier;
    void apply(TDEnemy* holder, float dt) override;
};

// Heals the hurt enemies within the holder's record r by a tenth of their maximum health.
class HealerModifier : public TDAbilityModifier {
public:
    using TDAbilityModifier::TDAbilityModifier;
    void apply(TDEnemy* holder, float dt) override;
};

// Opens a summoning portal (`ShamanPortal`) where the holder stands.
class ShamanModifier : public TDAbilityModifier {
public:
    using TDAbilityModifier::TDAbilityModifier;
    void apply(TDEnemy* holder, float dt) override;
};
