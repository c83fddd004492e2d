// The title screen: its own buttons from the layout's folders with their labels and fonts, clicks and the
// bottom band, the greeting, the logo of the game's language, the dispatcher's answer to its buttons, and the
// sample's menu as drawn.

#include "ui/HUDMainMenu.h"

#include "Core/Base/Encoding.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/ParticleSystem.h"
#include "GlDrawFixture.h"
#include "MapWorld.h"
#include "Platform/Audio/TestBackend.h"
#include "ProfileFixture.h"
#include "ScopedSoundTags.h"
#include "support/AudioLevel.h"
#include "support/LogCapture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"
#include "td/sprites/TDEmitterHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::MapWorld;

// "td/main_menu": art, three logos, the two button looks and five buttons in a column, the greeting.
std::string menuLayout() {
    std::string xml = "<Layers>";
    // Each layer() call takes the next number, so ind follows the call order: art gets 0, the
    // logos 1 to 3, button/b1_normal 4.
    int index = 0;
    auto layer = [&](const std::string& name, int x, int y, int w, int h) {
        xml += "<Layer name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" ind=\"" +
               std::to_string(index++) + "\"/>";
    };
    layer("art", 0, 0, 1024, 768);
    // The logos share one rectangle, so tests tell them apart by name and visibility, not by
    // position.
    for (const char* logo : {"ru", "en", "de"}) {
        layer(logo, 100, 10, 200, 50);
    }
    layer("button/b1_normal", 0, 0, 100, 40);
    layer("button/b1_over", 0, 0, 100, 40);
    layer("button/b2_normal", 0, 0, 200, 60);
    layer("button/b2_over", 0, 0, 200, 60);
    // This button covers x 400 to 600 and y 200 to 260; the click cases below depend on these
    // numbers.
    layer("button/b2_play/pos", 400, 200, 200, 60);
    layer("button/b2_play/label", 410, 205, 180, 50);
    // The small buttons are 40 high and start 60 apart: shop at 300, options at 360, profile at
    // 420, cloze at 480. The gaps of 20 keep a click at the middle of one clear of its neighbours.
    int y = 300;
    for (const char* folder : {"b1_shop", "b1_options", "b1_profile", "b1_cloze"}) {
        layer(std::string("button/") + folder + "/pos", 400, y, 100, 40);
        layer(std::string("button/") + folder + "/label", 405, y + 5, 90, 30);
        y += 60;
    }
    layer("text/greet", 300, 730, 400, 30);
    return xml + "</Layers>";
}

// Contents are keyed by path, so the world reads the layout and texts composed here, while the
// wave comes from the fixtures folder. The string rows are key;text, and the button keys repeat
// the folder names in menuLayout(), which is how a button finds its label.
MapWorld::Data menuData() {
    MapWorld::Data d;
    d.files["td/main_menu/layers.xml"] = menuLayout();
    // Texts that a C formatter would read as directives.
    d.files["td/strings.csv"] =
        "b2_play;Play\nb1_shop;Shop\nb1_options;Options\nb1_profile;Profiles\nb1_cloze;Quit\n"
        "greet_1;Hello %s,\xC2\xA0\ngreet_2;\xC2\xA0%d%n!\nunnamed_player;guest\n";
    d.files["td/data/sound/ramp.wav"] = test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/audio/ramp.wav");
    d.files["td/sounds_sheet.csv"] = "simple;ramp.wav\n";
    return d;
}

class HUDMainMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The world comes first because td/strings.csv is one of the files handed to it.
        world = std::make_unique<MapWorld>(menuData());
        LocalStrings::instance()->load(u"td/strings.csv");
    }
    void TearDown() override {
        // The menu was built on the world's map, so it has to go before the world does.
        mMenu.reset();
        world.reset();
    }

    TDMap& map() { return *world->map; }
    // Builds the menu on the first call and returns the same one afterwards. A test can therefore
    // prepare the map before that call, and references into the menu stay good between calls.
    HUDMainMenu& menu() {
        if (mMenu == nullptr) {
            mMenu = std::make_unique<HUDMainMenu>(map());
        }
        return *mMenu;
    }
    // Takes the menu as an argument so that a temporary one can be checked as well. The art is
    // skipped by name, which leaves the logos of this layout.
    static std::vector<std::string> visibleLogos(const HUDMainMenu& shown) {
        std::vector<std::string> names;
        for (const auto& image : shown.images) {
            if (image->visible && image->name != u"art") {
                names.push_back(base::ToNarrowString(image->name));
            }
        }
        return names;
    }

    std::unique_ptr<MapWorld> world;

private:
    std::unique_ptr<HUDMainMenu> mMenu;
};

// The folder b1_cloze gives a button named "cloze", while its label is looked up under the whole
// "b1_cloze" and reads "Quit". The prefix also goes with the font: b1 buttons use kMain42_3, b2
// uses kMain80. The listing order is alphabetical by folder, not the order in menuLayout().
TEST_F(HUDMainMenuTest, EachButtonFolderIsAButtonNamedByItsActionAndLabelledByItsWholeName) {
    const struct {
        const char16_t* name;
        const char16_t* label;
        const char16_t* font;
    } expected[] = {
        // In the listing order of the folders.
        {u"cloze", u"Quit", board_fonts::kMain42_3},       {u"options", u"Options", board_fonts::kMain42_3},
        {u"profile", u"Profiles", board_fonts::kMain42_3}, {u"shop", u"Shop", board_fonts::kMain42_3},
        {u"play", u"Play", board_fonts::kMain80},
    };
    // An assertion, because the loop indexes ownButtons by the expected count.
    ASSERT_EQ(menu().ownButtons.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const HUDButtonOver& button = *menu().ownButtons[i];
        EXPECT_EQ(button.name, expected[i].name);
        EXPECT_EQ(button.label, expected[i].label);
        // Compares pointers: the button must hold the very font object that board_fonts hands out,
        // not an equal copy.
        EXPECT_EQ(button.labelFont.Get(), board_fonts::get(expected[i].font).Get())
            << base::ToNarrowString(button.name);
        EXPECT_TRUE(button.visible);
    }
    EXPECT_TRUE(menu().buttons.empty()) << "the layout's own button frames are not kept";
    EXPECT_EQ(map().mInputContext, u"mmenu");
}

TEST_F(HUDMainMenuTest, AClickAnswersTheButtonUnderItAndTheBottomBandAnswersProfileSilently) {
    test::MixedSoundTags sound;
    audio::TestBackend* mix = sound.mix;
    // Without the sheet no click would be audible, and the cases that expect sound would fail.
    ASSERT_TRUE(sound.tags->loadSheet(vx::SoundTags::kSheetPath));
    // Play spans x from 400, so 400 hits and 399 misses. The bottom band answers from y 721 to
    // 1023: 720 and 1024 on either side give an empty name. Its answer is "profile" like the
    // button's, and only the sound tells the two apart.
    const struct {
        int x;
        int y;
        const char16_t* name;
        bool sounds;
    } cases[] = {
        {500, 230, u"play", true},     {400, 200, u"play", true},  // edges count
        {399, 200, u"", false},        {450, 320, u"shop", true},     {450, 380, u"options", true},
        {450, 440, u"profile", true},  {450, 500, u"cloze", true},    {0, 720, u"", false},
        {0, 721, u"profile", false},   {1000, 1023, u"profile", false}, {500, 1024, u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        mix->Render(6000);  // the last click has played out
        EXPECT_EQ(menu().onClick(c.x, c.y), c.name);
        // Rendered straight after the click, so a peak above zero can only be that click's sound,
        // the earlier one having been played out above.
        EXPECT_EQ(test::PeakLevel(mix->Render(600)) > 0.f, c.sounds);
    }
}

TEST_F(HUDMainMenuTest, ThePressHoverAndReleaseReachTheOwnButtons) {
    HUDButtonOver& play = *menu().findOwnButton(u"play");
    HUDButtonOver& shop = *menu().findOwnButton(u"shop");
    menu().onMouseMove(500, 230);
    EXPECT_TRUE(play.hovered);
    EXPECT_FALSE(shop.hovered);
    menu().onMouseDown(500, 230);
    EXPECT_TRUE(play.pressed());
    // The release lands away from the button and must still end the press, or a button dragged off
    // would stay down.
    menu().onMouseUp(0, 0);
    EXPECT_FALSE(play.pressed());
    menu().onMouseMove(0, 0);
    EXPECT_FALSE(play.hovered);
}

TEST_F(HUDMainMenuTest, TheGreetingJoinsItsTextsAroundTheNameAsTheyStand) {
    // No profile has a name yet, so unnamed_player supplies "guest". The result is greet_1, the
    // name and greet_2 joined, with the no-break spaces and percent signs untouched.
    EXPECT_EQ(menu().texts, (decltype(menu().texts){{u"greet", u"Hello %s,\u00a0guest\u00a0%d%n!"}}));
    // The second name is made of directives itself, so neither the texts nor the name may pass
    // through a formatter.
    for (const char16_t* name : {u"Ann", u"%s%n%x"}) {
        map().mProfile->createProfile(name);
        // menu() returns the object built before this profile existed, so it is refreshed before
        // its text is read.
        menu().refresh();
        EXPECT_EQ(menu().texts.at(0).second, u"Hello %s,\u00a0" + base::WString(name) + u"\u00a0%d%n!");
    }
}

TEST_F(HUDMainMenuTest, OnlyTheLogoOfTheGamesLanguageShows) {
    const struct {
        const char16_t* language;
        std::vector<std::string> shown;
    } cases[] = {{u"en", {"en"}}, {u"ru", {"ru"}}, {u"de", {"de"}}, {u"fr", {}}};
    for (const auto& c : cases) {
        map().mLanguage = c.language;
        // A fresh menu is built for each case, after the language is set. French has no logo layer
        // here, so nothing shows rather than some default.
        EXPECT_EQ(visibleLogos(HUDMainMenu(map())), c.shown) << base::ToNarrowString(c.language);
    }
}

TEST_F(HUDMainMenuTest, ItsButtonsLeadThroughTheDispatcher) {
    map().mHud->showMainMenu();
    // The window is looked up only after an update has followed the request to show it.
    map().update(MapWorld::kStep);
    ASSERT_NE(dynamic_cast<HUDMainMenu*>(map().mHud->topWindow()), nullptr);
    ASSERT_EQ(map().mScreenState, TDMap::kMainMenu);
    map().onClick(450, 380);  // options: the menu stays under the dialog
    EXPECT_EQ(map().mScreenState, TDMap::kMainMenu);
    EXPECT_NE(dynamic_cast<HUDMainMenu*>(map().mHud->topWindow()), nullptr);
    // Showing the menu has already set the context to "mmenu". Clearing it makes the last check
    // prove that the play click sets it again.
    map().mInputContext.clear();
    map().onClick(500, 230);  // play without a profile name asks for one
    EXPECT_EQ(map().mScreenState, TDMap::kNameInputNew);
    EXPECT_EQ(map().mInputContext, u"mmenu");
}

// The sample's main menu on the whole design screen, with the board's fonts and particles.
class HUDMainMenuDrawTest : public test::GlDrawFixture<1024, 768> {
protected:
    void SetUp() override {
        // The base class comes first, since the fonts and particles below are loaded with its
        // mRender.
        GlDrawFixture::SetUp();
        for (const char16_t* file : {board_fonts::kMain42_3, board_fonts::kMain80}) {
            resource::ResourcePtr font = board_fonts::get(file);
            font.As<render::BMFont>()->SetRender(mRender.get());
            ASSERT_EQ(font.As<render::BMFont>()->Load(), QV_OK);
            // Kept so that TearDown can unload exactly the fonts loaded here.
            mFonts.push_back(font);
        }
        render::ParticleSystem& particles = *render::ParticleSystem::GetInstance();
        particles.SetFolder("td/fx/");
        ASSERT_EQ(particles.Load("fx2.ptc", mRender.get()), QV_OK);
    }

    // Undoes SetUp in reverse: the map that draws with the fonts and particles goes first, then
    // those resources, and the base class last because they were loaded with its renderer.
    void TearDown() override {
        mMap.reset();
        render::ParticleSystem::GetInstance()->ReleaseAtlasImages();
        for (const resource::ResourcePtr& font : mFonts) {
            font.As<render::BMFont>()->UnLoad();
        }
        mFonts.clear();
        GlDrawFixture::TearDown();
    }

    // Draws the map as it stands over opaque black, without advancing it, so the caller decides
    // how much time has passed.
    std::vector<uint32_t> drawn() {
        return Frame({0.0f, 0.0f, 0.0f, 1.0f}, [&](render::Graphics& graphics) { mMap->draw(graphics); });
    }

    // Declared ahead of the other members, so the sample is the current directory while they are
    // built and until they are gone.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::vector<resource::ResourcePtr> mFonts;
    std::unique_ptr<TDMap> mMap;
};

TEST_F(HUDMainMenuDrawTest, TheSampleMenuShowsItsArtButtonsGreetingAndEnglishLogo) {
    // Emptied here so that the check at the end sees only lines logged by this test.
    test::CaptureMainLog().Clear();
    LocalStrings::instance()->load(LocalStrings::kPath);
    mMap = std::make_unique<TDMap>(&mProfiles.profiles);
    mMap->mHud->showMainMenu();
    // Twenty steps of a thirtieth of a second, about 0.67 seconds, pass before the frame is taken.
    for (int i = 0; i < 20; ++i) {
        mMap->update(1.0f / 30.0f);
    }
    // This pointer, and greet taken from it below, belong to the window that popWindow() later
    // removes. Only the copied pixels in english are used after that.
    auto* menu = dynamic_cast<HUDMainMenu*>(mMap->mHud->topWindow());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->ownButtons.size(), 5u);
    for (const auto& emitter : menu->emitters) {
        EXPECT_TRUE(emitter->hasEmitter()) << emitter->name();
    }
    const std::vector<uint32_t> english = drawn();
    if (const char* path = std::getenv("QV_MENU_PNG")) {
        test::WriteFramePng(kWidth, kHeight, english, path);
    }
    // White label ink on every button, and the greeting on its plate.
    for (const auto& button : menu->ownButtons) {
        const int x = static_cast<int>(button->labelX);
        const int y = static_cast<int>(button->labelY);
        EXPECT_GT(Bright(english, x, y, x + static_cast<int>(button->labelWidth), y + static_cast<int>(button->labelHeight)),
                  80)
            << base::ToNarrowString(button->name);
    }
    const TDFrameEntry& greet = *menu->textRects.at(u"greet");
    EXPECT_GT(Bright(english, static_cast<int>(greet.x), static_cast<int>(greet.y),
                     static_cast<int>(greet.x + greet.width), static_cast<int>(greet.y + greet.height)),
              150);
    // The Russian logo is another picture in the same place.
    mMap->mLanguage = u"ru";
    // The menu is closed and shown again so that a new one picks its logo by the changed language.
    mMap->mHud->popWindow();
    mMap->mHud->showMainMenu();
    mMap->update(1.0f / 30.0f);
    mMap->update(1.0f / 30.0f);
    const std::vector<uint32_t> russian = drawn();
    int differ = 0;
    // The compared area is 620 by 180, or 111600 pixels, so more than 5000 differing ones is about
    // 4.5 percent.
    for (int y = 20; y < 200; ++y) {
        for (int x = 200; x < 820; ++x) {
            differ += At(english, x, y) != At(russian, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differ, 5000);
    // Covers everything logged since the clearing above, which takes in the menus of both
    // languages.
    for (const std::string& line : test::CaptureMainLog().text) {
        EXPECT_EQ(line.find("???"), std::string::npos) << line;
        EXPECT_EQ(line.find("main menu"), std::string::npos) << line;
        EXPECT_EQ(line.find("no layer"), std::string::npos) << line;
    }
}

}  // namespace
