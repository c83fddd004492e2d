#include "td/Game.h"

#include "Core/Base/Encoding.h"
#include "Core/File/FileManager.h"
#include "Core/File/Profiles.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "GlDrawFixture.h"
#include "Platform/Audio/TestBackend.h"
#include "Platform/Gpu/RecordingDevice.h"
#include "support/AudioLevel.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "td/TMobShader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A sound system over a mix made by hand, standing in for the process-wide one while it lives.
class ScopedSoundSystem : public SoundSystem {
public:
    ScopedSoundSystem(std::unique_ptr<audio::TestBackend> backend, resource::ResourceManager& resources)
        : SoundSystem(std::make_shared<audio::Device>(std::move(backend)), resources), mPrevious(CurrentInstance()) {
        SetInstance(this);
    }
    ~ScopedSoundSystem() override { SetInstance(mPrevious); }

private:
    SoundSystem* mPrevious;
};

TEST(GameTest, FocusLossSilencesEverySoundUntilTheWindowIsBack) {
    test::TempDir dir;
    test::ScopedCurrentDirectory current(dir.Path());
    dir.Write("ramp.wav", test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/audio/ramp.wav"));
    auto backend = std::make_unique<audio::TestBackend>();
    audio::TestBackend* mix = backend.get();
    resource::ResourceManager resources;
    ScopedSoundSystem sounds(std::move(backend), resources);
    std::unique_ptr<Sound> sound = sounds.CreateSound("ramp.wav");
    sound->Play();
    Game game;

    game.OnDeactivate();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(test::PeakLevel(mix->Render(100)), 0.f);
    game.OnActivate();
    EXPECT_TRUE(sound->IsPlaying()) << "the sound goes on where it stood";
    EXPECT_GT(test::PeakLevel(mix->Render(100)), 0.f);
}

// The game on a real (off-screen) window over a device that writes down its calls, on one monitor.
class ScreenGame : public Game {
public:
    ScreenGame(int width, int height) : mWidth(width), mHeight(height) {}

protected:
    std::unique_ptr<render::Render> CreateRender() override {
        return std::make_unique<render::RenderDX9>(
            [](app::Window*, const gpu::PresentParameters& parameters, std::string*) -> std::unique_ptr<gpu::Device> {
                return std::make_unique<gpu::RecordingDevice>(parameters);
            });
    }
    void EnumerateMonitors(std::vector<app::MonitorInfo>* monitors) override {
        *monitors = {{math::Rect(0, 0, mWidth, mHeight), math::Rect(0, 0, mWidth, mHeight - 40), true}};
    }

private:
    int mWidth;
    int mHeight;
};

class GameScreenModeTest : public testing::Test {
protected:
    GameScreenModeTest() { test::KeepGlDriverLoaded(); }
    ~GameScreenModeTest() override {
        file::FileManager::GetInstance()->GetMounts().clear();
        if (file::Profiles::Exists()) {
            delete file::Profiles::GetInstance();  // saves while its folder is still there
        }
    }

    QVResultEnum Start(ScreenGame& game) {
        mRoot.Write("td/strings.csv", test::TempDir::ReadFile(std::string(QV_SAMPLE) + "/td/strings.csv"));
        game.SetArguments({u"--data_path", base::ToWideString(mRoot.Path().string(), base::ENCODING_UTF8)});
        if (QVResultEnum result = game.InitPlatform(); result != QV_OK) {
            return result;
        }
        return game.Init();
    }

    // The stored full-screen flag as the next start reads it: "absent" when the profile has none.
    static std::string StoredFullScreen() {
        file::Profiles profiles;
        profiles.Load();
        const tinyxml2::XMLElement* current = profiles.GetCurrentProfile();
        const tinyxml2::XMLElement* fullScreen = current != nullptr ? current->FirstChildElement("fs") : nullptr;
        if (fullScreen == nullptr) {
            return "absent";
        }
        return fullScreen->BoolAttribute("v") ? "full screen" : "windowed";
    }

    test::ScopedCurrentDirectory mCurrent{std::filesystem::current_path()};  // the data root moves it
    test::TempDir mRoot;
    test::TempDir mUser;
    test::ScopedEnvironment mData{"XDG_DATA_HOME", mUser.Path().string()};
};

TEST_F(GameScreenModeTest, ARealSwitchIsKeptInTheProfile) {
    ScreenGame game(1920, 1080);
    ASSERT_EQ(Start(game), QV_OK);
    ASSERT_FALSE(game.GetWindow()->IsWindowed()) << "a new profile starts in full screen";
    EXPECT_EQ(StoredFullScreen(), "absent");

    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    ASSERT_TRUE(game.GetWindow()->IsWindowed());
    EXPECT_EQ(StoredFullScreen(), "windowed");
    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    EXPECT_EQ(StoredFullScreen(), "full screen");
}

TEST_F(GameScreenModeTest, ASwitchToAWindowThatDoesNotFitKeepsTheProfile) {
    ScreenGame game(1280, 1024);
    ASSERT_EQ(Start(game), QV_OK);
    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    EXPECT_FALSE(game.GetWindow()->IsWindowed());
    EXPECT_EQ(StoredFullScreen(), "absent");
}

class TintShaderTest : public test::GlDrawFixture<8, 8> {};

TEST_F(TintShaderTest, BindingAddsTheTintBesideTheTexture) {
    test::ScopedCurrentDirectory current(QV_SAMPLE);
    resource::ResourceManager manager;
    resource::ResourcePtr handle = manager.Get<TMobShader>(u"td/Shaders/MobShader/DX/");
    auto* shader = handle.As<TMobShader>();
    ASSERT_EQ(shader->SetRender(mRender.get()), QV_OK);
    ASSERT_EQ(shader->Load(), QV_OK);
    ASSERT_NE(shader->GetTint(), nullptr);
    EXPECT_EQ(shader->GetImpl()->GetVariableCount(), 3u) << "projection, tint and texture";
    ASSERT_EQ(shader->UnLoad(), QV_OK);
    EXPECT_EQ(shader->GetTint(), nullptr) << "the variable went with the implementation";
}

}  // namespace
