#pragma once

#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/hud/BoardFonts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace test {

// Board fonts of the sample loaded through a renderer, as the root board loads them; unloaded again when
// this goes, so the next test's renderer loads its own pages.
class SampleBoardFonts {
public:
    SampleBoardFonts() = default;
    SampleBoardFonts(const SampleBoardFonts&) = delete;
    SampleBoardFonts& operator=(const SampleBoardFonts&) = delete;
    ~SampleBoardFonts() { unload(); }

    void load(render::RenderDX9& render, std::initializer_list<const char16_t*> files) {
        ScopedCurrentDirectory sample(QV_SAMPLE);
        for (const char16_t* file : files) {
            resource::ResourcePtr font = board_fonts::get(file);
            font.As<render::BMFont>()->SetRender(&render);
            ASSERT_EQ(font.As<render::BMFont>()->Load(), QV_OK);
            mFonts.push_back(font);
        }
    }

    void unload() {
        for (const resource::ResourcePtr& font : mFonts) {
            font.As<render::BMFont>()->UnLoad();
        }
        mFonts.clear();
    }

private:
    std::vector<resource::ResourcePtr> mFonts;
};

}  // namespace test
