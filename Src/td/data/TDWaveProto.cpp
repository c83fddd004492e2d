/*
 * Loads one enemy wave and plays it against its own clock. Each update adds the frame time and,
 * once the wave is started, spawns the entries whose time has come at the wave's spawn point. The
 * entries' states then decide whether the wave is finished or wiped. Units created during play are
 * appended as already spawned, so they count for both answers but are not spawned again.
 */
#include "td/data/TDWaveProto.h"

#include "Core/Base/Log.h"
#include "td/TDMap.h"
#include "td/data/TDPoint.h"
#include "td/data/TDXml.h"
#include "ui/TDTutorial.h"

#include <algorithm>

void TDWaveProto::loadFromXML(const tinyxml2::XMLElement* e) {
    timeout = readInt(e, "timeout");
    spawn = readInt(e, "spawn");
    wipeAward = readInt(e, "wipeAward");
    scale = readFloat(e, "scale", 1.0f);
    if (scale == 0.0f) {
        scale = 1.0f;
    }
    // Absent means an ordinary wave; present but not a number reads 0.
    linked = e->Attribute("linked") != nullptr ? readInt(e, "linked") : -1;
    spawnedCount = 0;
    QV_LOG(u"LOADED ENEMY WAVE=(timeout=%d, spawner=%d)\n", timeout, spawn);

    entries.clear();
    forEachChild(e, [this](const tinyxml2::XMLElement* child) {
        auto entry = std::make_unique<TDWaveEntry>();
        entry->unitId = readInt(child, "id");
        entry->upgrade = readInt(child, "upgrade");
        entry->x = readFloat(child, "x");
        entry->y = readFloat(child, "y");
        entry->wave = this;
        entries.push_back(std::move(entry));
    });
}

float TDWaveProto::spawnTime(const TDWaveEntry& entry) const {
    // With timeout 10, scale 2 and x 90 the entry is due at 10 + 2 * 2 = 14.
    return static_cast<float>(timeout) + scale * (entry.x / 45.0f);
}

void TDWaveProto::update(TDMap& map, float dt) {
    // The clock also advances while started is not 1; only the spawning waits.
    elapsed += dt;
    if (started != 1) {
        return;
    }
    if (elapsed < 1.0f) {
        TDTutorial::instance()->onEvent(u"wave_1_spawned_0");
    }
    TDPoint* point = map.findPoint(spawn);
    // Entries appended meanwhile (abilities) are spawned already and never due here.
    for (size_t i = 0; i < entries.size(); ++i) {
        // The reference stays valid if the list grows during spawnUnit, because each entry is
        // allocated on its own.
        TDWaveEntry& entry = *entries[i];
        if (entry.spawned != 0 || spawnTime(entry) > elapsed) {
            continue;
        }
        entry.spawned = 1;
        if (point != nullptr) {
            map.spawnUnit(entry, *point);
        }
        entry.state = 7;
        ++spawnedCount;
        if (spawnedCount == 2) {
            TDTutorial::instance()->onEvent(u"wave_1_spawned_2");
        } else if (spawnedCount == 9) {
            TDTutorial::instance()->onEvent(u"wave_1_spawned_10");
        }
    }
}

bool TDWaveProto::isFinished() const {
    return std::all_of(entries.begin(), entries.end(), [](const auto& entry) { return entry->isDone(); });
}

bool TDWaveProto::isWiped() const {
    // One escaped entry makes this false, whereas isFinished accepts it; a wave without entries
    // passes both.
    return std::all_of(entries.begin(), entries.end(), [](const auto& entry) { return entry->state == 2; });
}

TDWaveEntry& TDWaveProto::appendEntry(int32_t unitId, int32_t upgrade, float laneY, int32_t state) {
    auto entry = std::make_unique<TDWaveEntry>();
    entry->state = state;
    entry->unitId = unitId;
    entry->upgrade = upgrade;
    entry->x = -1.0f;
    entry->y = laneY;
    // Without this mark update would take the entry as due, since x -1 lies just before the
    // timeout.
    entry->spawned = 1;
    entry->wave = this;
    entries.push_back(std::move(entry));
    return *entries.back();
}
