/*
 * Fills the level's interface pictures and answers lookups by tower id or by a record's addon
 * tags. load copies frames of td/ui into the named fields and, driven by the two constant tables,
 * into two maps; the lookups only read those maps. It has to run first, since with empty maps
 * every tower icon is the empty image and no tag yields an icon. Lookups hand out references and
 * pointers into the maps, so another load leaves earlier results dangling.
 */
#include "td/hud/TDUiSprites.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "td/data/TDUnitProto.h"
#include "td/sprites/TDResources.h"

#include <algorithm>
#include <utility>

namespace {

struct TowerIcon {
    int id;
    const char* frame;
};

// Several ids may share one frame: 10000, 10001 and 10002 all show ui/tower_01, while 10100 and
// 10200 have their own.
constexpr TowerIcon kTowerIcons[] = {
    {10000, "ui/tower_01"}, {10001, "ui/tower_01"}, {10002, "ui/tower_01"}, {10100, "ui/tower_03"},
    {10200, "ui/tower_02"}, {20000, "ui/tower_05"}, {20001, "ui/tower_05"}, {20002, "ui/tower_05"},
    {20100, "ui/tower_04"}, {20200, "ui/tower_06"}, {30000, "ui/tower_09"}, {30001, "ui/tower_09"},
    {30002, "ui/tower_09"}, {30100, "ui/tower_11"}, {30200, "ui/tower_10"}, {40000, "ui/tower_08"},
    {40001, "ui/tower_08"}, {40002, "ui/tower_08"}, {40100, "ui/tower_12"}, {40200, "ui/tower_07"},
};

// A tower tag, the ability it names and that ability's icon. Tags match only exactly.
struct AbilityIcon {
    const char* tag;
    const char* ability;
    const char* frame;
};

// The map is keyed by ability, not by tag, so a lookup takes two steps: tag "aim" leads to ability
// "aimed", which holds ui/beam_01.
constexpr AbilityIcon kAbilityIcons[] = {
    {"dot", "dot", "ui/acid_01"},           {"aim", "aimed", "ui/beam_01"},
    {"splash", "splash", "ui/aoe_01"},      {"fsplash", "firesplash", "ui/burn_01"},
    {"stun", "stun", "ui/dazed_01"},        {"boost", "towerBoost", "ui/hammer_01"},
    {"gold", "goldIncome", "ui/money_01"},  {"tele", "teleportEnemy", "ui/portal_01"},
    {"air", "air", "ui/wing_01"},           {"star1", "stars1", "ui/might_01"},
    {"star2", "stars2", "ui/might_02"},
};

// Has static lifetime so that towerIcon can return a reference even for an id outside the table.
const render::Image kNoImage;

}  // namespace

void TDUiSprites::load() {
    missing.clear();
    const TDResources& resources = *TDResources::instance();
    const auto take = [&](const char* frame) {
        const TDFrameEntry* found = resources.findFrame(u"td/ui", base::ToWideString(frame), "");
        if (found == nullptr) {
            // A frame asked for repeatedly, as ui/tower_01 is for three ids, is logged and listed
            // only the first time.
            if (std::find(missing.begin(), missing.end(), frame) == missing.end()) {
                QV_LOG(u"interface picture %s is missing from td/ui\n", base::ToWideString(frame));
                missing.emplace_back(frame);
            }
            return render::Image{};
        }
        return found->image;
    };
    brush = take("ui/brush");
    powerBuff = take("ui/power_buff");
    level2 = take("ui/lvl2");
    level3 = take("ui/lvl3");
    sell = take("ui/sell");
    buy = take("ui/buy");
    bar = take("ui/bar");
    radius = take("ui/radius");
    l1 = take("ui/l1");
    l2 = take("ui/l2");
    l3 = take("ui/l3");
    coin = take("ui/context_money");
    gem = take("ui/context_gem");
    towerIcons.clear();
    for (const TowerIcon& icon : kTowerIcons) {
        // A missing frame still gets an entry, holding an empty image, so the id is found and
        // draws nothing.
        towerIcons[icon.id] = take(icon.frame);
    }
    abilityIconsByName.clear();
    for (const AbilityIcon& icon : kAbilityIcons) {
        abilityIconsByName[icon.ability] = take(icon.frame);
    }
}

const render::Image& TDUiSprites::towerIcon(int towerId) const {
    const auto found = towerIcons.find(towerId);
    return found != towerIcons.end() ? found->second : kNoImage;
}

void TDUiSprites::abilityIcons(const TDUnitProto& record, std::vector<const render::Image*>& out) const {
    out.clear();
    for (const std::string& tag : record.addonList) {
        for (const AbilityIcon& icon : kAbilityIcons) {
            if (tag == icon.tag) {
                const auto found = abilityIconsByName.find(icon.ability);
                if (found != abilityIconsByName.end()) {
                    // The pointer refers to the image inside the map node, which stays in place
                    // until load clears the map.
                    out.push_back(&found->second);
                }
                // Each tag occurs once in the table, so the search can stop here; a tag repeated
                // in the record still adds its icon again.
                break;
            }
        }
    }
}
