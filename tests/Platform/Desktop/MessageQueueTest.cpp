/*
 * Pushes SDL events for a window on the offscreen display and checks which messages they become,
 * how these are taken and how they reach the window's handler. Pushed events wait until the queue
 * is read; DispatchMessage then passes a taken message to the handler, while Destroy calls the
 * handler directly. The event queue and the keyboard state are shared by the tests of one process,
 * so the fixture empties the queue before and after each test.
 */
#include "Platform/Desktop/MessageQueue.h"
#include "Platform/Desktop/VideoSession.h"
#include "Platform/Desktop/VirtualKeys.h"
#include "Platform/Desktop/Window.h"
#include "support/DesktopEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using desktop::Message;
using desktop::MessageKind;

// Keeps a copy of each message, so a test can still check it after the caller's message has
// changed.
class RecordingHandler : public desktop::MessageHandler {
public:
    void OnMessage(const Message& message) override { messages.push_back(message); }
    std::vector<Message> messages;
};

// A window of the offscreen display; what it said at its start is taken away.
class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test body be skipped, so the tests can use mWindow
        // without a check of their own.
        ASSERT_TRUE(mVideo.IsOpen()) << mVideo.GetError();
        mWindow = MakeWindow(&mHandler);
        ASSERT_NE(mWindow, nullptr);
        mId = mWindow->GetId();
        test::TakeAllMessages();
    }
    void TearDown() override {
        // The window goes first, so that whatever its end puts into the queue is taken away as
        // well and does not reach the next test.
        mWindow.reset();
        test::TakeAllMessages();
    }

    // Reports a failure with its error text but still returns null, so a caller has to check the
    // result before using it.
    static std::unique_ptr<desktop::Window> MakeWindow(desktop::MessageHandler* handler) {
        desktop::WindowOptions options;
        options.title = "queue";
        options.width = 320;
        options.height = 200;
        std::string error;
        std::unique_ptr<desktop::Window> window = desktop::Window::Create(options, handler, &error);
        EXPECT_NE(window, nullptr) << error;
        return window;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window goes before the handler it calls and before the video session it needs.
    desktop::VideoSession mVideo;
    RecordingHandler mHandler;
    std::unique_ptr<desktop::Window> mWindow;
    uint32_t mId = 0;
};

// Seventeen events give fourteen messages: the first move is merged away, and the middle button
// and the smallest wheel step give none. The click count decides between the two kinds of press: 1
// and 3 are plain presses, 2 and 4 are double clicks.
TEST_F(MessageQueueTest, PointerEventsBecomeMouseMessagesWithDoubleClicksAndMergedMoves) {
    test::PushMotion(mId, 1, 2);
    test::PushMotion(mId, 3, 4);  // merged into the move before it
    test::PushButton(mId, true, SDL_BUTTON_LEFT, 1, 5, 6);
    test::PushButton(mId, false, SDL_BUTTON_LEFT, 1, 5, 6);
    test::PushButton(mId, true, SDL_BUTTON_LEFT, 2, 5, 6);
    test::PushButton(mId, false, SDL_BUTTON_LEFT, 2, 5, 6);
    test::PushButton(mId, true, SDL_BUTTON_LEFT, 3, 5, 6);  // a third quick press starts over
    test::PushButton(mId, true, SDL_BUTTON_MIDDLE, 1, 5, 6);  // no message
    test::PushButton(mId, true, SDL_BUTTON_RIGHT, 4, 7, 8);
    test::PushMotion(mId, 9, 10);
    test::PushWheel(mId, 1.0f, false, 11, 12);
    test::PushWheel(mId, -2.0f, false, 11, 12);
    // The same step as the first one, but with the flipped flag set, so its sign is turned round:
    // -120 instead of 120.
    test::PushWheel(mId, 1.0f, true, 11, 12);
    test::PushWheel(mId, 0.5f, false, 11, 12);
    test::PushWheel(mId, 0.001f, false, 11, 12);  // rounds to nothing
    test::PushWheel(mId, 1000.0f, false, 11, 12);  // the delta is a 16-bit value
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_LEAVE);

    struct Expected {
        MessageKind kind;
        int32_t x, y, button, wheelDelta;
    };
    // One wheel step is 120, so -2 gives -240 and 0.5 gives 60. 0.001 would be 0.12, which rounds
    // to 0 and is dropped, and 1000 would be 120000, which is held at 32767. The wheel events
    // carry the position 11, 12, yet the leave message still has 9, 10 from the last move.
    const Expected expected[] = {
        {MessageKind::MouseMove, 3, 4, 0, 0},
        {MessageKind::MouseDown, 5, 6, 1, 0},
        {MessageKind::MouseUp, 5, 6, 1, 0},
        {MessageKind::MouseDoubleClick, 5, 6, 1, 0},
        {MessageKind::MouseUp, 5, 6, 1, 0},
        {MessageKind::MouseDown, 5, 6, 1, 0},
        {MessageKind::MouseDoubleClick, 7, 8, 3, 0},
        {MessageKind::MouseMove, 9, 10, 0, 0},
        {MessageKind::MouseWheel, 11, 12, 0, 120},
        {MessageKind::MouseWheel, 11, 12, 0, -240},
        {MessageKind::MouseWheel, 11, 12, 0, -120},
        {MessageKind::MouseWheel, 11, 12, 0, 60},
        {MessageKind::MouseWheel, 11, 12, 0, 32767},
        {MessageKind::MouseLeave, 9, 10, 0, 0},  // where the pointer was last seen inside
    };
    const std::vector<Message> messages = test::TakeAllMessages();
    // This must stop the test on a difference, because the loop below uses the index of a message
    // for the expected table too.
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].kind, expected[i].kind);
        EXPECT_EQ(messages[i].window, mId);
        EXPECT_EQ(messages[i].x, expected[i].x);
        EXPECT_EQ(messages[i].y, expected[i].y);
        EXPECT_EQ(messages[i].button, expected[i].button);
        EXPECT_EQ(messages[i].wheelDelta, expected[i].wheelDelta);
    }
}

// Both fields are checked because they differ for the modifier keys: key is the same for the left
// and the right one, sidedKey tells them apart.
TEST_F(MessageQueueTest, KeysCarryVirtualKeysWithLettersFromTheLayout) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        uint8_t key;
        uint8_t sidedKey;
    };
    // The keycode counts only when it is a letter from a to z; otherwise the place of the key
    // decides. That is why the ampersand on the 1 key still gives '1'. Different places may share
    // a value, as Return and the keypad's Enter do with 13.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 'A', 'A'},
        {SDL_SCANCODE_A, SDLK_q, 'Q', 'Q'},     // a layout with Q in that place
        {SDL_SCANCODE_A, 0x444, 'A', 'A'},      // a letter outside a-z: known by its place
        {SDL_SCANCODE_1, SDLK_AMPERSAND, '1', '1'},
        {SDL_SCANCODE_0, SDLK_0, '0', '0'},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, 13},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8, 8},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186, 186},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, desktop::vk::Shift, desktop::vk::LeftShift},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, desktop::vk::Control, desktop::vk::RightControl},
        {SDL_SCANCODE_RALT, SDLK_RALT, desktop::vk::Alt, desktop::vk::RightAlt},
        {SDL_SCANCODE_F1, SDLK_F1, 112, 112},
        {SDL_SCANCODE_F13, SDLK_F13, 124, 124},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 96, 96},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, 105, 105},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110, 110},
        {SDL_SCANCODE_UP, SDLK_UP, 38, 38},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 46, 46},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 44, 44},
    };
    for (const Case& c : cases) {
        test::PushKey(mId, true, c.scancode, c.keycode);
        test::PushKey(mId, false, c.scancode, c.keycode);
    }
    test::PushKey(mId, true, SDL_SCANCODE_MUTE, SDLK_MUTE);  // no virtual key: no message
    test::PushKey(mId, true, SDL_SCANCODE_B, SDLK_b, true);

    const std::vector<Message> messages = test::TakeAllMessages();
    // Case i puts its press at 2 * i and its release at 2 * i + 1, so 20 cases make 40 messages.
    // The repeated B is the one more, at the end.
    ASSERT_EQ(messages.size(), 2 * std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[2 * i].kind, MessageKind::KeyDown);
        EXPECT_EQ(messages[2 * i + 1].kind, MessageKind::KeyUp);
        EXPECT_EQ(messages[2 * i].key, cases[i].key);
        EXPECT_EQ(messages[2 * i].sidedKey, cases[i].sidedKey);
        EXPECT_EQ(messages[2 * i + 1].key, cases[i].key);
        EXPECT_FALSE(messages[2 * i].repeat);
    }
    EXPECT_EQ(messages.back().key, 'B');
    EXPECT_TRUE(messages.back().repeat);
    // The keyboard state outlives this test and changes as messages are taken, so B is released
    // and that message is taken too.
    test::PushKey(mId, false, SDL_SCANCODE_B, SDLK_b);
    test::TakeAllMessages();
}

TEST_F(MessageQueueTest, TextBecomesACharacterOnlyWhenItIsOneUtf16Unit) {
    struct Case {
        const char* text;
        char16_t character;  // 0: no message
    };
    // The text is UTF-8. c3 a9 gives 3 * 64 + 41 = 0xe9, one unit. The four-byte text is U+1F600,
    // which UTF-16 writes as the pair d83d de00, so it does not fit one message. c0 af would
    // decode to "/" and ed a0 80 to d800 if malformed forms were let through.
    const Case cases[] = {
        {"a", u'a'},
        {"\xc3\xa9", u'\u00e9'},
        {"\xe2\x82\xac", u'\u20ac'},
        {"\xf0\x9f\x98\x80", 0},  // outside the basic plane: two units
        {"ab", 0},
        {"\xc3", 0},              // cut short
        {"\xc0\xaf", 0},          // overlong
        {"\xed\xa0\x80", 0},      // an encoded surrogate
        {"\xe2\x82", 0},
    };
    for (const Case& c : cases) {
        test::PushText(mId, c.text);
        // Taken after each text, so that a text without a message is seen as an empty list and
        // cannot be hidden by its neighbours.
        const std::vector<Message> messages = test::TakeAllMessages();
        if (c.character == 0) {
            EXPECT_TRUE(messages.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_EQ(messages[0].kind, MessageKind::Char);
        EXPECT_EQ(messages[0].character, c.character) << c.text;
    }
}

// Minimizing and restoring share the kind Size, and losing and gaining focus share Activate; a
// flag in the message tells the two cases apart.
TEST_F(MessageQueueTest, WindowEventsBecomeWindowMessages) {
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_FOCUS_LOST);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_FOCUS_GAINED);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_MINIMIZED);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_RESTORED);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_EXPOSED);  // no message
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_MOVED, 40, 50);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // every window is asked to close

    const std::vector<Message> messages = test::TakeAllMessages();
    // Eight events give seven messages, since the exposed event has none. SDL_QUIT names no
    // window; with one window open it becomes one Close, which carries that window's id.
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_EQ(messages[0].kind, MessageKind::Activate);
    EXPECT_FALSE(messages[0].active);
    EXPECT_EQ(messages[1].kind, MessageKind::Activate);
    EXPECT_TRUE(messages[1].active);
    EXPECT_EQ(messages[2].kind, MessageKind::Size);
    EXPECT_TRUE(messages[2].minimized);
    EXPECT_EQ(messages[3].kind, MessageKind::Size);
    EXPECT_FALSE(messages[3].minimized);
    EXPECT_EQ(messages[4].kind, MessageKind::Move);
    EXPECT_EQ(messages[4].x, 40);
    EXPECT_EQ(messages[4].y, 50);
    EXPECT_EQ(messages[5].kind, MessageKind::Close);
    EXPECT_EQ(messages[6].kind, MessageKind::Close);
    EXPECT_EQ(messages[6].window, mId);
}

TEST_F(MessageQueueTest, KeyboardStateFollowsTheKeyMessagesTaken) {
    // A reference to the live state, so each PeekMessage below changes what is read through it.
    const desktop::KeyboardState& keys = desktop::GetKeyboardState();
    // The toggled bit may have been left on by earlier key presses, so the test compares with its
    // value at the start instead of expecting a fixed one.
    const uint8_t toggled = keys['K'] & desktop::vk::kToggledBit;
    test::PushKey(mId, true, SDL_SCANCODE_K, SDLK_k);
    test::PushKey(mId, false, SDL_SCANCODE_K, SDLK_k);
    test::PushKey(mId, true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    test::PushKey(mId, true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
    test::PushKey(mId, false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    test::PushKey(mId, false, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);

    Message message;
    // All six events are already pushed, but the state moves on by one message per call. After the
    // first K is down, although its release is waiting in the queue.
    ASSERT_TRUE(desktop::PeekMessage(mId, &message));
    EXPECT_TRUE(keys['K'] & desktop::vk::kDownBit) << "a quick press still reads as down while it is handled";
    EXPECT_NE(keys['K'] & desktop::vk::kToggledBit, toggled);
    ASSERT_TRUE(desktop::PeekMessage(mId, &message));
    EXPECT_FALSE(keys['K'] & desktop::vk::kDownBit);

    const auto down = [&keys](uint8_t key) { return (keys[key] & desktop::vk::kDownBit) != 0; };
    // The rows follow the four remaining messages: left down, right down, left up, right up. The
    // shared Shift entry stays down in the third row, because the right key is still held, and is
    // cleared only with the last release.
    const bool expected[4][3] = {
        // left Shift, right Shift, either
        {true, false, true},
        {true, true, true},
        {false, true, true},
        {false, false, false},
    };
    for (const auto& row : expected) {
        ASSERT_TRUE(desktop::PeekMessage(mId, &message));
        EXPECT_EQ(down(desktop::vk::LeftShift), row[0]);
        EXPECT_EQ(down(desktop::vk::RightShift), row[1]);
        EXPECT_EQ(down(desktop::vk::Shift), row[2]);
    }
}

TEST_F(MessageQueueTest, PeekTakesTheWindowsOwnMessagesAndDispatchReachesItsHandler) {
    // Declared before its window, so it is still there when the window is destroyed.
    RecordingHandler otherHandler;
    std::unique_ptr<desktop::Window> other = MakeWindow(&otherHandler);
    ASSERT_NE(other, nullptr);
    test::TakeAllMessages();
    test::PushMotion(mId, 1, 1);
    test::PushMotion(other->GetId(), 2, 2);
    test::PushMotion(mId, 3, 3);  // not merged: another window's move lies between

    Message message;
    // This message is taken from behind an older one of the first window, which stays in the
    // queue.
    ASSERT_TRUE(desktop::PeekMessage(other->GetId(), &message));
    EXPECT_EQ(message.x, 2);
    EXPECT_FALSE(desktop::PeekMessage(other->GetId(), &message));
    // Window id 0 takes a message of any window, the oldest first: the move to 1, not the later
    // one to 3.
    ASSERT_TRUE(desktop::PeekMessage(0, &message));
    EXPECT_EQ(message.x, 1);
    desktop::DispatchMessage(message);
    ASSERT_EQ(mHandler.messages.size(), 1u);
    EXPECT_EQ(mHandler.messages[0].x, 1);
    EXPECT_TRUE(otherHandler.messages.empty());

    message.window = 0;  // no window: dropped
    desktop::DispatchMessage(message);
    EXPECT_EQ(mHandler.messages.size(), 1u);
    test::TakeAllMessages();
}

TEST_F(MessageQueueTest, DestroyTellsTheHandlerAtOnceAndEndsTheWindowsMessages) {
    test::PushMotion(mId, 1, 1);
    Message taken;
    // This message is out of the queue before the window is destroyed, so clearing the queue
    // cannot remove it. It is dispatched further down to show that a message for a window that is
    // gone is dropped.
    ASSERT_TRUE(desktop::PeekMessage(mId, &taken));
    test::PushMotion(mId, 2, 2);
    Message none;
    EXPECT_FALSE(desktop::PeekMessage(mId + 1000, &none));  // reads the move into the queue, leaves it there
    // Destroy calls the handler before it returns, with no PeekMessage or DispatchMessage between.
    // The Window object itself lives on and can still be asked for its state.
    mWindow->Destroy();

    ASSERT_EQ(mHandler.messages.size(), 1u);
    EXPECT_EQ(mHandler.messages[0].kind, MessageKind::Destroy);
    EXPECT_EQ(mHandler.messages[0].window, mId);
    EXPECT_TRUE(mWindow->IsDestroyed());
    EXPECT_EQ(desktop::Window::Find(mId), nullptr);
    EXPECT_FALSE(desktop::PeekMessage(0, &none)) << "pending messages go with the window";
    desktop::DispatchMessage(taken);
    mWindow->Destroy();
    EXPECT_EQ(mHandler.messages.size(), 1u) << "nothing reaches a destroyed window, and it is destroyed once";
}

}  // namespace
