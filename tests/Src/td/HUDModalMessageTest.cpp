/*
 * Drives the two modal boxes, a message with a single OK and a dialog with two buttons, on a live
 * map. Some tests build a box on the stack to check its layout, its answers to the mouse and what
 * its destruction does to the map. Others open it through the HUD or the map, call settle() before
 * asking for the top window, and then press a button. The map's mScreenState ties these together:
 * opening a box changes it, and closing has to leave it in the right place.
 */
#include "ModalWorld.h"
#include "ui/HUDModalDialog.h"
#include "ui/HUDModalMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HUDModalMessageTest = test::ModalWorld;

// Adds the button's shift to the centre of its frame, because the frame alone does not tell where
// the button stands.
float centreOf(const HUDButtonOver& button) {
    return button.normalFrame->centerX() + button.offset;
}

TEST_F(HUDModalMessageTest, AMessageShowsOneCentredOkAndADialogBothButtonsInTheirPlaces) {
    HUDModalMessage message(map(), u"Caption", u"Text", -1);
    EXPECT_FALSE(message.cancelButton()->visible);
    EXPECT_TRUE(message.okButton()->visible);
    EXPECT_FLOAT_EQ(centreOf(*message.okButton()), 512.0f);
    // The loop covers every picture of the box, so only the one named input may be hidden; the
    // name in the failure text tells which one broke the rule.
    for (const auto& image : message.images) {
        EXPECT_EQ(image->visible, image->name != u"input") << base::ToNarrowString(image->name);
    }
    EXPECT_EQ(message.drawLayer, 1);

    HUDModalDialog dialog(map(), u"Caption", u"Text");
    EXPECT_EQ(dialog.returnState(), -1);
    EXPECT_TRUE(dialog.cancelButton()->visible);
    EXPECT_EQ(dialog.cancelButton()->name, u"cancel");
    EXPECT_EQ(dialog.okButton()->name, u"ok");
    // The pair stands evenly about the centre at 512, with OK at 392 and cancel at 632.
    EXPECT_FLOAT_EQ(centreOf(*dialog.okButton()), 512.0f - 120.0f);
    EXPECT_FLOAT_EQ(centreOf(*dialog.cancelButton()), 512.0f + 120.0f);
}

TEST_F(HUDModalMessageTest, ClosingAMessageReturnsToItsState) {
    const struct {
        int before;
        int returnState;
        int after;
    } cases[] = {
        {TDMap::kProfiles, TDMap::kProfiles, TDMap::kProfiles},
        {TDMap::kEpisodeSelect, TDMap::kEpisodeSelect, TDMap::kEpisodeSelect},
    };
    for (const auto& c : cases) {
        map().mScreenState = c.before;
        hud().showModalMessage(u"Caption", u"Text", c.returnState);
        EXPECT_EQ(map().mScreenState, TDMap::kModal);
        EXPECT_EQ(map().mReturnState, c.returnState);
        settle();
        pressButton(*top<HUDModalMessage>(), u"ok");
        // The state is back as soon as the press returns. It is checked again after settle(), so
        // that nothing run by the later updates may move it a second time.
        EXPECT_EQ(map().mScreenState, c.after);
        EXPECT_EQ(hud().topWindow(), nullptr);
        settle();
        EXPECT_EQ(map().mScreenState, c.after);
    }
}

// Each block ends the box's life at its closing brace, so the check after it sees what the
// destructor did to mScreenState.
TEST_F(HUDModalMessageTest, ABoxPutsBackItsStateOnlyWhileItsOwnIsCurrent) {
    {
        map().mScreenState = TDMap::kModal;
        HUDModalMessage message(map(), u"", u"", TDMap::kProfiles);
    }
    EXPECT_EQ(map().mScreenState, TDMap::kProfiles);
    {
        HUDModalMessage message(map(), u"", u"", TDMap::kProfiles);
        map().mScreenState = TDMap::kLoading;  // a restart cleared the stack meanwhile
    }
    EXPECT_EQ(map().mScreenState, TDMap::kLoading);
    {
        map().mScreenState = TDMap::kModal;
        HUDModalDialog dialog(map(), u"", u"");
    }
    EXPECT_EQ(map().mScreenState, TDMap::kModal) << "a dialog returns nowhere itself";
}

TEST_F(HUDModalMessageTest, ADialogAnswersByTheButtonReleasedOver) {
    struct Answering : HUDModalDialog {
        using HUDModalDialog::HUDModalDialog;
        // Both overrides note the answer and then call the base, which still has to close the
        // dialog for the check of alive below.
        void onConfirm() override {
            answers.push_back("confirm");
            HUDModalDialog::onConfirm();
        }
        void onCancel() override {
            answers.push_back("cancel");
            HUDModalDialog::onCancel();
        }
        std::vector<std::string> answers;
    };
    const struct {
        const char16_t* button;  // null: elsewhere
        std::vector<std::string> answers;
    } cases[] = {{u"ok", {"confirm"}}, {u"cancel", {"cancel"}}, {nullptr, {}}};
    for (const auto& c : cases) {
        Answering dialog(map(), u"", u"");
        // The point (20, 20) lies off both buttons and stays in use when the case names none.
        int x = 20;
        int y = 20;
        if (c.button != nullptr) {
            const HUDButtonOver& button = *dialog.findOwnButton(c.button);
            x = static_cast<int>(centreOf(button));
            y = static_cast<int>(button.normalFrame->centerY());
        }
        dialog.onMouseDown(x, y);
        dialog.onMouseUp(x, y);
        EXPECT_EQ(dialog.answers, c.answers);
        // Only an answer closes the dialog; a release elsewhere leaves it open.
        EXPECT_EQ(dialog.alive, c.answers.empty());
        // The press mark has to be gone after the release in all three cases, including the miss.
        EXPECT_FALSE(dialog.okButton()->pressed());
    }
}

TEST_F(HUDModalMessageTest, TheGemOfferAsksWithTheGemCountAndWaitsInItsOwnState) {
    map().startLevel(0, 0, 1);
    // A running speed is set first, so the 0 checked after the offer opens shows that the offer
    // stopped the game.
    map().mSpeed = 1.0f;
    map().openGemOffer(101.0f);
    EXPECT_EQ(map().mScreenState, TDMap::kGemOffer);
    EXPECT_EQ(map().mSpeed, 0.0f);
    settle();
    HUDModalDialog* offer = top<HUDModalDialog>();
    ASSERT_NE(offer, nullptr);
    const std::vector<std::pair<base::WString, base::WString>> texts{{u"caption", u"Not enough gold"},
                                                                      {u"message", u"Pay the price with 3 gems?"}};
    // Comparing the whole list also fixes the order, caption before message, and rules out further
    // texts.
    EXPECT_EQ(offer->texts, texts);
    pressButton(*offer, u"cancel");
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
    EXPECT_EQ(hud().topWindow(), nullptr);
}

}  // namespace
