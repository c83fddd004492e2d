/*
 * Runs the game object through start-up, focus changes, screen-mode switches and drawing, then
 * checks the stored profile, the board, the sound mix or pixels read back. The screen tests share
 * a fixture that owns a temporary data root and user folder; its Start must succeed before the
 * window, board or renderer is used. The game there supplies its own monitor and device, so a test
 * picks the screen size and whether calls are recorded or really drawn. Tests that need art write
 * it into the data root before Start. The file manager, profiles, sound system and sprite
 * resources are process-wide, so tests that change them put them back.
 */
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
#include "Platform/Gpu/GlDevice.h"
#include "Platform/Gpu/RecordingDevice.h"
#include "support/AudioLevel.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "td/sim/TDPlayerStats.h"
#include "Core/Render/RenderTarget.h"
#include "td/sprites/TDResources.h"
#include "td/sprites/TMobShader.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A sound system over a mix made by hand, standing in for the process-wide one while it lives.
class ScopedSoundSystem : public SoundSystem {
public:
    // The current instance is read before the body replaces it, so the destructor has the earlier
    // one to restore.
    ScopedSoundSystem(std::unique_ptr<audio::TestBackend> backend, resource::ResourceManager& resources)
        : SoundSystem(std::make_shared<audio::Device>(std::move(backend)), resources), mPrevious(CurrentInstance()) {
        SetInstance(this);
    }
    // Runs before the base destructor, so the process-wide instance no longer points here while
    // the sound system is torn down.
    ~ScopedSoundSystem() override { SetInstance(mPrevious); }

private:
    SoundSystem* mPrevious;
};

TEST(GameTest, FocusLossSilencesEverySoundUntilTheWindowIsBack) {
    test::TempDir dir;
    test::ScopedCurrentDirectory current(dir.Path());
    // The sound is opened by its bare name, so the copy goes into the folder that was just made
    // current.
    dir.Write("ramp.wav", test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/audio/ramp.wav"));
    auto backend = std::make_unique<audio::TestBackend>();
    // Taken before the move below hands the backend to the audio device; it stays usable only
    // while that device lives.
    audio::TestBackend* mix = backend.get();
    resource::ResourceManager resources;
    ScopedSoundSystem sounds(std::move(backend), resources);
    std::unique_ptr<Sound> sound = sounds.CreateSound("ramp.wav");
    sound->Play();
    // The game is given no sound system, so it can reach this one only through the process-wide
    // instance.
    Game game;

    game.OnDeactivate();
    EXPECT_FALSE(sound->IsPlaying());
    // The flag alone could change while samples still flow, so the rendered mix is checked as
    // well.
    EXPECT_EQ(test::PeakLevel(mix->Render(100)), 0.f);
    game.OnActivate();
    EXPECT_TRUE(sound->IsPlaying()) << "the sound goes on where it stood";
    EXPECT_GT(test::PeakLevel(mix->Render(100)), 0.f);
}

TEST(GameTest, WithoutItsBoardTheGameKeepsTheBaseInput) {
    // Neither InitPlatform nor Init is called, so no board exists and the key handlers have
    // nothing to forward to.
    Game game;
    EXPECT_EQ(Game::getMap(), nullptr);
    EXPECT_EQ(game.OnKeyDown('m'), QV_OK);
    EXPECT_EQ(game.OnKeyUp('m'), QV_OK);
    EXPECT_EQ(game.OnChar(u'm'), QV_OK);
}

// The game on a real (off-screen) window, on one monitor, over a device that writes down its calls or over an
// off-screen OpenGL device whose pixels are read back.
class ScreenGame : public Game {
public:
    ScreenGame(int width, int height, bool drawn = false) : mWidth(width), mHeight(height), mDrawn(drawn) {}

    using Game::DrawScreenBars;
    using Game::InitGame;
    // Borrowed: the renderer gets the owning pointer. It stays null until a drawn game creates its
    // device, and for good when calls are only recorded.
    gpu::GlDevice* glDevice = nullptr;

protected:
    std::unique_ptr<render::Render> CreateRender() override {
        // The renderer calls this factory when it needs its device. It captures the game, so the
        // game must be alive whenever that happens.
        return std::make_unique<render::RenderDX9>([this](app::Window*, const gpu::PresentParameters& parameters,
                                                          std::string* error) -> std::unique_ptr<gpu::Device> {
            if (!mDrawn) {
                return std::make_unique<gpu::RecordingDevice>(parameters);
            }
            std::unique_ptr<gpu::GlDevice> device = gpu::GlDevice::CreateOffscreen(parameters, error);
            // Kept before ownership leaves with the return. A failed creation leaves null here,
            // which the drawing tests assert against after Start.
            glDevice = device.get();
            return device;
        });
    }
    // One monitor at the origin. The second rectangle is 40 pixels shorter, so 1920 x 1080 comes
    // with 1920 x 1040.
    void EnumerateMonitors(std::vector<app::MonitorInfo>* monitors) override {
        *monitors = {{math::Rect(0, 0, mWidth, mHeight), math::Rect(0, 0, mWidth, mHeight - 40), true}};
    }

private:
    int mWidth;
    int mHeight;
    bool mDrawn;
};

class GameScreenTest : public testing::Test {
protected:
    GameScreenTest() { test::KeepGlDriverLoaded(); }
    // The body runs before the members are destroyed, so the temporary folders still exist here.
    // The file manager outlives the test, and its mounts would otherwise carry over into the next
    // one.
    ~GameScreenTest() override {
        file::FileManager::GetInstance()->GetMounts().clear();
        if (file::Profiles::Exists()) {
            delete file::Profiles::GetInstance();  // saves while its folder is still there
        }
    }

    // Writes the string table into the data root, then runs the two start-up stages in order. The
    // first failing stage ends the start and its result is returned.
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
        // Loads a separate object from storage, so the answer shows what was saved and not what
        // the running game holds in memory.
        file::Profiles profiles;
        profiles.Load();
        const tinyxml2::XMLElement* current = profiles.GetCurrentProfile();
        // No current profile and a profile without the element both come out as "absent".
        const tinyxml2::XMLElement* fullScreen = current != nullptr ? current->FirstChildElement("fs") : nullptr;
        if (fullScreen == nullptr) {
            return "absent";
        }
        // A missing "v" attribute reads as false, hence as "windowed".
        return fullScreen->BoolAttribute("v") ? "full screen" : "windowed";
    }

    // Starts at the directory that is already current, so its only effect is the restore at the
    // end. Being declared first, it is destroyed last, after the folders are gone.
    test::ScopedCurrentDirectory mCurrent{std::filesystem::current_path()};  // the data root moves it
    test::TempDir mRoot;
    test::TempDir mUser;
    // Must follow mUser, whose path its initializer reads.
    test::ScopedEnvironment mData{"XDG_DATA_HOME", mUser.Path().string()};
};

TEST_F(GameScreenTest, ARealSwitchIsKeptInTheProfile) {
    ScreenGame game(1920, 1080);
    ASSERT_EQ(Start(game), QV_OK);
    ASSERT_FALSE(game.GetWindow()->IsWindowed()) << "a new profile starts in full screen";
    // Starting in full screen does not store the flag; only the switches below do.
    EXPECT_EQ(StoredFullScreen(), "absent");

    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    ASSERT_TRUE(game.GetWindow()->IsWindowed());
    EXPECT_EQ(StoredFullScreen(), "windowed");
    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    EXPECT_EQ(StoredFullScreen(), "full screen");
}

TEST_F(GameScreenTest, TheInstalledBoardGetsTheKeysAndALevelPausesWhenTheWindowLosesFocus) {
    ScreenGame game(1920, 1080);
    ASSERT_EQ(Start(game), QV_OK);
    TDMap* map = Game::getMap();
    ASSERT_NE(map, nullptr);
    map->mCheats = true;
    // Set by hand because the cheat key acts only while a level is played.
    map->mScreenState = TDMap::kPlaying;
    const int coins = map->mPurse->coins;
    game.OnKeyDown('m');
    EXPECT_EQ(map->mPurse->coins, coins + 1000) << "a cheat key reaches the board";

    game.OnDeactivate();
    EXPECT_EQ(map->mScreenState, TDMap::kPaused);
    // The same call again from a menu: the pause belongs to the playing state alone.
    map->mScreenState = TDMap::kMainMenu;
    game.OnDeactivate();
    EXPECT_EQ(map->mScreenState, TDMap::kMainMenu) << "a menu only loses its sound";
}

TEST_F(GameScreenTest, AModeSwitchRendersTheRoadPictureForTheNewVisibleArea) {
    ScreenGame game(1920, 1080);
    ASSERT_EQ(Start(game), QV_OK);
    TDMap* map = Game::getMap();
    ASSERT_NE(map, nullptr);
    // The sprite resources are process-wide and need this game's renderer before a picture can be
    // rendered.
    TDResources::instance()->setRender(game.GetRender());
    map->renderRoadLayer();
    ASSERT_NE(map->mLevelPicture, nullptr);
    // A copy, because the switch below changes the layout it comes from.
    const math::RectF wide = game.GetScreenLayout().mVisibleDesign;
    EXPECT_EQ(map->mLevelPicture->GetWidth(), static_cast<int>(wide.w));

    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    const math::RectF window = game.GetScreenLayout().mVisibleDesign;
    // Without different widths, a picture left over from the old mode would pass the checks below.
    ASSERT_NE(window.w, wide.w);
    // The test does not render the road again, so a picture of the new width must come from the
    // switch itself.
    ASSERT_NE(map->mLevelPicture, nullptr);
    EXPECT_EQ(map->mLevelPicture->GetWidth(), static_cast<int>(window.w));
    EXPECT_EQ(map->mRoadRect.x, window.x);
    // The renderer dies with the game at the end of this test, so the shared resources must not
    // keep its pointer.
    TDResources::instance()->setRender(nullptr);
}

TEST_F(GameScreenTest, ASwitchToAWindowThatDoesNotFitKeepsTheProfile) {
    ScreenGame game(1280, 1024);
    ASSERT_EQ(Start(game), QV_OK);
    // The switch reports success although the mode stays as it was; the checks below tell the two
    // apart.
    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    EXPECT_FALSE(game.GetWindow()->IsWindowed());
    EXPECT_EQ(StoredFullScreen(), "absent");
}

constexpr uint32_t kBlack = 0xff000000;
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;

// A solid image of that colour (ARGB) as a PNG at the path.
void WriteSolid(const std::filesystem::path& path, int width, int height, uint32_t argb) {
    test::RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        // Reorders ARGB into RGBA bytes, the casts keeping the low eight bits: 0xffff0000 becomes
        // ff, 00, 00, ff.
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                             static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)});
    }
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(test::WriteRgbaPng(image, path));
}

// Side art 10 x 20 (left red, right green) and a 64 x 48 blue loading image.
void WriteArt(test::TempDir& root) {
    // The layer names match the picture files written below. Both layers sit at 0,0, so the place
    // of each side on screen does not come from this layout.
    root.Write("td/data/sides/layers.xml",
               "<Layers><Layer name=\"l\" x=\"0\" y=\"0\" width=\"10\" height=\"20\" opacity=\"255\" ind=\"0\"/>"
               "<Layer name=\"r\" x=\"0\" y=\"0\" width=\"10\" height=\"20\" opacity=\"255\" ind=\"1\"/></Layers>");
    WriteSolid(root.Path() / "td/data/sides/l.png", 10, 20, kRed);
    WriteSolid(root.Path() / "td/data/sides/r.png", 10, 20, kGreen);
    WriteSolid(root.Path() / "td/data/loading.png", 64, 48, kBlue);
}

// One expected pixel, counted from the top left corner, with its alpha included in the comparison.
struct Probe {
    int x;
    int y;
    uint32_t argb;
};

void ExpectPixels(const std::vector<uint32_t>& pixels, int width, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        // Rows follow each other without gaps: at width 1366, pixel 170,767 is entry 767 * 1366 +
        // 170 = 1047892. A probe outside the frame throws instead of reading past the end.
        EXPECT_EQ(pixels.at(static_cast<size_t>(probe.y * width + probe.x)), probe.argb)
            << "at " << probe.x << "," << probe.y;
    }
}

// A frame cleared to black with only the game's sides drawn, read back.
std::vector<uint32_t> DrawSides(ScreenGame& game) {
    // The cast holds because CreateRender builds exactly this type. The game must have been
    // started as drawn, or glDevice is null.
    return test::DrawFrame(*static_cast<render::RenderDX9*>(game.GetRender()), *game.glDevice, {0.f, 0.f, 0.f, 1.f},
                           [&game](render::Graphics& graphics) { game.drawSides(&graphics); });
}

// 1366 x 768: the design area spans pixels 171..1194, so the sides fill what lies beside it.
TEST_F(GameScreenTest, SidesFillTheVisibleDesignBesideTheDesignAreaAtFullHeight) {
    WriteArt(mRoot);
    ScreenGame game(1366, 768, /*drawn=*/true);
    ASSERT_EQ(Start(game), QV_OK);
    ASSERT_NE(game.glDevice, nullptr);
    // The probes stay off the exact borders: 170 and 172 lie around the left one at 171, 1193 and
    // 1196 around the right one. Rows 0 and 767 show that the 20-pixel-high art covers the full
    // height.
    ExpectPixels(DrawSides(game), 1366, {{0, 0, kRed}, {170, 767, kRed}, {172, 400, kBlack}, {1193, 400, kBlack},
                                {1196, 0, kGreen}, {1365, 767, kGreen}});
}

// 2560 x 1080 shows the widest design (1366 wide, 1.40625 times) between two bars of about 320 pixels: the
// menus that show the side art fill them with it, a level leaves them black.
TEST_F(GameScreenTest, TheBarsOfAVeryWideScreenShowTheSideArtOnlyInTheMenusThatShowIt) {
    WriteArt(mRoot);
    ScreenGame game(2560, 1080, /*drawn=*/true);
    ASSERT_EQ(Start(game), QV_OK);
    ASSERT_NE(game.glDevice, nullptr);
    ASSERT_TRUE(game.GetScreenLayout().mVerticalBars);
    TDMap* map = Game::getMap();
    ASSERT_NE(map, nullptr);
    // 1366 * 1.40625 is about 1921, which leaves bars of about 319.5 pixels. Columns 310 and 2250
    // lie some ten pixels inside them, clear of rounding at the edges.
    const std::vector<Probe> sides = {{0, 0, kRed}, {310, 1079, kRed}, {2250, 0, kGreen}, {2559, 1079, kGreen}};
    const std::vector<Probe> black = {{0, 0, kBlack}, {310, 1079, kBlack}, {2250, 0, kBlack}, {2559, 1079, kBlack}};
    // One game serves all four states. The black ones come last, so art left from an earlier frame
    // would show up.
    for (const auto& [state, probes] : std::vector<std::pair<int, std::vector<Probe>>>{
             {TDMap::kLevelSelect, sides}, {TDMap::kModal, sides}, {TDMap::kPlaying, black}, {TDMap::kMainMenu, black}}) {
        SCOPED_TRACE(state);
        map->mScreenState = state;
        ExpectPixels(test::DrawFrame(*static_cast<render::RenderDX9*>(game.GetRender()), *game.glDevice,
                                     {0.f, 0.f, 0.f, 1.f},
                                     [&game](render::Graphics& graphics) { game.DrawScreenBars(&graphics); }),
                     2560, probes);
    }
}

// The loading image sits at the design's origin, also when the screen shows the design through the enlarged
// off-screen target (1920 x 1080: 1.40625 times, the origin at pixel 240).
TEST_F(GameScreenTest, TheLoadingScreenShowsOnlyTheLoadingImageAtTheDesignOrigin) {
    struct Case {
        int width;
        int height;
        std::vector<Probe> probes;
    };
    // At 1366 wide the image covers columns 171 to 234 and rows 0 to 47. At 1920 its 64 x 48 grow
    // to 90 x 67.5, so it ends near column 330 and row 67.
    const std::vector<Case> cases = {
        {1366, 768, {{170, 10, kBlack}, {172, 1, kBlue}, {234, 46, kBlue}, {236, 10, kBlack}, {172, 49, kBlack}}},
        {1920, 1080, {{238, 10, kBlack}, {242, 1, kBlue}, {328, 66, kBlue}, {332, 10, kBlack}, {242, 69, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        WriteArt(mRoot);
        ScreenGame game(c.width, c.height, /*drawn=*/true);
        ASSERT_EQ(Start(game), QV_OK);
        // Confirms that the second size really goes through the off-screen target and the first
        // does not.
        ASSERT_EQ(game.GetTarget() != nullptr, c.width == 1920);
        // Produces a whole frame by itself, so the pixels are read straight from the device
        // without the DrawFrame helper.
        game.drawLoadingScreen();
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(game.glDevice->ReadPixels(nullptr, &pixels));
        ExpectPixels(pixels, c.width, c.probes);
    }
}

// Without the art the game starts all the same, and nothing is drawn where it would be.
TEST_F(GameScreenTest, MissingArtDrawsNothing) {
    // No art is written, so the data root holds only the string table from Start.
    ScreenGame game(1366, 768, /*drawn=*/true);
    ASSERT_EQ(Start(game), QV_OK);
    ASSERT_NE(game.glDevice, nullptr);
    const std::vector<uint32_t> sides = DrawSides(game);
    EXPECT_TRUE(std::all_of(sides.begin(), sides.end(), [](uint32_t p) { return p == kBlack; }));
    game.drawLoadingScreen();
    std::vector<uint32_t> loading;
    ASSERT_TRUE(game.glDevice->ReadPixels(nullptr, &loading));
    EXPECT_TRUE(std::all_of(loading.begin(), loading.end(), [](uint32_t p) { return p == kBlack; }));
}

// Nothing is drawn here; the small device only gives the shader a renderer to load on.
class TintShaderTest : public test::GlDrawFixture<8, 8> {};

TEST_F(TintShaderTest, BindingAddsTheTintBesideTheTexture) {
    // The shader folder below is a relative path, resolved from the sample data.
    test::ScopedCurrentDirectory current(QV_SAMPLE);
    resource::ResourceManager manager;
    resource::ResourcePtr handle = manager.Get<TMobShader>(u"td/Shaders/MobShader/DX/");
    // Borrowed from the handle, which has to stay in scope while the shader is used.
    auto* shader = handle.As<TMobShader>();
    ASSERT_EQ(shader->SetRender(mRender.get()), QV_OK);
    ASSERT_EQ(shader->Load(), QV_OK);
    ASSERT_NE(shader->GetTint(), nullptr);
    EXPECT_EQ(shader->GetImpl()->GetVariableCount(), 3u) << "projection, tint and texture";
    ASSERT_EQ(shader->UnLoad(), QV_OK);
    EXPECT_EQ(shader->GetTint(), nullptr) << "the variable went with the implementation";
}

}  // namespace
