#include "PngImage.h"

#include <IL/il.h>

#include <cstring>

namespace test {

std::optional<RgbaImage> ReadRgbaImage(const std::filesystem::path& path) {
    static const bool initialised = [] {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        return true;
    }();
    (void)initialised;
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    std::optional<RgbaImage> image;
    if (ilLoadImage(path.c_str()) && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        image.emplace();
        image->width = ilGetInteger(IL_IMAGE_WIDTH);
        image->height = ilGetInteger(IL_IMAGE_HEIGHT);
        image->rgba.resize(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4);
        std::memcpy(image->rgba.data(), ilGetData(), image->rgba.size());
    }
    ilDeleteImages(1, &id);
    return image;
}

}  // namespace test
