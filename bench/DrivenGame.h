#pragma once

// The real game driven from inside its own frame loop as a player drives it: presses and releases of the
// mouse at design points, given between frames, and a look at what each frame showed.
#include "Core/Base/Encoding.h"
#include "Core/Base/SingletoneBase.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameWindow.h"
#include "Platform/Desktop/Window.h"
#include "Platform/Gpu/GlDevice.h"
#include "td/Game.h"
#include "td/TDMap.h"
#include "td/hud/HUD.h"
#include "ui/HUDOwnButtonWindow.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace bench {

// The off-screen display has no window manager to give a full-screen window the focus, without which its
// device counts as lost and no frame is drawn: the device is told it has it, as a desktop gives it.
inline constexpr gpu::WindowState kFocusedFullScreen{true, true, false};

// Monotonic nanoseconds, comparable between processes of this machine.
inline int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class DrivenGame : public Game {
public:
    // The player's input before the frame, the frame itself, then a look at what it drew.
    QVResultEnum UpdateFrame(float dt) override {
        if (mFrames > 0) {
            act();
        }
        const QVResultEnum result = Game::UpdateFrame(dt);
        ++mFrames;
        if (result == QV_OK) {
            drawn();
        }
        return result;
    }

    int frames() const { return mFrames; }

    // Runs the game on the data root until it ends; false when it does not start or ends with a failure.
    static bool Run(DrivenGame* game, const char* dataRoot) {
        app::Application* application = app::Application::Install(game);
        application->SetArguments({u"--data_path", base::ToWideString(dataRoot, base::ENCODING_UTF8)});
        const bool ran = application->InitPlatform() == QV_OK && application->RunApp() == QV_OK;
        base::SingletoneBase::DestroyAll();
        return ran;
    }

protected:
    std::unique_ptr<render::Render> CreateRender() override {
        return std::make_unique<render::RenderDX9>([](app::Window* window, const gpu::PresentParameters& parameters,
                                                      std::string* error) -> std::unique_ptr<gpu::Device> {
            std::unique_ptr<gpu::GlDevice> device =
                gpu::GlDevice::CreateForWindow(window->GetHandle()->GetNative(), parameters, error);
            if (device != nullptr) {
                device->OverrideWindowState(kFocusedFullScreen);
            }
            return device;
        });
    }

    // Between two frames, from the second frame on: a player reacts to what was shown.
    virtual void act() = 0;
    // After every frame that was drawn and presented.
    virtual void drawn() = 0;

    static TDMap* map() { return getMap(); }
    static int32_t screenState() { return map() != nullptr ? map()->mScreenState : TDMap::kConstructed; }
    static HUDWindow* topWindow() { return map() != nullptr ? map()->mHud->topWindow() : nullptr; }

    // A press and a release of the left button at a point of the design space.
    void click(float designX, float designY) {
        // The window's mapping to the design is a scale and an offset.
        const math::Point2 origin = ToDesign({0.0f, 0.0f});
        const math::Point2 unit = ToDesign({1.0f, 1.0f});
        const math::Point2 point{(designX - origin.x) / (unit.x - origin.x),
                                 (designY - origin.y) / (unit.y - origin.y)};
        OnMouseMove(point);
        OnMouseDown(point, kLeftButton);
        OnMouseUp(point, kLeftButton);
    }

    // Clicks the centre of the window's button of that name (the top window's unless given), its own
    // picture-and-label buttons first; false (and a line on stderr) without one.
    bool clickButton(std::u16string_view name, HUDWindow* window = nullptr) {
        std::string names;
        HUDWindow* top = window != nullptr ? window : topWindow();
        if (auto* own = dynamic_cast<HUDOwnButtonWindow*>(top)) {
            for (const auto& button : own->ownButtons) {
                const TDFrameEntry& frame = button->currentFrame();
                if (button->name == name) {
                    click(frame.centerX() + button->offset, frame.centerY());
                    return true;
                }
                names += " " + base::ToNarrowString(button->name);
            }
        }
        if (top != nullptr) {
            for (const auto& button : top->buttons) {
                if (button->name == name) {
                    click(button->centerX(), button->centerY());
                    return true;
                }
                names += " " + base::ToNarrowString(button->name);
            }
        }
        std::fprintf(stderr, "no button \"%s\" on the window, only:%s\n",
                     base::ToNarrowString(base::WString(name)).c_str(), names.c_str());
        return false;
    }

    // A click drops the logo on screen, as a player skips it.
    bool skipLogo() {
        if (screenState() != TDMap::kSplashScreens) {
            return false;
        }
        click(512.0f, 384.0f);
        return true;
    }

    // Asks the window to close: the loop ends after this frame.
    void quit() { GetWindow()->Finish(); }

private:
    static constexpr int kLeftButton = 1;
    int mFrames = 0;
};

}  // namespace bench
