// Effect files (".ptc") are UTF-8 XML, written to be read and edited by hand:
//
//   <effects name="fx2">                          the file's name (used as its texture name)
//     <atlas file="fx2.png" width="256" height="256">   a static atlas: a texture beside the file
//       <frame name="dot" x="0" y="0" w="32" h="32"/>   a rectangle of it, in pixels
//     </atlas>
//     <folder name="map">                         folders nest and only group emitters; two folders of one
//                                                 name in one folder are one; emitter names need not be unique
//       <emitter name="build" interval1="0" interval2="600" step="16.67" seed="7">
//         <stream frame="dot" blend="add" from="0" to="300" rate="40" burst="12" capacity="64"
//                 life="400 900" speed="30 90" angle="0" spread="360" gravity="0 40" drag="1.5"
//                 shape="disc" radius="0 12" orbit="-20 60" size="12 4" jitter="0.3" spin="-90 90"
//                 rotation="random" stretch="0.05">
//           <color at="0" value="#ffffff00"/>
//           <color at="0.1" value="#ffe0a0ff"/>
//           <color at="1" value="#ff800000"/>
//         </stream>
//       </emitter>
//     </folder>
//   </effects>
//
// Times are milliseconds, distances pixels, angles degrees (0 points down the screen, 90 to the right; a
// stream's angle is added to the emitter's direction). An emitter plays its timeline from 0 to interval2 and
// is seen from interval1 on (the time before it runs unseen, so that e.g. fog starts out full); a looping
// emitter wraps from interval2 back to interval1. "step" is its own update step, "seed" its random sequence.
//
// Each stream is one kind of particle, drawn as one list: "frame" names an atlas frame, "blend" is "alpha"
// (default) or "add". Births: "rate" per second between "from" and "to" (default the whole timeline), plus
// "burst" at once when the timeline passes "from"; at most "capacity" live at a time. Each particle gets a
// lifetime, speed and spin picked between the two values given ("a b", or one value for both); it is born
// at the emitter ("shape" "point"), in a ring ("disc", "radius" inner and outer) or in a rectangle ("box",
// "area" width and height, turned with the emitter), moving at "angle" +- half "spread", then pulled by
// "gravity" (x y, per second squared) and slowed by "drag" (per second). "orbit" adds a speed away from the
// emitter and one round it (clockwise), taken from where the particle is born: a ring that opens or swirls.
// "size" gives its size at birth and at death, "jitter" scales each particle's size by up to +- that
// fraction, "rotation" "random" starts it at a random angle, and "stretch" lengthens it along its motion by
// that many seconds of travel (sparks, trails). The color keys give its colour and opacity over its life
// (#rrggbbaa or #rrggbb, "at" from 0 to 1, in order). Unknown attributes and elements are ignored.
//
// Where the emitter stands: in position mode 1 only the birth point follows it and live particles stay
// where they are (a shot's trail); in mode 0 the whole effect moves with it.
//
// Every attribute but "name", "frame" and the atlas's file and size may be left out.

#include "Platform/Particles/PtcReader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace particles {
namespace {

constexpr size_t kMaxFileBytes = 4u << 20;
constexpr size_t kMaxEmitters = 1024;
constexpr size_t kMaxStreams = 8;
constexpr size_t kMaxFolderDepth = 16;
constexpr uint32_t kMaxCapacity = 4096;
// Every loaded emitter holds room for its live particles; this bounds what one file can ask for.
constexpr uint64_t kMaxFileCapacity = 1u << 16;
constexpr float kMaxTimeline = 600000.f;
constexpr float kMaxLife = 20000.f;
constexpr float kMaxMagnitude = 1.0e6f;
constexpr int32_t kMaxAtlasSide = 8192;

// Thrown inside the reader only, caught at its entry: the message says where and what.
struct ReadError {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ReadError{where + ": " + what};
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) {
        text.remove_suffix(1);
    }
    return text;
}

float ParseFloat(std::string_view text, const std::string& where, const char* name) {
    text = Trim(text);
    float value = 0.f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > kMaxMagnitude) {
        Fail(where, std::string("'") + name + "' is not a number in range");
    }
    return value;
}

// Reads the element's attribute as a number within [lo, hi]; fallback when absent.
float Number(const tinyxml2::XMLElement& element, const char* name, float fallback, float lo, float hi,
             const std::string& where) {
    const char* text = element.Attribute(name);
    if (text == nullptr) {
        return fallback;
    }
    const float value = ParseFloat(text, where, name);
    if (value < lo || value > hi) {
        Fail(where, std::string("'") + name + "' lies outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    }
    return value;
}

uint32_t Count(const tinyxml2::XMLElement& element, const char* name, uint32_t fallback, uint32_t hi,
               const std::string& where) {
    const float value = Number(element, name, static_cast<float>(fallback), 0.f, static_cast<float>(hi), where);
    if (value != std::floor(value)) {
        Fail(where, std::string("'") + name + "' is not a whole number");
    }
    return static_cast<uint32_t>(value);
}

// "a b", or "a" for both.
Range Pair(const tinyxml2::XMLElement& element, const char* name, Range fallback, float lo, float hi,
           const std::string& where) {
    const char* text = element.Attribute(name);
    if (text == nullptr) {
        return fallback;
    }
    const std::string_view all = Trim(text);
    const size_t gap = all.find_first_of(" \t");
    Range range;
    range.min = ParseFloat(all.substr(0, gap), where, name);
    range.max = gap == std::string_view::npos ? range.min : ParseFloat(all.substr(gap), where, name);
    if (range.min < lo || range.max < lo || range.min > hi || range.max > hi) {
        Fail(where, std::string("'") + name + "' lies outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    }
    return range;
}

std::string Text(const tinyxml2::XMLElement& element, const char* name, const std::string& where) {
    const char* text = element.Attribute(name);
    if (text == nullptr || *text == '\0') {
        Fail(where, std::string("'") + name + "' is missing");
    }
    return text;
}

// #rrggbbaa or #rrggbb.
ColorKey ParseColor(const tinyxml2::XMLElement& element, const std::string& where) {
    ColorKey key;
    key.at = Number(element, "at", 0.f, 0.f, 1.f, where);
    const std::string text = Text(element, "value", where);
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        Fail(where, "colour '" + text + "' is not #rrggbbaa");
    }
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Fail(where, "colour '" + text + "' is not #rrggbbaa");
    }
    if (text.size() == 7) {
        value = value << 8 | 0xFF;
    }
    key.r = static_cast<float>(value >> 24 & 0xFF) / 255.f;
    key.g = static_cast<float>(value >> 16 & 0xFF) / 255.f;
    key.b = static_cast<float>(value >> 8 & 0xFF) / 255.f;
    key.a = static_cast<float>(value & 0xFF) / 255.f;
    return key;
}

// A plain name inside the file's folder: no absolute path, no "..", no back-slashes.
bool IsPlainRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 || end == start) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

struct Frame {
    std::string name;
    int32_t atlas = 0;
    float u0, v0, u1, v1;
};

class Reader {
public:
    std::unique_ptr<EffectFile> Read(const tinyxml2::XMLElement& root) {
        mFile = std::make_unique<EffectFile>();
        mFile->name = root.Attribute("name") != nullptr ? root.Attribute("name") : "";
        mFile->folders.push_back({});
        for (const auto* atlas = root.FirstChildElement("atlas"); atlas != nullptr;
             atlas = atlas->NextSiblingElement("atlas")) {
            ReadAtlas(*atlas);
        }
        ReadFolder(root, 0, 0);
        return std::move(mFile);
    }

private:
    void ReadAtlas(const tinyxml2::XMLElement& element) {
        const std::string where = "atlas " + std::to_string(mFile->atlases.size());
        AtlasDef atlas;
        atlas.fileName = Text(element, "file", where);
        if (!IsPlainRelativeName(atlas.fileName)) {
            Fail(where, "file '" + atlas.fileName + "' leads outside the effect's folder");
        }
        atlas.width = static_cast<int32_t>(Count(element, "width", 0, kMaxAtlasSide, where));
        atlas.height = static_cast<int32_t>(Count(element, "height", 0, kMaxAtlasSide, where));
        if (atlas.width == 0 || atlas.height == 0) {
            Fail(where, "needs a width and a height");
        }
        const auto index = static_cast<int32_t>(mFile->atlases.size());
        for (const auto* frame = element.FirstChildElement("frame"); frame != nullptr;
             frame = frame->NextSiblingElement("frame")) {
            const std::string frameWhere = where + ", frame";
            const std::string name = Text(*frame, "name", frameWhere);
            const float x = Number(*frame, "x", 0.f, 0.f, static_cast<float>(atlas.width), frameWhere);
            const float y = Number(*frame, "y", 0.f, 0.f, static_cast<float>(atlas.height), frameWhere);
            const float w = Number(*frame, "w", 0.f, 1.f, static_cast<float>(atlas.width) - x, frameWhere);
            const float h = Number(*frame, "h", 0.f, 1.f, static_cast<float>(atlas.height) - y, frameWhere);
            const auto width = static_cast<float>(atlas.width);
            const auto height = static_cast<float>(atlas.height);
            mFrames.push_back({name, index, x / width, y / height, (x + w) / width, (y + h) / height});
        }
        mFile->atlases.push_back(std::move(atlas));
    }

    void ReadFolder(const tinyxml2::XMLElement& element, uint32_t folder, size_t depth) {
        if (depth > kMaxFolderDepth) {
            Fail("folder '" + mFile->folders[folder].name + "'", "folders nest too deep");
        }
        for (const auto* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
            const std::string_view kind = child->Name();
            if (kind == "folder") {
                ReadFolder(*child, FolderNamed(folder, Text(*child, "name", "folder")), depth + 1);
            } else if (kind == "emitter") {
                if (mFile->emitters.size() == kMaxEmitters) {
                    Fail("emitter", "more than " + std::to_string(kMaxEmitters) + " emitters");
                }
                mFile->folders[folder].entries.push_back({false, static_cast<uint32_t>(mFile->emitters.size())});
                mFile->emitters.push_back(ReadEmitter(*child));
            }
        }
    }

    // Folders are entered by name, so two of one name in one folder are one folder.
    uint32_t FolderNamed(uint32_t parent, const std::string& name) {
        for (const FolderEntry& entry : mFile->folders[parent].entries) {
            if (entry.isFolder && mFile->folders[entry.index].name == name) {
                return entry.index;
            }
        }
        const auto index = static_cast<uint32_t>(mFile->folders.size());
        mFile->folders.push_back({name, parent, {}});
        mFile->folders[parent].entries.push_back({true, index});
        return index;
    }

    std::shared_ptr<const EmitterDef> ReadEmitter(const tinyxml2::XMLElement& element) {
        auto emitter = std::make_shared<EmitterDef>();
        emitter->name = Text(element, "name", "emitter");
        const std::string where = "emitter '" + emitter->name + "'";
        emitter->interval1 = Number(element, "interval1", 0.f, 0.f, kMaxTimeline, where);
        emitter->interval2 = Number(element, "interval2", 1000.f, 1.f, kMaxTimeline, where);
        if (emitter->interval2 <= emitter->interval1) {
            Fail(where, "interval2 must come after interval1");
        }
        emitter->updateTime = Number(element, "step", 1000.f / 60.f, 1.f, 1000.f, where);
        emitter->seed = Count(element, "seed", static_cast<uint32_t>(std::hash<std::string>{}(emitter->name)),
                              0xFFFFFF, where);
        for (const auto* stream = element.FirstChildElement("stream"); stream != nullptr;
             stream = stream->NextSiblingElement("stream")) {
            if (emitter->streams.size() == kMaxStreams) {
                Fail(where, "more than " + std::to_string(kMaxStreams) + " streams");
            }
            emitter->streams.push_back(
                ReadStream(*stream, *emitter, where + ", stream " + std::to_string(emitter->streams.size())));
            emitter->longestLife = std::max(emitter->longestLife, emitter->streams.back().life.max);
        }
        return emitter;
    }

    StreamDef ReadStream(const tinyxml2::XMLElement& element, const EmitterDef& emitter, const std::string& where) {
        StreamDef stream;
        const std::string frameName = Text(element, "frame", where);
        const auto frame = std::find_if(mFrames.begin(), mFrames.end(),
                                        [&](const Frame& f) { return f.name == frameName; });
        if (frame == mFrames.end()) {
            Fail(where, "no atlas has the frame '" + frameName + "'");
        }
        stream.atlas = frame->atlas;
        stream.u0 = frame->u0;
        stream.v0 = frame->v0;
        stream.u1 = frame->u1;
        stream.v1 = frame->v1;
        const char* blend = element.Attribute("blend");
        if (blend != nullptr && std::strcmp(blend, "add") != 0 && std::strcmp(blend, "alpha") != 0) {
            Fail(where, std::string("blend '") + blend + "' is neither 'alpha' nor 'add'");
        }
        stream.intense = blend != nullptr && std::strcmp(blend, "add") == 0;
        stream.from = Number(element, "from", 0.f, 0.f, emitter.interval2, where);
        stream.to = Number(element, "to", emitter.interval2, stream.from, emitter.interval2, where);
        stream.rate = Number(element, "rate", 0.f, 0.f, 10000.f, where);
        stream.burst = Count(element, "burst", 0, kMaxCapacity, where);
        stream.capacity = Count(element, "capacity", 64, kMaxCapacity, where);
        if (stream.capacity == 0) {
            Fail(where, "'capacity' must be at least 1");
        }
        mTotalCapacity += stream.capacity;
        if (mTotalCapacity > kMaxFileCapacity) {
            Fail(where, "the file's streams hold more than " + std::to_string(kMaxFileCapacity) + " particles");
        }
        stream.life = Pair(element, "life", {1000.f, 1000.f}, 1.f, kMaxLife, where);
        stream.speed = Pair(element, "speed", {}, -10000.f, 10000.f, where);
        stream.angle = Number(element, "angle", 0.f, -3600.f, 3600.f, where);
        stream.spread = Number(element, "spread", 360.f, 0.f, 360.f, where);
        const Range orbit = Pair(element, "orbit", {}, -10000.f, 10000.f, where);
        stream.outward = orbit.min;
        stream.around = orbit.max;
        const Range gravity = Pair(element, "gravity", {}, -100000.f, 100000.f, where);
        stream.gravityX = gravity.min;
        stream.gravityY = gravity.max;
        stream.drag = Number(element, "drag", 0.f, 0.f, 40.f, where);
        ReadShape(element, stream, where);
        stream.size = Pair(element, "size", {16.f, 16.f}, 0.f, 4096.f, where);
        stream.sizeJitter = Number(element, "jitter", 0.f, 0.f, 1.f, where);
        stream.spin = Pair(element, "spin", {}, -36000.f, 36000.f, where);
        const char* rotation = element.Attribute("rotation");
        stream.randomRotation = rotation != nullptr && std::strcmp(rotation, "random") == 0;
        stream.stretch = Number(element, "stretch", 0.f, 0.f, 10.f, where);
        ReadColors(element, stream, where);
        return stream;
    }

    static void ReadShape(const tinyxml2::XMLElement& element, StreamDef& stream, const std::string& where) {
        const char* shape = element.Attribute("shape");
        if (shape == nullptr || std::strcmp(shape, "point") == 0) {
            stream.shape = Shape::Point;
        } else if (std::strcmp(shape, "disc") == 0) {
            stream.shape = Shape::Disc;
            stream.radius = Pair(element, "radius", {}, 0.f, 10000.f, where);
            if (stream.radius.max < stream.radius.min) {
                std::swap(stream.radius.min, stream.radius.max);
            }
        } else if (std::strcmp(shape, "box") == 0) {
            stream.shape = Shape::Box;
            const Range area = Pair(element, "area", {}, 0.f, 10000.f, where);
            stream.boxWidth = area.min;
            stream.boxHeight = area.max;
        } else {
            Fail(where, std::string("shape '") + shape + "' is not point, disc or box");
        }
    }

    static void ReadColors(const tinyxml2::XMLElement& element, StreamDef& stream, const std::string& where) {
        stream.colorCount = 0;
        for (const auto* color = element.FirstChildElement("color"); color != nullptr;
             color = color->NextSiblingElement("color")) {
            if (stream.colorCount == stream.colors.size()) {
                Fail(where, "more than " + std::to_string(stream.colors.size()) + " colours");
            }
            const ColorKey key = ParseColor(*color, where);
            if (stream.colorCount > 0 && key.at < stream.colors[stream.colorCount - 1].at) {
                Fail(where, "colours must come in the order of their 'at'");
            }
            stream.colors[stream.colorCount++] = key;
        }
        if (stream.colorCount == 0) {
            stream.colors[0] = ColorKey{};
            stream.colorCount = 1;
        }
    }

    std::unique_ptr<EffectFile> mFile;
    std::vector<Frame> mFrames;
    uint64_t mTotalCapacity = 0;
};

}  // namespace

std::unique_ptr<EffectFile> ReadEffectFile(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + document.ErrorStr();
        return nullptr;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "effects") != 0) {
        error = "the root element is not 'effects'";
        return nullptr;
    }
    try {
        return Reader().Read(*root);
    } catch (const ReadError& failure) {
        error = failure.message;
        return nullptr;
    }
}

}  // namespace particles
