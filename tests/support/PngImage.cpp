/*
 * Moves pixels between memory and image files through DevIL, top row first. WriteFramePng and
 * SolidPngBytes unpack ARGB words into RGBA bytes and leave the saving to WriteRgbaPng. Reading
 * and writing each make an image name, bind it, work on the bound image and delete it again, on
 * failure too.
 */
#include "PngImage.h"

#include "TempDir.h"

#include <IL/il.h>

#include <cstring>
#include <vector>

namespace test {

namespace {

void InitialiseImageLibrary() {
    // The static's initialiser runs once, on the first read or write.
    static const bool initialised = [] {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        return true;
    }();
    (void)initialised;
}

}  // namespace

std::optional<RgbaImage> ReadRgbaImage(const std::filesystem::path& path) {
    InitialiseImageLibrary();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    std::optional<RgbaImage> image;
    if (ilLoadImage(path.c_str()) && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        image.emplace();
        image->width = ilGetInteger(IL_IMAGE_WIDTH);
        image->height = ilGetInteger(IL_IMAGE_HEIGHT);
        image->rgba.resize(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4);
        // The pointer belongs to the bound image, so the pixels are copied before it is deleted.
        std::memcpy(image->rgba.data(), ilGetData(), image->rgba.size());
    }
    ilDeleteImages(1, &id);
    return image;
}

bool WriteRgbaPng(const RgbaImage& image, const std::filesystem::path& path) {
    InitialiseImageLibrary();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    ilEnable(IL_FILE_OVERWRITE);
    // ilTexImage takes a non-const pointer and reads width x height x 4 bytes, which rgba must
    // hold.
    std::vector<std::uint8_t> pixels = image.rgba;
    bool written = ilTexImage(static_cast<ILuint>(image.width), static_cast<ILuint>(image.height), 1, 4, IL_RGBA,
                              IL_UNSIGNED_BYTE, pixels.data()) != 0;
    if (written) {
        // Tells the library that these rows start at the top; otherwise the picture would be saved
        // upside down.
        ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
        written = ilSave(IL_PNG, path.c_str()) != 0;
    }
    ilDeleteImages(1, &id);
    return written;
}

bool WriteFramePng(int width, int height, const std::vector<std::uint32_t>& argb, const std::filesystem::path& path) {
    RgbaImage image{width, height, {}};
    image.rgba.reserve(argb.size() * 4);
    for (std::uint32_t p : argb) {
        // 0x00FF8000 becomes FF 80 00 FF: the frame's own alpha is replaced by 255.
        image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                             static_cast<std::uint8_t>(p), 255});
    }
    return WriteRgbaPng(image, path);
}

std::string SolidPngBytes(int width, int height, std::uint32_t argb) {
    RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(),
                          {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                           static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
    }
    // The bytes go through a temporary file, as WriteRgbaPng saves to a path; a failed write gives
    // an empty string.
    TempDir scratch;
    if (!WriteRgbaPng(image, scratch.Path() / "p.png")) {
        return {};
    }
    return scratch.Read("p.png");
}

}  // namespace test
