#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDImageGroup;

// Finds the sprite group of a sheet row by its "psd" and "img" attributes; null for a row without art.
using TDGroupLookup = std::function<TDImageGroup*(const tinyxml2::XMLElement&)>;

// The values of one sheet row, in sheet-column order. Kept apart from the tiers so that a copy of the
// values is one assignment.
struct TDUnitFields {
    int32_t parent = 0;
    int32_t type = 0;
    int32_t id = 0;
    float strength = 0.0f;
    float cooldown = 0.0f;
    float health = 0.0f;
    float speed = 0.0f;
    float r = 0.0f;
    std::string special;
    std::string psd;
    bool haste_buff = false;
    bool fire_dmg_only = false;
    float explodeStr = 0.0f;
    float explodeRadius = 0.0f;
    bool debufftower = false;
    bool poisonImmun = false;
    bool regen = false;
    bool raiseDead = false;
    bool invisible = false;
    bool invisibleArea = false;
    bool blocktower = false;
    bool healer = false;
    bool commander = false;
    bool summon = false;
    bool carrier = false;
    bool straight = false;
    bool ice = false;
    bool stone = false;
    bool pierce = false;
    bool splash = false;
    bool firesplash = false;
    bool dot = false;
    bool aoe = false;
    bool hold = false;
    bool stun = false;
    bool boostTower = false;
    bool showInvisible = false;
    bool air = false;
    bool aimed = false;
    bool rotating = false;
    int32_t ammoid = 0;
    int32_t tierUpdates = 0;
    float tierK = 0.0f;
    float cost = 0.0f;
    float tierCost = 0.0f;
    int32_t require = 0;
    int32_t levelid = 0;
    int32_t level = 0;
    float fps = 0.0f;
    float timeout = 0.0f;
    bool teleportEnemy = false;
    int32_t goldIncome = 0;
    int32_t stars = 0;
    int32_t dropChance = 0;
    uint32_t fillColor = 0xFFFFFFFFu;
    std::string onFire;
    std::string onAmmo;
    std::string onHit;
    std::string addons;
    std::vector<std::string> addonList;
    // The "img" text: a row whose art is one plain picture.
    std::string img;
    // Shared with the sprite resources, never owned.
    TDImageGroup* imageGroup = nullptr;
};

// One unit, tower, ammunition or spell type read from a data sheet, with its tier rows.
class TDUnitProto : public TDUnitFields {
public:
    TDUnitProto() = default;
    TDUnitProto(const TDUnitProto&) = delete;
    TDUnitProto& operator=(const TDUnitProto&) = delete;
    TDUnitProto(TDUnitProto&&) = default;
    TDUnitProto& operator=(TDUnitProto&&) = default;

    // Fills the record from the element's attributes; with withTiers every child element is a tier row.
    void loadFromXML(const tinyxml2::XMLElement* element, bool withTiers, const TDGroupLookup& groups = {});
    // Every value except dropChance and the raw addons text; tiers are not copied.
    void copyFrom(const TDUnitProto& other);
    // The per-frame bonus record of a tower starts every frame from zero.
    void clearBonusValues();

    // The record a live object of tier t uses: this one for 0, else the first tier with that levelid,
    // else the last tier, else this one.
    const TDUnitProto& resolveTier(int t) const;
    // The tier with exactly that levelid (0 names this record), or null.
    const TDUnitProto* findTierByLevelId(int levelid) const;

    std::vector<std::unique_ptr<TDUnitProto>> tiers;
};

// The 32-bit colour of a "fillColor" cell: hexadecimal digits, others ignored, the last eight kept.
uint32_t parseFillColor(const std::string& text);
