// anim_tool <data root>
//
// Writes the show and hide animations of the "Options" dialog effect under <data root>/data/effects/. The
// dialog drops in from above while it fades in, and sinks away while it fades out; both end with the dialog's
// layer where its layout put it (no offset, no scale, fully shown or fully gone).

#include "Core/Base/Encoding.h"
#include "Core/File/ReplaceFile.h"
#include "Core/Gui/AnimLayerData.h"
#include "support/AnimWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using animation::AnimLayerData;
using animation::Envelope;

QVResultEnum writeFile(const std::string& path, const std::string& bytes) {
    return file::ReplaceFile(base::ToWideString(path), [&](base::FileStream& out) {
        const auto size = static_cast<base::u32>(bytes.size());
        return out.Write(bytes.data(), size) == size ? QV_OK : QV_FAIL;
    });
}

// One layer moving down by dy from y0 while its dissolve goes from d0 to d1, eased in and out.
std::string slide(float duration, float y0, float dy, float d0, float d1) {
    AnimLayerData layer = test::RestingLayer("dialog");
    layer.motion[AnimLayerData::MOTION_Y] = test::Curve({{0.f, y0}, {duration, y0 + dy}}, Envelope::SHAPE_HERMITE);
    layer.motion[AnimLayerData::MOTION_DISSOLVE] = test::Curve({{0.f, d0}, {duration, d1}});
    return test::AnimFileBytes("options", 0.f, duration, {layer});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: anim_tool <data root>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/data/effects/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"options_show.anim", slide(0.35f, -60.f, 60.f, 1.f, 0.f)},
        {"options_hide.anim", slide(0.25f, 0.f, 40.f, 0.f, 1.f)},
    };
    for (const auto& f : files) {
        if (writeFile(folder + f.name, f.bytes) != QV_OK) {
            std::fprintf(stderr, "anim_tool: cannot write %s%s\n", folder.c_str(), f.name);
            return 1;
        }
    }
    return 0;
}
