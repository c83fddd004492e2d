/*
 * Runs the profile screen against a real profile store and checks both sides after each press:
 * what the slots, markers and buttons show, and which profiles exist and which one is current. The
 * fixture creates profiles, opens the screen through the HUD and finds slots by names built from
 * their numbers, counted from 1. Windows such as the name entry and the notice open on the HUD's
 * stack, so a test calls settle() before looking for them. The deletion question is held by the
 * board instead and leaves it on the board's next update.
 */
#include "ModalWorld.h"
#include "support/PngImage.h"
#include "ui/HUDConfirmProfileDeletionDialog.h"
#include "ui/HUDModalInput.h"
#include "ui/HUDModalMessage.h"
#include "ui/HUDProfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class HUDProfilesTest : public test::ModalWorld {
protected:
    // The profile created last is the current one when the screen opens. The window stack owns the
    // returned screen, so the reference holds only until that window is closed or cleared.
    HUDProfiles& open(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) {
            profile().createProfile(name);
        }
        hud().showProfiles();
        settle();
        return *top<HUDProfiles>();
    }

    // Looks the slot up by its key, such as profile2 for slot 2. A missing text gives a marker
    // string, so a test fails with a readable difference; that string is static because the method
    // returns a reference.
    static const base::WString& slotText(const HUDProfiles& screen, int slot) {
        const base::WString key = u"profile" + base::ToWideString(std::to_string(slot));
        for (const auto& [name, text] : screen.texts) {
            if (name == key) {
                return text;
            }
        }
        static const base::WString none = u"<none>";
        return none;
    }
    // A slot is marked when its button, p1 for slot 1 and so on, is visible. Collecting all of
    // them lets a test catch a second marker as well as a missing one.
    static std::vector<int> markedSlots(const HUDProfiles& screen) {
        std::vector<int> marked;
        for (int slot = 1; slot <= HUDProfiles::kSlots; ++slot) {
            if (screen.findOwnButton(u"p" + base::ToWideString(std::to_string(slot)))->visible) {
                marked.push_back(slot);
            }
        }
        return marked;
    }
    // The middle of a slot's text rectangle.
    void pressSlot(const HUDProfiles& screen, int slot) {
        // The map lookup throws for a slot without a text rectangle, so a layout error cannot turn
        // into a press somewhere else.
        const TDFrameEntry& rect = *screen.textRects.at(u"profile" + base::ToWideString(std::to_string(slot)));
        press(static_cast<int>(rect.centerX()), static_cast<int>(rect.centerY()));
    }
};

TEST_F(HUDProfilesTest, TheSlotsShowTheNamesInFileOrderAndMarkTheCurrentOne) {
    const struct {
        std::vector<const char16_t*> names;
        std::vector<int> marked;
        bool confirm;
    } cases[] = {
        {{}, {}, false},
        {{u"Ann", u"Bo", u"Cy"}, {3}, true},
        // A grown file: the names past the fifth have no slot.
        {{u"Ann", u"Bo", u"Cy", u"Di", u"Ed", u"Fay"}, {}, true},
    };
    for (const auto& c : cases) {
        // The loop walks a copy of the names because each deletion changes the profile's own list.
        // Deletion acts on the current profile, hence the selection before it.
        for (const base::WString& name : std::vector<base::WString>(profile().getNames())) {
            profile().selectProfile(name);
            profile().deleteCurrentProfile();
        }
        // The windows and state of the previous case are cleared, so the screen found below is the
        // new one and kProfiles can only come from showProfiles().
        hud().clearWindows();
        map().mScreenState = TDMap::kMainMenu;
        for (const char16_t* name : c.names) {
            profile().createProfile(name);
        }
        hud().showProfiles();
        settle();
        HUDProfiles& screen = *top<HUDProfiles>();
        const std::string label = std::to_string(c.names.size()) + " names";
        EXPECT_EQ(map().mScreenState, TDMap::kProfiles) << label;
        for (int slot = 1; slot <= HUDProfiles::kSlots; ++slot) {
            // Slots count from 1 and names from 0: with three names, slot 3 shows names[2] and
            // slot 4 the empty text.
            const base::WString expected = slot <= static_cast<int>(c.names.size()) ? c.names[slot - 1] : u"- empty -";
            EXPECT_EQ(slotText(screen, slot), expected) << label << ", slot " << slot;
        }
        // With six names the current one is the sixth, which has no slot, so no marker shows
        // although confirm is still offered.
        EXPECT_EQ(markedSlots(screen), c.marked) << label;
        EXPECT_EQ(screen.findOwnButton(u"confirm")->visible, c.confirm) << label;
    }
}

TEST_F(HUDProfilesTest, APressOnAFilledSlotSelectsItsProfile) {
    HUDProfiles& screen = open({u"Ann", u"Bo"});
    // The press has to move the choice, since Bo was created last and is current at first.
    pressSlot(screen, 1);
    EXPECT_EQ(profile().getCurrentName(), u"Ann");
    EXPECT_EQ(markedSlots(screen), std::vector<int>{1});
    pressSlot(screen, 1);
    EXPECT_EQ(profile().getCurrentName(), u"Ann") << "the current one again";
    pressSlot(screen, 4);
    EXPECT_EQ(profile().getCurrentName(), u"Ann") << "an empty slot";
    EXPECT_EQ(profile().getNames().size(), 2u);
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
}

TEST_F(HUDProfilesTest, CreateOpensTheEntryUnderFiveProfilesAndANoticeAtFive) {
    HUDProfiles& screen = open({u"Ann", u"Bo", u"Cy", u"Di"});
    pressButton(screen, u"create");
    settle();
    EXPECT_EQ(map().mScreenState, TDMap::kNameInputNew);
    ASSERT_NE(top<HUDModalInput>(), nullptr);
    // With four profiles present the proposed name carries the number 5, and pressing OK accepts
    // it without typing.
    EXPECT_EQ(top<HUDModalInput>()->name(), u"Player5");
    pressButton(*top<HUDModalInput>(), u"ok");
    settle();
    // The same screen object is on top again and already shows the new name, so it was refreshed
    // in place and not opened anew.
    ASSERT_EQ(top<HUDProfiles>(), &screen);
    EXPECT_EQ(slotText(screen, 5), u"Player5");

    pressButton(screen, u"create");
    settle();
    ASSERT_EQ(map().mScreenState, TDMap::kModal);
    HUDModalMessage* notice = top<HUDModalMessage>();
    ASSERT_NE(notice, nullptr);
    // Entry 0 of the texts is the caption and entry 1 the message.
    EXPECT_EQ(notice->texts.at(1).second, u"There is room for five profiles. Delete one to make a new one.");
    pressButton(*notice, u"ok");
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
    settle();
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
    EXPECT_EQ(top<HUDProfiles>(), &screen);
    EXPECT_EQ(profile().getNames().size(), 5u);
}

TEST_F(HUDProfilesTest, RenameAndDeleteWaitForACurrentProfile) {
    // Without profiles there is no current one, so neither button may open a name entry on the
    // stack or a question on the board.
    HUDProfiles& screen = open({});
    pressButton(screen, u"rename");
    pressButton(screen, u"delete");
    settle();
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
    EXPECT_EQ(top<HUDProfiles>(), &screen);
    EXPECT_EQ(board->getDialog(), nullptr);
}

TEST_F(HUDProfilesTest, DeletingAsksFirstAndThenRebuildsTheList) {
    HUDProfiles& screen = open({u"Ann", u"Bo"});
    pressButton(screen, u"delete");
    auto* ask = dynamic_cast<HUDConfirmProfileDeletionDialog*>(board->getDialog());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->texts.at(0).second, u"Delete profile");

    pressButton(*ask, u"cancel");
    // Cancel only marks the dialog as finished; the board lets go of it in the update that
    // follows.
    EXPECT_FALSE(ask->alive);
    board->OnUpdate(0.0f);
    EXPECT_EQ(board->getDialog(), nullptr);
    EXPECT_EQ(profile().getNames().size(), 2u);

    pressButton(screen, u"delete");
    // The question is fetched again because the board no longer holds the first one, and the old
    // pointer must not be used.
    ask = dynamic_cast<HUDConfirmProfileDeletionDialog*>(board->getDialog());
    ASSERT_NE(ask, nullptr);
    pressButton(*ask, u"ok");
    // The list, the current profile and the slots are all right as soon as the press returns,
    // before the board drops the dialog. The remaining profile becomes current.
    EXPECT_EQ(profile().getNames(), std::vector<base::WString>{u"Ann"});
    EXPECT_EQ(profile().getCurrentName(), u"Ann");
    EXPECT_EQ(slotText(screen, 2), u"- empty -");
    EXPECT_EQ(markedSlots(screen), std::vector<int>{1});
    board->OnUpdate(0.0f);
    EXPECT_EQ(board->getDialog(), nullptr);
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
}

TEST_F(HUDProfilesTest, BackAndConfirmLeaveForTheMainMenu) {
    for (const char16_t* name : {u"back", u"confirm"}) {
        HUDProfiles& screen = open({u"Ann"});
        pressButton(screen, name);
        EXPECT_EQ(hud().topWindow(), nullptr) << base::ToNarrowString(name);
        // Starts the second pass without windows left over from the first.
        hud().clearWindows();
    }
}

TEST_F(HUDProfilesTest, TheScreenShowsItsSlotsAndTheMarker) {
    HUDProfiles& screen = open({u"Ann", u"Bo", u"Cy"});
    // Choosing the second of three names moves the marker away from the profile created last, so
    // the picture shows a real selection.
    pressSlot(screen, 2);
    const std::vector<uint32_t> pixels = Frame({0, 0, 0, 1}, [&](render::Graphics& g) { hud().drawWindows(g, 0); });
    // Setting this variable to a path also saves the frame as a picture to look at; the checks
    // below run either way.
    if (const char* path = std::getenv("QV_PROFILES_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, pixels, path));
    }
    const TDFrameEntry& second = *screen.textRects.at(u"profile2");
    const TDFrameEntry& fourth = *screen.textRects.at(u"profile4");
    // Gold needs strong red, fairly strong green and weak blue: 0xFFC040 passes, while white fails
    // on its blue part.
    auto gold = [](uint32_t p) { return (p >> 16) > 0xD0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) < 0x90; };
    // The box reaches 60 pixels past the text at each side and 10 above and below, to take in a
    // marker drawn around the text.
    const int x0 = static_cast<int>(second.x) - 60;
    const int y0 = static_cast<int>(second.y) - 10;
    const int x1 = static_cast<int>(second.x + second.width) + 60;
    const int y1 = static_cast<int>(second.y + second.height) + 10;
    EXPECT_GT(Count(pixels, x0, y0, x1, y1, gold), 200) << "the marker around the current slot";
    // The same box is moved down to the fourth slot, so both counts cover equal areas and only the
    // marker makes the difference.
    const int shift = static_cast<int>(fourth.y - second.y);
    EXPECT_LT(Count(pixels, x0, y0 + shift, x1, y1 + shift, gold), 10) << "none around an empty slot";
    EXPECT_GT(Bright(pixels, static_cast<int>(second.x), static_cast<int>(second.y),
                     static_cast<int>(second.x + second.width), static_cast<int>(second.y + second.height)),
              30)
        << "the name shows through the marker";
}

}  // namespace
