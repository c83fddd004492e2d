// A level document from arbitrary text, checked against the sample's unit registry; whatever loads is
// routed as a level start would.
#include "Core/Base/Encoding.h"
#include "Core/File/FileManager.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDLevel.h"
#include "td/data/TDPathCache.h"
#include "td/data/TDRoutes.h"
#include "td/data/TDUnitDB.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Builds the registry on the first call and returns the same one afterwards. The document is
// declared before the registry, so it is destroyed after it and outlives any element the registry
// may refer to.
const TDUnitDB* SampleUnits() {
    static tinyxml2::XMLDocument sheets;
    static std::unique_ptr<TDUnitDB> units = [] {
        file::FileManager::GetInstance()->SetCurrentDirectory(base::ToWideString(QV_SAMPLE));
        buildDataSheetsDocument(sheets);
        return std::make_unique<TDUnitDB>(sheets.RootElement());
    }();
    return units.get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loading the sheets here keeps their cost and any failure in them apart from the first input.
    SampleUnits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TDLevel level;
    if (level.loadFromText(text, SampleUnits()) != QV_OK) {
        return 0;
    }
    // The cache is new for each input, so no route carries over from an earlier level.
    TDPathCache routes;
    computeRoutes(level, routes);
    for (TDPoint* spawn : level.spawnPoints()) {
        // The result is dropped: the call is there to run the link lookup on every spawn point.
        level.neighbours(*spawn);
    }
    return 0;
}
