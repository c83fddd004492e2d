// A route cache file from arbitrary bytes, read against the first sample level: a cache that is accepted
// must hold only lanes the level's links have.
#include "Core/Base/Encoding.h"
#include "Core/File/FileManager.h"
#include "Core/File/ReadTextFile.h"
#include "td/data/TDLevel.h"
#include "td/data/TDPathCache.h"
#include "td/data/TDRouteCacheFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const TDLevel& SampleLevel() {
    static TDLevel level;
    static const bool loaded = [] {
        file::FileManager::GetInstance()->SetCurrentDirectory(base::ToWideString(QV_SAMPLE));
        return level.load(u"td/levels_normal/level_01_01.xml", nullptr) == QV_OK;
    }();
    if (!loaded) {
        __builtin_trap();
    }
    return level;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SampleLevel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TDLevel& level = SampleLevel();
    TDPathCache cache;
    if (readRouteCache(std::string_view(reinterpret_cast<const char*>(data), size), level, cache) != QV_OK) {
        return 0;
    }
    for (const auto& record : cache.records()) {
        if (level.linkIndex(record->link) < 0) {
            __builtin_trap();
        }
    }
    return 0;
}
