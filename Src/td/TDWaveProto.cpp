/*
 * Reads one wave and its entries from an XML element, replacing whatever the object held before.
 */
#include "td/TDWaveProto.h"

#include "Core/Base/Log.h"
#include "td/TDXml.h"

void TDWaveProto::loadFromXML(const tinyxml2::XMLElement* e) {
    timeout = readInt(e, "timeout");
    spawn = readInt(e, "spawn");
    wipeAward = readInt(e, "wipeAward");
    scale = readFloat(e, "scale", 1.0f);
    // A scale written as 0 counts as 1, the same as an absent one.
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
        // A plain back pointer, so the wave must stay at its address while its entries are in use.
        entry->wave = this;
        entries.push_back(std::move(entry));
    });
}
