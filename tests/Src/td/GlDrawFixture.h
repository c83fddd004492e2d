#pragma once

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Platform/Gpu/GlDevice.h"
#include "support/GlDriver.h"
#include "support/RenderTestSupport.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace test {

// A renderer on an off-screen OpenGL device of the given size that the sprite resources load their
// pictures through; frames are drawn, replayed and read back.
template <int Width, int Height>
class GlDrawFixture : public testing::Test {
protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    void SetUp() override {
        KeepGlDriverLoaded();
        mRender = OffscreenGlRender(kWidth, kHeight, &mDevice);
        ASSERT_NE(mRender, nullptr);
        mRender->SetSleepFunction([](uint32_t) {});
        TDResources::instance()->setRender(mRender.get());
    }

    void TearDown() override {
        TDResources::instance()->clear();
        TDResources::instance()->setRender(nullptr);
        mRender.reset();
    }

    std::vector<uint32_t> Frame(const math::Point4& clear, const std::function<void(render::Graphics&)>& draw) {
        return DrawFrame(*mRender, *mDevice, clear, draw);
    }

    // A read-back pixel without its alpha.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF;
    }

    // Pixels of the box [x0, x1) x [y0, y1) brighter than 0xC0 in every channel: the ink of white text.
    static int Bright(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = At(pixels, x, y);
                count += (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
            }
        }
        return count;
    }

    std::unique_ptr<render::RenderDX9> mRender;
    gpu::GlDevice* mDevice = nullptr;
};

}  // namespace test
