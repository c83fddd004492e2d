#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDMap;
class TDWaveProto;

// One unit of a wave: which record, when (x in 1/45 s after the wave's timeout) and on which lane (y).
struct TDWaveEntry {
    // -1 waiting (or spawned by an ability), 7 spawned by the wave, 1 summoned, 9 being removed,
    // 2 killed, 3 escaped.
    int32_t state = -1;
    int32_t unitId = 0;
    int32_t upgrade = 0;  // tier + 1; 0 selects the last tier
    float x = 0.0f;
    float y = 0.0f;
    int32_t spawned = 0;
    int32_t bonusHealth = 0;
    TDWaveProto* wave = nullptr;

    void setState(int32_t s) { state = s; }
    bool isDone() const { return state == 2 || state == 3; }
};

// One wave of a level with its entries, as read from the level document.
class TDWaveProto {
public:
    TDWaveProto() = default;
    TDWaveProto(const TDWaveProto&) = delete;
    TDWaveProto& operator=(const TDWaveProto&) = delete;
    virtual ~TDWaveProto() = default;

    // Reads the wave's attributes and one entry per child element.
    void loadFromXML(const tinyxml2::XMLElement* element);

    // Advances the wave's clock; once started, spawns every entry that is due.
    virtual void update(TDMap& map, float dt);
    // Every entry killed or escaped (also true for a wave without entries).
    virtual bool isFinished() const;
    // One of its enemies left the map; level waves need not know.
    virtual void onEntryDone(int32_t /*unitId*/, int32_t /*value*/, TDWaveEntry& /*entry*/) {}

    // Every entry killed: its wipe award is due, once.
    bool isWiped() const;
    // A unit created during play (raised, carried or summoned) joins the wave; x -1 marks it.
    TDWaveEntry& appendEntry(int32_t unitId, int32_t upgrade, float laneY, int32_t state);
    // The moment after the wave's start at which the entry spawns.
    float spawnTime(const TDWaveEntry& entry) const;

    float elapsed = 0.0f;
    int32_t started = 0;
    int32_t spawn = 0;
    int32_t timeout = 0;
    int32_t wipeAward = 0;
    int32_t linked = -1;
    float scale = 1.0f;
    int32_t spawnedCount = 0;
    // Set when the wipe award was paid: summons may join a wave after it was wiped once.
    bool wipePaid = false;
    // Owned one by one: enemies keep pointers to their entries while abilities append more.
    std::vector<std::unique_ptr<TDWaveEntry>> entries;
};
