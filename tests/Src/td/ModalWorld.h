#pragma once

#include "GlDrawFixture.h"
#include "MapWorld.h"
#include "Core/Render/BMFont.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/GameWindow.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"
#include "td/sprites/RenderResource.h"
#include "ui/HUDOwnButtonWindow.h"

#include <filesystem>
#include <memory>
#include <string>

namespace test {

// The root board over a data root with the sample's box and profiles layouts and strings, on a profiles file
// of its own in a temporary user folder. The fonts come from the sample through an off-screen renderer, so
// the name entry knows its glyphs and the screens can be drawn.
class ModalWorld : public GlDrawFixture<1024, 768> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        {
            ScopedCurrentDirectory sample(QV_SAMPLE);
            for (const char16_t* name : GameWindow::kFontFiles) {
                mFonts.push_back(LoadRenderResource<render::BMFont>(name, mRender.get()));
            }
        }
        MapWorld::Data data;
        for (const char* folder : {"td/data/mm", "td/data/profiles"}) {
            copySample(folder, data);
        }
        data.files["td/strings.csv"] = TempDir::ReadFile(std::filesystem::path(QV_SAMPLE) / "td/strings.csv");
        world = std::make_unique<MapWorld>(data);
        LocalStrings::instance()->load(u"td/strings.csv");
        board = std::make_unique<GameWindow>(&world->profiles());
        board->Init();
        hud().clearWindows();  // the start's splash screens
        settle();
    }

    void TearDown() override {
        board.reset();
        world.reset();
        mFonts.clear();
        GlDrawFixture::TearDown();
    }

    TDMap& map() { return *board->getMap(); }
    HUD& hud() { return *map().mHud; }
    PlayerProfile& profile() { return *map().mProfile; }
    // Pushed windows join the stack.
    void settle() { hud().update(0.0f); }
    template <class T = HUDWindow>
    T* top() {
        return dynamic_cast<T*>(hud().topWindow());
    }

    // A press and release in the middle of the top window's own button, as the root board hands them on.
    void press(int x, int y) {
        const math::Point3 point{static_cast<float>(x), static_cast<float>(y), 0.0f};
        board->OnWidgetMouseDown(point, 1);
        board->OnWidgetMouseUp(point, 1);
    }
    void pressButton(const HUDOwnButtonWindow& window, const char16_t* name) {
        const HUDButtonOver* button = window.findOwnButton(name);
        ASSERT_NE(button, nullptr) << base::ToNarrowString(name, base::ENCODING_UTF8);
        const TDFrameEntry& frame = *button->normalFrame;
        press(static_cast<int>(frame.centerX() + button->offset), static_cast<int>(frame.centerY()));
    }

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<GameWindow> board;

private:
    static void copySample(const std::string& folder, MapWorld::Data& data) {
        const std::filesystem::path root(QV_SAMPLE);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file()) {
                data.files[std::filesystem::relative(entry.path(), root).string()] = TempDir::ReadFile(entry.path());
            }
        }
    }

    std::vector<resource::ResourcePtr> mFonts;
};

}  // namespace test
