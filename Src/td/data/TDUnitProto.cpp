/*
 * Reads one sheet row into a record and picks among the record's tiers. loadFromXML converts the
 * attributes, derives the addon list and the colour from their text, and then builds one tier from
 * each child row by calling itself once more. copyFrom carries the plain fields from one record to
 * another without touching tiers. The two tier lookups treat 0 as the record itself and differ in
 * what they do when no tier matches.
 */
#include "td/data/TDUnitProto.h"

#include "td/data/TDXml.h"

namespace {

std::vector<std::string> splitAddons(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == '/') {
            // Empty pieces are dropped, so "a//b/" gives "a" and "b".
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    // The last piece has no slash after it and is still waiting here.
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace

// Reads hexadecimal from the left, four bits a character: "1a" gives 1 * 16 + 10 = 26. Any other
// character counts as the digit 0, so there is no failure to report. Empty text gives 0, and
// beyond eight characters only the last eight count, since the higher bits are shifted out.
uint32_t parseFillColor(const std::string& text) {
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        }
        value = (value << 4) + digit;
    }
    return value;
}

void TDUnitProto::loadFromXML(const tinyxml2::XMLElement* e, bool withTiers, const TDGroupLookup& groups) {
    parent = readInt(e, "parent");
    type = readInt(e, "type");
    id = readInt(e, "id");
    strength = readFloat(e, "strength");
    cooldown = readFloat(e, "cooldown");
    health = readFloat(e, "health");
    speed = readFloat(e, "speed");
    r = readFloat(e, "r");
    special = readText(e, "special");
    psd = readText(e, "psd");
    img = readText(e, "img");
    haste_buff = readFlag(e, "haste_buff");
    fire_dmg_only = readFlag(e, "fire_dmg_only");
    explodeStr = readFloat(e, "explodeStr");
    explodeRadius = readFloat(e, "explodeRadius");
    // Read as a number, unlike the flags around it: any value but 0 turns it on, 0.5 included.
    debufftower = readFloat(e, "debufftower") != 0.0f;
    poisonImmun = readFlag(e, "poisonImmun");
    regen = readFlag(e, "regen");
    raiseDead = readFlag(e, "raiseDead");
    invisible = readFlag(e, "invisible");
    invisibleArea = readFlag(e, "invisibleArea");
    blocktower = readFlag(e, "blocktower");
    healer = readFlag(e, "healer");
    commander = readFlag(e, "commander");
    summon = readFlag(e, "summon");
    carrier = readFlag(e, "carrier");
    straight = readFlag(e, "straight");
    ice = readFlag(e, "ice");
    stone = readFlag(e, "stone");
    pierce = readFlag(e, "pierce");
    splash = readFlag(e, "splash");
    firesplash = readFlag(e, "firesplash");
    dot = readFlag(e, "dot");
    aoe = readFlag(e, "aoe");
    hold = readFlag(e, "hold");
    stun = readFlag(e, "stun");
    boostTower = readFlag(e, "boostTower");
    showInvisible = readFlag(e, "showInvisible");
    // Only the value 1 counts as air; 2 does not.
    air = readInt(e, "air") == 1;
    aimed = readFlag(e, "aimed");
    rotating = readFlag(e, "rotating");
    ammoid = readInt(e, "ammoid");
    tierUpdates = readInt(e, "tierUpdates");
    tierK = readFloat(e, "tierK");
    cost = readFloat(e, "cost");
    tierCost = readFloat(e, "tierCost");
    require = readInt(e, "require");
    levelid = readInt(e, "levelid");
    level = readInt(e, "level");
    fps = readFloat(e, "fps");
    timeout = readFloat(e, "timeout");
    teleportEnemy = readFlag(e, "teleportEnemy");
    goldIncome = readInt(e, "goldIncome");
    stars = readInt(e, "stars");
    dropChance = readInt(e, "dropChance");
    // A sheet without the column tints nothing; an empty cell is a real (transparent) colour.
    const char* color = e != nullptr ? e->Attribute("fillColor") : nullptr;
    fillColor = color != nullptr ? parseFillColor(color) : 0xFFFFFFFFu;
    onFire = readText(e, "onFire");
    onAmmo = readText(e, "onAmmo");
    onHit = readText(e, "onHit");
    addons = readText(e, "addons");
    // Derived from addons, so it must follow the line that reads it.
    addonList = splitAddons(addons);
    // The lookup is optional, and an empty one must not be called.
    imageGroup = (groups && e != nullptr) ? groups(*e) : nullptr;

    // Loading into a used record must not leave its old tiers in front of the new ones.
    tiers.clear();
    if (withTiers && e != nullptr) {
        forEachChild(e, [&](const tinyxml2::XMLElement* child) {
            auto tier = std::make_unique<TDUnitProto>();
            // Passing false ends the nesting at one level: children of a tier's row are ignored.
            tier->loadFromXML(child, false, groups);
            tiers.push_back(std::move(tier));
        });
    }
}

// Assigns only the TDUnitFields part, so this record keeps its own tiers. The drop chance and
// addons text belong to that part, so they are set aside and put back: copying a record with
// dropChance 30 onto one with 5 leaves 5.
void TDUnitProto::copyFrom(const TDUnitProto& other) {
    const int32_t keptDropChance = dropChance;
    std::string keptAddons = std::move(addons);
    static_cast<TDUnitFields&>(*this) = static_cast<const TDUnitFields&>(other);
    dropChance = keptDropChance;
    addons = std::move(keptAddons);
}

void TDUnitProto::clearBonusValues() {
    strength = 0.0f;
    cooldown = 0.0f;
    r = 0.0f;
}

// Always finds something. With tiers of levelid 1, 2 and 3, asking for 2 gives the second, while 5
// matches none and gives the last in row order. The result is owned by this record and lives no
// longer than it does.
const TDUnitProto& TDUnitProto::resolveTier(int t) const {
    if (t == 0 || tiers.empty()) {
        return *this;
    }
    for (const auto& tier : tiers) {
        if (tier->levelid == t) {
            return *tier;
        }
    }
    return *tiers.back();
}

// The strict counterpart of resolveTier: an unknown levelid gives null instead of the last tier,
// so the caller must test the result.
const TDUnitProto* TDUnitProto::findTierByLevelId(int wanted) const {
    if (wanted == 0) {
        return this;
    }
    for (const auto& tier : tiers) {
        if (tier->levelid == wanted) {
            return tier.get();
        }
    }
    return nullptr;
}
