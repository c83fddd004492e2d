// The towers, units and ammunition sheets from arbitrary text (the three separated by form feeds) turned
// into the registry a level start builds, then every record looked up and upgraded with nothing bought.
#include "td/data/TDDataSheets.h"
#include "td/data/TDUnitDB.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("data");
    document.InsertEndChild(root);
    for (const char* sheet : {"towers", "units", "ammo"}) {
        const size_t end = rest.find('\f');
        csvTextToXml(rest.substr(0, end), root->InsertNewChildElement(sheet));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const TDUnitDB units(root);
    const TDUpgrades upgrades;
    for (const auto& record : units.records()) {
        units.find(record->id);
        units.makeUpgradedProto(record->id, upgrades, {}, [](int) { return true; });
    }
    return 0;
}
