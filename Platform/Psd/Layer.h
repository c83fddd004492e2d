#pragma once

#include <cstdint>
#include <string>

namespace psd {

// What a layer record stands for. Groups are stored bottom first: the record that closes a group comes
// before its layers, the record that opens it (and carries the group's name) after them.
enum class LayerKind {
    Normal,
    GroupOpen,
    GroupEnd,
};

// One layer record of a document.
struct Layer {
    std::string name;          // the stored name bytes
    std::u16string unicodeName;  // the record's Unicode name, trailing zeros dropped; empty without one
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t opacity = 255;
    LayerKind kind = LayerKind::Normal;
};

}  // namespace psd
