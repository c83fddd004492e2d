/*
 * Drives the name entry window with key, character and button input and checks what it leaves in
 * the map, the window stack and the profiles. A test sets the screen state or reaches it through
 * the rename button, opens the entry, settles, edits the name and presses ok or cancel. The state
 * tells a new name from a renaming, and for a new name mInputContext decides which screen follows.
 * The last test checks the drawn pixels instead.
 */
#include "ModalWorld.h"
#include "RecordingWindow.h"
#include "support/PngImage.h"
#include "ui/HUDModalInput.h"
#include "ui/HUDProfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Backspace arrives as a key through OnKeyDown, whereas text arrives through OnChar.
constexpr int kBackspace = 8;

class HUDModalInputTest : public test::ModalWorld {
protected:
    // The entry for a new profile, as the profiles screen's "create" opens it.
    HUDModalInput& openForNewProfile() {
        // The state is set before the window is asked for, as the entry serves both new names and
        // renaming. The returned reference holds only while the entry is on the stack.
        map().mScreenState = TDMap::kNameInputNew;
        hud().showModalInput();
        settle();
        return *top<HUDModalInput>();
    }
    bool okShown() { return top<HUDModalInput>()->okButton()->visible; }
};

TEST_F(HUDModalInputTest, TypingFollowsTheNameRules) {
    profile().createProfile(u"Ann");
    HUDModalInput& input = openForNewProfile();
    // Two profiles in the file: the unnamed first one and Ann.
    EXPECT_EQ(input.name(), u"Player2");
    EXPECT_TRUE(okShown());

    struct Step {
        std::u16string typed;  // characters, '\b' for Backspace
        std::u16string name;
        bool ok;
    };
    // Each step continues from the name the last one left. "Player2" has seven characters, so the
    // first seven Backspaces empty it; "Anne" plus twelve letters then reaches the limit of 16.
    const Step steps[] = {
        {u"\b\b\b\b\b\b\b", u"", false},                      // emptied
        {u"\b", u"", false},                                   // Backspace on nothing
        {u"An", u"An", true},
        {u"n", u"Ann", false},                                 // an existing profile's name
        {u"e", u"Anne", true},
        {u" ", u"Anne", true},                                 // no spaces
        {u"\u4E2D", u"Anne", true},                            // a glyph the font lacks
        {u"abcdefghijkl", u"Anneabcdefghijkl", true},          // 16 characters
        {u"x", u"Anneabcdefghijkl", true},                     // a 17th does nothing
        {u"\b", u"Anneabcdefghijk", true},
        {u"\u00e9", u"Anneabcdefghijk\u00e9", true},           // the font has it
    };
    for (const Step& step : steps) {
        for (char16_t c : step.typed) {
            if (c == u'\b') {
                board->OnKeyDown(kBackspace);
            } else {
                board->OnChar(c);
            }
        }
        const std::string label = base::ToNarrowString(step.typed);
        EXPECT_EQ(input.name(), step.name) << label;
        // The map's copy has to follow every edit, not just the final ok.
        EXPECT_EQ(map().mEnteredName, step.name) << label;
        EXPECT_EQ(okShown(), step.ok) << label;
    }
    board->OnKeyDown('A');
    EXPECT_EQ(input.name(), u"Anneabcdefghijk\u00e9") << "only Backspace edits";
    board->OnChar(u'\xD83D');
    EXPECT_EQ(input.name(), u"Anneabcdefghijk\u00e9") << "half of a character beyond the basic plane";
}

TEST_F(HUDModalInputTest, AHiddenOkCannotBeClicked) {
    profile().createProfile(u"Ann");
    HUDModalInput& input = openForNewProfile();
    // Taken after the entry has opened, so any difference later comes from the typing or the
    // click.
    const std::vector<base::WString> before = profile().getFileNames();
    // Seven Backspaces remove the suggested "Player2"; typing the taken name "Ann" then hides ok.
    for (int i = 0; i < 7; ++i) {
        board->OnKeyDown(kBackspace);
    }
    for (char16_t c : std::u16string(u"Ann")) {
        board->OnChar(c);
    }
    ASSERT_FALSE(okShown());
    pressButton(input, u"ok");
    settle();
    EXPECT_EQ(profile().getFileNames(), before);
    EXPECT_EQ(top<HUDModalInput>(), &input);
    EXPECT_EQ(map().mScreenState, TDMap::kNameInputNew);
}

TEST_F(HUDModalInputTest, ANewNameFromTheProfilesScreenReturnsToTheRefreshedList) {
    hud().showProfiles();
    settle();
    HUDModalInput& input = openForNewProfile();
    // With only the unnamed profile present the suggestion is "Player1", so the X makes
    // "Player1X".
    board->OnChar(u'X');
    pressButton(input, u"ok");
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
    EXPECT_TRUE(map().mEnteredName.empty());
    EXPECT_EQ(profile().getCurrentName(), u"Player1X");
    // Looked up before settle(), so the click itself must have uncovered and refreshed the list.
    HUDProfiles* screen = top<HUDProfiles>();
    ASSERT_NE(screen, nullptr) << "the entry is off the stack";
    EXPECT_TRUE(screen->findOwnButton(u"p1")->visible) << "refreshed: the new profile is marked";
    settle();
    EXPECT_EQ(hud().windows.size(), 1u);
}

TEST_F(HUDModalInputTest, ANewNameFromTheMainMenuLeavesIt) {
    std::vector<std::string> calls;
    hud().pushWindow(std::make_unique<test::RecordingWindow>(calls, "menu"));
    map().mInputContext = u"mmenu";
    pressButton(openForNewProfile(), u"ok");
    EXPECT_EQ(profile().getCurrentName(), u"Player1");
    EXPECT_TRUE(hud().windows.empty()) << "the entry and the menu are both taken off";
    // Drops what was recorded up to here. That "menu deleted" still follows shows that a window
    // taken off the stack lives on until settle(), so a click handler does not destroy windows
    // under its own feet.
    calls.clear();
    settle();
    EXPECT_EQ(calls, std::vector<std::string>{"menu deleted"});
}

TEST_F(HUDModalInputTest, ANewNameFromTheShopButtonOpensTheShopFromTheMenu) {
    map().mInputContext = u"shop";
    pressButton(openForNewProfile(), u"ok");
    EXPECT_EQ(profile().getCurrentName(), u"Player1");
    // Leaving the shop must lead to the menu, since the entry was reached from there.
    EXPECT_EQ(TDMap::shopReturnContext(), u"mmenu");
}

TEST_F(HUDModalInputTest, RenamingKeepsTheOldNameOnCancelAndTakesTheNewOneOnOk) {
    profile().createProfile(u"Ann");
    hud().showProfiles();
    settle();
    HUDProfiles& screen = *top<HUDProfiles>();
    pressButton(screen, u"rename");
    settle();
    ASSERT_EQ(map().mScreenState, TDMap::kNameInputRename);
    HUDModalInput* input = top<HUDModalInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->name(), u"Ann");
    EXPECT_FALSE(okShown()) << "the name it has already";
    board->OnChar(u'a');
    pressButton(*input, u"cancel");
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
    EXPECT_TRUE(map().mEnteredName.empty());
    EXPECT_EQ(profile().getCurrentName(), u"Ann");
    settle();
    // The same screen object is on top again, so the reference stays usable for the second round.
    EXPECT_EQ(top<HUDProfiles>(), &screen);

    pressButton(screen, u"rename");
    settle();
    // The entry starts from "Ann" again, so one letter gives "Anna"; a leftover from the cancelled
    // edit would have given "Annaa".
    board->OnChar(u'a');
    pressButton(*top<HUDModalInput>(), u"ok");
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
    // A single name proves the profile was renamed and not added to. The unnamed first profile is
    // not listed.
    EXPECT_EQ(profile().getNames(), std::vector<base::WString>{u"Anna"});
    EXPECT_EQ(profile().getCurrentName(), u"Anna");
    EXPECT_TRUE(screen.findOwnButton(u"p1")->visible) << "the marker stays on the renamed slot";
}

TEST_F(HUDModalInputTest, CancellingANewNameGoesBackWhereTheEntryCameFrom) {
    const struct {
        const char16_t* context;
        int state;
    } cases[] = {{u"", TDMap::kProfiles}, {u"mmenu", TDMap::kMainMenu}, {u"shop", TDMap::kMainMenu}};
    // No other window was opened, so the stack is empty after cancel and the target shows only in
    // the screen state.
    for (const auto& c : cases) {
        map().mInputContext = c.context;
        HUDModalInput& input = openForNewProfile();
        pressButton(input, u"cancel");
        EXPECT_EQ(map().mScreenState, c.state) << base::ToNarrowString(c.context);
        EXPECT_EQ(hud().topWindow(), nullptr);
        EXPECT_TRUE(profile().getNames().empty());
    }
}

TEST_F(HUDModalInputTest, TheNameIsWrittenInItsFieldAboveTheDimmedScreen) {
    HUDModalInput& input = openForNewProfile();
    // The entry draws on layer 1, so layer 0 goes first and the green background stands in for the
    // screen below.
    const std::vector<uint32_t> pixels = Frame({0.2f, 0.6f, 0.2f, 1.0f}, [&](render::Graphics& g) {
        hud().drawWindows(g, 0);
        hud().drawWindows(g, 1);
    });
    if (const char* path = std::getenv("QV_NAME_ENTRY_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, pixels, path));
    }
    EXPECT_EQ(input.drawLayer, 1);
    // The field of the sample layout: (302, 364), 420 x 64; the name starts 10 pixels in.
    EXPECT_GT(Bright(pixels, 310, 372, 480, 420), 80) << "the name in the field";
    EXPECT_EQ(Bright(pixels, 560, 372, 715, 420), 0) << "nothing past a short name";
    EXPECT_GT(Bright(pixels, 300, 470, 480, 520), 20) << "the ok label";
    EXPECT_GT(Bright(pixels, 540, 470, 720, 520), 20) << "the cancel label";
    EXPECT_GT(Bright(pixels, 262, 240, 762, 300), 40) << "the caption";
    const uint32_t veiled = At(pixels, 40, 40);
    // The mask keeps the green byte. The background's 0.6 is 153, or 0x99, so a value under 0x60
    // means the veil has darkened it.
    EXPECT_LT(veiled & 0xFF00, 0x6000u) << "the screen below is dimmed";
    EXPECT_NE(veiled, 0u);
}

}  // namespace
