/*
 * Checks the tables between virtual keys and engine key codes, and the input object that turns
 * window messages into listener calls and into key and button states. Keys go through the desktop
 * message queue, because taking a message moves the keyboard state that the input reads in Update.
 * Mouse and character calls go straight to the input. The recording listener collects what comes
 * out, and a test takes those lines away between steps, so each comparison covers only the calls
 * since the last one.
 */
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Input/Win32/KeyTable.h"
#include "Platform/Desktop/MessageQueue.h"
#include "Platform/Desktop/VideoSession.h"
#include "Platform/Desktop/VirtualKeys.h"
#include "support/DesktopEvents.h"
#include "support/LogCapture.h"
#include "support/RecordingInputListener.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

TEST(KeyTable, TheReverseTableLetsTheHighestCodeWin) {
    const std::array<int, input::kKeyCodeCount> virtualKeys = input::VirtualKeysOfKeyCodes();
    const std::array<int, input::kVirtualKeyCount> keyCodes = input::KeyCodesOfVirtualKeys(virtualKeys);
    struct Case {
        int virtualKey;
        int keyCode;
    };
    // Each pair is a virtual key and the key code expected for it; 0 means that no code names it.
    // The unsided modifiers 16, 17 and 18 give 0 while the sided ones, 160 to 165, have codes,
    // which is why a Shift press is reported below as "key 0".
    const Case cases[] = {
        {13, 271},   // Return: keypad enter's code is higher than return's
        {186, 59},   // ";": semicolon over colon
        {65, 97},    {90, 122},  {48, 48},   {57, 57},  {8, 8},     {27, 27},  {46, 127}, {96, 256},
        {105, 265},  {110, 266}, {111, 267}, {38, 273}, {37, 276},  {45, 277}, {34, 281}, {112, 282},
        {126, 296},  {144, 300}, {20, 301},  {145, 302}, {161, 303}, {160, 304}, {163, 305}, {162, 306},
        {165, 307},  {164, 308}, {91, 311},  {92, 312}, {47, 315},  {42, 316}, {44, 317},
        {16, 0},     {17, 0},    {18, 0},     {127, 0}, {255, 0},  // no code names them
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCodes[c.virtualKey], c.keyCode) << "virtual key " << c.virtualKey;
    }
    // Code 58 names virtual key 186 just as 59 does, although the way back gives only 59. Going
    // from code to key to code can therefore end at another code.
    EXPECT_EQ(virtualKeys[58], 186);
    EXPECT_EQ(virtualKeys[272], 0);
    EXPECT_EQ(virtualKeys[323], 0);
    // Counting the named codes catches an entry gained or lost outside the cases above; the groups
    // add up to 100.
    int named = 0;
    for (int virtualKey : virtualKeys) {
        named += virtualKey != 0 ? 1 : 0;
    }
    EXPECT_EQ(named, 7 + 10 + 2 + 26 + 1 + 10 + 6 + 4 + 5 + 15 + 3 + 6 + 2 + 3);
}

// Keys reach the input as the window hands them over: the key message is taken from the queue (which moves
// the keyboard state), then the input hears of it.
class InputWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without an open
        // video session.
        ASSERT_TRUE(mVideo.IsOpen()) << mVideo.GetError();
        test::TakeAllMessages();
    }
    void TearDown() override { test::TakeAllMessages(); }

    void Down(SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false) {
        test::PushKey(0, true, scancode, keycode, repeat);
        mInput.OnKeyDown(TakeKey());
    }
    void Up(SDL_Scancode scancode, SDL_Keycode keycode) {
        test::PushKey(0, false, scancode, keycode);
        mInput.OnKeyUp(TakeKey());
    }
    // A key message taken between frames and not handed to the input.
    void Release(SDL_Scancode scancode, SDL_Keycode keycode) {
        // Taking the message moves the keyboard state, but the input gets no OnKeyUp: it finds the
        // key up only at its next Update, and the listener hears no "keyup".
        test::PushKey(0, false, scancode, keycode);
        TakeKey();
    }
    int TakeKey() {
        desktop::Message message;
        // ASSERT needs a function returning void, so this one uses EXPECT and returns the key
        // regardless.
        EXPECT_TRUE(desktop::PeekMessage(0, &message));
        return message.key;
    }

    // Declaration order matters: the session opens before the rest and closes after it, and the
    // input, which is given pointers to the listener and the converter, is built after both and
    // destroyed before them.
    desktop::VideoSession mVideo;
    test::RecordingInputListener mListener;
    test::ScalingConverter mConverter{0.5f, 10.0f};
    input::InputWin32 mInput{&mListener, &mConverter};
};

TEST_F(InputWin32Test, AHeldKeyGivesOneKeyDownAndPassesThroughTheFrameStates) {
    Down(SDL_SCANCODE_A, SDLK_a);
    EXPECT_EQ(mInput.GetKeyState('A'), input::KEY_PRESSED);
    // States are asked for by virtual key, here 'A' or 65, while the listener gets the engine key
    // code 97.
    EXPECT_EQ(mListener.Take(), (Lines{"key 97"}));
    mInput.Update();
    EXPECT_EQ(mInput.GetKeyState('A'), input::KEY_HELD);
    Down(SDL_SCANCODE_A, SDLK_a, true);
    Down(SDL_SCANCODE_A, SDLK_a, true);
    EXPECT_TRUE(mListener.Take().empty()) << "repeats give no key-down";
    EXPECT_EQ(mInput.GetKeyState('A'), input::KEY_HELD);
    Up(SDL_SCANCODE_A, SDLK_a);
    EXPECT_EQ(mListener.Take(), (Lines{"keyup 97"}));
    // "keyup" went out at once, but the state advances with the updates: released for one of them,
    // then up.
    mInput.Update();
    EXPECT_EQ(mInput.GetKeyState('A'), input::KEY_RELEASED);
    mInput.Update();
    EXPECT_EQ(mInput.GetKeyState('A'), input::KEY_UP);
}

TEST_F(InputWin32Test, AKeyPressedAndReleasedBetweenFramesIsSeenPressedThenUp) {
    Down(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Release(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(mListener.Take(), (Lines{"key 271"}));
    // The keyboard already has the key up, yet the state stays pressed until Update, so a tap
    // shorter than a frame can still be seen.
    EXPECT_EQ(mInput.GetKeyState(13), input::KEY_PRESSED);
    mInput.Update();
    EXPECT_EQ(mInput.GetKeyState(13), input::KEY_UP) << "a key that was never held does not pass through released";
    // Pressed again after being held and released.
    Down(SDL_SCANCODE_B, SDLK_b);
    mInput.Update();
    Release(SDL_SCANCODE_B, SDLK_b);
    mInput.Update();
    ASSERT_EQ(mInput.GetKeyState('B'), input::KEY_RELEASED);
    // Released counts as not down, so this is a new press with its own key-down, hence two "key
    // 98" lines. The releases between them never reached OnKeyUp and left no line.
    Down(SDL_SCANCODE_B, SDLK_b);
    EXPECT_EQ(mInput.GetKeyState('B'), input::KEY_PRESSED);
    EXPECT_EQ(mListener.Take(), (Lines{"key 98", "key 98"}));
    Up(SDL_SCANCODE_B, SDLK_b);
}

TEST_F(InputWin32Test, ModifiersCountFromTheUpdateAfterTheirPress) {
    Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    EXPECT_EQ(mListener.Take(), (Lines{"key 0"})) << "Shift's key message names no engine key";
    // The press is reported at once, but the modifiers are worked out in Update and still read 0
    // here.
    EXPECT_EQ(mInput.GetModifiers(), 0u);
    mInput.Update();
    EXPECT_EQ(mInput.GetModifiers(), input::MODIFIER_LEFT_SHIFT);
    Down(SDL_SCANCODE_RALT, SDLK_RALT);
    EXPECT_EQ(mInput.GetModifiers(), input::MODIFIER_LEFT_SHIFT);
    Down(SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    // Right Control has already made the shared Control key pressed, so the left one adds no line:
    // the two "key 0" lines come from Alt and right Control. The modifier bits still tell the
    // sides apart.
    Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    mInput.Update();
    EXPECT_EQ(mInput.GetModifiers(), input::MODIFIER_LEFT_SHIFT | input::MODIFIER_RIGHT_ALT |
                                         input::MODIFIER_RIGHT_CONTROL | input::MODIFIER_LEFT_CONTROL);
    EXPECT_EQ(mListener.Take(), (Lines{"key 0", "key 0"})) << "Control's second side is not a new press";
    Up(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    Up(SDL_SCANCODE_RALT, SDLK_RALT);
    Up(SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    Up(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    mInput.Update();
    EXPECT_EQ(mInput.GetModifiers(), 0u);
}

TEST_F(InputWin32Test, MouseEventsGoOutInDesignCoordinatesWithTheButtonStates) {
    // The converter adds 10 and then halves: 10,20 comes out as 10,15, and the -2 of the leave
    // event as 4.
    mInput.OnMouseMove({10, 20});
    mInput.OnMouseDown({10, 20}, 1);
    EXPECT_EQ(mInput.GetButtonState(1), input::BUTTON_DOWN);
    mInput.OnMouseMove({30, 40});
    mInput.OnMouseUp({30, 40}, 1);
    EXPECT_EQ(mInput.GetButtonState(1), input::BUTTON_UP);
    mInput.OnMouseDoubleClick({30, 40}, 3);
    EXPECT_EQ(mInput.GetButtonState(3), input::BUTTON_DOUBLE_CLICKED);
    mInput.OnMouseMove({50, 60});  // still a drag: the button is held after its double click
    mInput.OnMouseUp({50, 60}, 3);
    mInput.OnMouseMove({70, 80});
    mInput.OnMouseWheel({70, 80}, -120);
    mInput.OnMouseLeave({-2, 80});
    EXPECT_EQ(mListener.Take(), (Lines{"move 10,15", "down 10,15 b1", "drag 20,25", "up 20,25 b1", "double 20,25 b3",
                                       "drag 30,35", "up 30,35 b3", "move 40,45", "wheel 40,45 -120", "leave 4,45"}));
    // Button numbers index an array, and 4 lies past its end, so both the event and the state
    // query throw.
    EXPECT_THROW(mInput.OnMouseDown({0, 0}, 4), std::out_of_range);
    try {
        mInput.GetButtonState(4);
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "array<>: index out of range");
    }
}

TEST_F(InputWin32Test, CharactersAndKeyUpsPassThrough) {
    mInput.OnChar(u'\u00e9');
    // A key-up needs no earlier press: 'Q' was never down here and still goes out, as key code
    // 113.
    mInput.OnKeyUp('Q');
    EXPECT_EQ(mListener.Take(), (Lines{"char 233", "keyup 113"}));
}

TEST_F(InputWin32Test, EveryUpdateWhileTheRightButtonIsHeldWritesAnEmptyLogLine) {
    test::LogLines& log = test::CaptureMainLog();
    log.Clear();
    // Of the four updates only the middle two run with the button held, so exactly two lines are
    // expected; those before the press and after the release write nothing.
    mInput.Update();
    mInput.OnMouseDown({0, 0}, 3);
    mInput.Update();
    mInput.Update();
    mInput.OnMouseUp({0, 0}, 3);
    mInput.Update();
    EXPECT_EQ(log.text, (Lines{"\n", "\n"}));
}

}  // namespace
