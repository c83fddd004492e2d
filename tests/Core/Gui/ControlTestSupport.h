#pragma once

#include "Framework/GameApplication.h"
#include "support/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

// The application whose image loader controls use, loading on the given renderer.
class LoaderGame : public framework::GameApplication {
public:
    explicit LoaderGame(render::Render* render) : mImageRender(render) {}

    render::Render* GetRender() const override { return mImageRender; }

protected:
    QVResultEnum InitGame() override { return QV_OK; }
    QVResultEnum UpdateGame(float) override { return QV_OK; }

private:
    render::Render* mImageRender;
};

// A picture of one ARGB colour below the folder, as a layout folder holds one per layer.
inline void WriteFilledPng(const TempDir& dir, const std::string& name, int width, int height, uint32_t argb) {
    std::filesystem::create_directories((dir.Path() / name).parent_path());
    RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                             static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)});
    }
    ASSERT_TRUE(WriteRgbaPng(image, dir.Path() / name));
}

}  // namespace test
