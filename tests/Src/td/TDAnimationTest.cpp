/*
 * Tests how sprite frames are chosen, placed and queued for drawing, and how a button eases under
 * the mouse. Frames live in named groups inside a process-wide store; an animation looks its group
 * up by name, turns its time into a frame index and positions that frame by the group's anchor. A
 * sprite adds a delay, a life and a place in the draw queue on top of that. Since the store is
 * shared, tests fill it first and empty it at the end, or they would see each other's groups.
 */
#include "Core/Base/Encoding.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/sprites/TDAnimation.h"
#include "td/sprites/TDFrameEntry.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A group "td/fx" of `count` top-layer frames at (10, 20), 30 x 40, and its anchor at (25, 55).
struct Group {
    // The frames go under the empty sequence name, which is the one the animations here ask for,
    // and the anchor is a one-frame list under "s_point". Frame names carry their index, so a test
    // can tell from the name which frame was picked.
    explicit Group(int count, const base::WString& name = u"td/fx") {
        TDImageGroup& group = TDResources::instance()->getGroup(name);
        TDFrameList frames;
        for (int i = 0; i < count; ++i) {
            auto frame = std::make_unique<TDFrameEntry>();
            frame->name = u"fx/" + base::ToWideString(std::to_string(i));
            frame->x = 10.0f;
            frame->y = 20.0f;
            frame->width = 30.0f;
            frame->height = 40.0f;
            frames.push_back(std::move(frame));
        }
        group.setFrames("", std::move(frames));
        TDFrameList point;
        point.push_back(std::make_unique<TDFrameEntry>());
        point.back()->x = 25.0f;
        point.back()->y = 55.0f;
        group.setFrames("s_point", std::move(point));
    }
    // Clears the whole store, not just this group. Tests declare the Group before their animations
    // and sprites, so these are destroyed before the frames they may refer to.
    ~Group() { TDResources::instance()->clear(); }
};

TEST(TDAnimationTest, AFrameIsPlacedSoThatTheAnchorLandsOnThePosition) {
    Group group(3);
    TDAnimation animation(u"td/fx", "");
    EXPECT_EQ(animation.anchor().x, 25.0f);
    // Frame 1 covers 1/30 s to 2/30 s at 30 frames per second. Aiming at the middle of it keeps
    // rounding from tipping the index to a neighbour.
    animation.time = 1.5f / 30.0f;
    TDFrameEntry* frame = animation.currentFrame(200.0f, 100.0f, 90.0f);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->name, u"fx/1");
    // The frame's centre (25, 40) sits 15 above the anchor (25, 55): drawn centred at (200, 85), turned.
    const math::Point2 at = frame->transform.GetPostTranslate();
    // The position is (200, 100) plus the centre's offset from the anchor, (25 - 25, 40 - 55) =
    // (0, -15). The quarter turn changes the angle alone: had the offset been turned too, x would
    // differ from 200.
    EXPECT_FLOAT_EQ(at.x, 200.0f);
    EXPECT_FLOAT_EQ(at.y, 85.0f);
    EXPECT_NEAR(frame->transform.GetAngle(), 3.14159265f / 2.0f, 1e-5f);
}

TEST(TDAnimationTest, AGroupWithoutAnchorUsesTheDefaultPoint) {
    TDImageGroup& bare = TDResources::instance()->getGroup(u"td/bare");
    TDFrameList frames;
    frames.push_back(std::make_unique<TDFrameEntry>());
    bare.setFrames("walk", std::move(frames));
    TDAnimation animation(u"td/bare", "walk");
    // No "s_point" list was set for this group, so the anchor falls back to (50, 30).
    EXPECT_EQ(animation.anchor().x, 50.0f);
    EXPECT_EQ(animation.anchor().y, 30.0f);
    // A sequence that was never filled can still be opened as an animation; it yields no frame, so
    // callers must expect null.
    TDAnimation empty(u"td/bare", "death");
    EXPECT_EQ(empty.currentFrame(0.0f, 0.0f, 0.0f), nullptr);
    // No Group object is used in this test, so the store is emptied by hand.
    TDResources::instance()->clear();
}

// At 30 frames per second the end time gives index 10, one past the last frame, and a negative
// time would give an index below 0. Both are held to the valid range 0 to 9.
TEST(TDAnimationTest, TheFrameIndexNeverReachesTheCount) {
    Group group(10);
    TDAnimation animation(u"td/fx", "");
    animation.time = 10.0f / 30.0f;  // exactly the end, as rounding can leave it
    EXPECT_EQ(animation.currentFrame()->name, u"fx/9");
    animation.time = -0.01f;
    EXPECT_EQ(animation.currentFrame()->name, u"fx/0");
}

// Ten frames last 1/3 s. After 0.3 s the run is not over; at 0.35 s it is, and the time returns to
// exactly 0 instead of the 0.017 s left over.
TEST(TDAnimationTest, TenFramesAtThirtyRestartAfterAThirdOfASecondDroppingTheRemainder) {
    Group group(10);
    TDAnimation animation(u"td/fx", "");
    animation.advance(0.3f);
    EXPECT_FLOAT_EQ(animation.time, 0.3f);
    animation.advance(0.05f);  // past 1/3
    EXPECT_EQ(animation.time, 0.0f);
}

TEST(TDAnimatedSpriteTest, AOneShotSpriteDiesOnceItsTimePassesTheLastFrame) {
    Group group(10);
    TDAnimatedSprite sprite(u"td/fx");
    // Sprites run at 20 frames per second, so ten frames take 0.5 s. Steps of 1/16 s are exact in
    // binary, so seven of them make exactly 0.4375 and the eighth reaches 0.5.
    for (int i = 0; i < 7; ++i) {
        sprite.update(0.0625f);  // 0.4375 s: the last frame shows from 0.45 s
    }
    EXPECT_TRUE(sprite.isAlive());
    sprite.update(0.0625f);
    EXPECT_FALSE(sprite.isAlive());
}

TEST(TDAnimatedSpriteTest, ALoopingSpriteWrapsAndLives) {
    Group group(10);
    TDAnimatedSprite sprite(u"td/fx");
    sprite.loop = true;
    TDFrameList queued;
    // Forty steps of 0.05 s make 2 s, four times the length of the animation. One frame must be
    // queued per step, so a gap at the moment of wrapping would show up in the count.
    for (int i = 0; i < 40; ++i) {
        sprite.update(0.05f);
        sprite.queue(queued);
        EXPECT_EQ(queued.size(), static_cast<size_t>(i + 1)) << "not shown in frame " << i;
    }
    EXPECT_TRUE(sprite.isAlive());
    EXPECT_LT(sprite.time, 0.5f);
}

// Its life counts from the end of the delay: a sprite that waits longer than it plays still shows whole.
TEST(TDAnimatedSpriteTest, ADelayedSpriteShowsNothingWhileItWaitsThenPlaysWhole) {
    Group group(10);  // 0.5 s at 20 frames per second
    TDAnimatedSprite sprite(u"td/fx");
    sprite.delay = 0.75f;
    TDFrameList queued;
    // Six exact steps of 0.125 s use up the 0.75 s delay with nothing left over, so the playing
    // time is still 0 when the wait ends. By then more time has passed than the 0.5 s the sprite
    // plays.
    for (int i = 0; i < 6; ++i) {
        sprite.update(0.125f);
        sprite.queue(queued);
    }
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(sprite.isAlive());
    EXPECT_EQ(sprite.time, 0.0f);
    int shown = 0;
    // The limit of 100 ends the loop if the sprite never dies; the count check below then fails.
    while (sprite.isAlive() && shown < 100) {
        sprite.update(0.125f);
        sprite.queue(queued);
        ++shown;
    }
    EXPECT_EQ(shown, 4);  // 0.125 .. 0.5 s: the last update passes the last frame
    // The update that ends the sprite's life is still followed by a queued frame, so the last
    // frame is shown as well.
    EXPECT_EQ(queued.size(), 4u);
}

// Both sprites use the same stored frames, but each queued entry must carry its own transform.
// Were the shared frame itself queued, placing the second sprite would also move the first.
TEST(TDAnimatedSpriteTest, QueuedSpritesOfOneGroupKeepTheirOwnPlacesAndSortByTheirFeet) {
    Group group(4);
    TDAnimatedSprite low(u"td/fx");
    low.x = 100.0f;
    low.y = 300.0f;
    TDAnimatedSprite high(u"td/fx");
    high.x = 400.0f;
    high.y = 120.0f;
    TDFrameList queued;
    for (TDAnimatedSprite* sprite : {&low, &high}) {
        sprite->update(0.01f);
        sprite->queue(queued);
    }
    ASSERT_EQ(queued.size(), 2u);
    // The depth key is the sprite's y. Queuing keeps the order of the calls, 300 before 120, so
    // sorting is left to whoever draws the list.
    EXPECT_EQ(queued[0]->depthKey, 300.0f);
    EXPECT_EQ(queued[1]->depthKey, 120.0f);
    EXPECT_FLOAT_EQ(queued[0]->transform.GetPostTranslate().x, 100.0f);
    EXPECT_FLOAT_EQ(queued[1]->transform.GetPostTranslate().x, 400.0f);
}

// The button spans x from 10 to 110 and y from 20 to 70. The points test each edge in turn: a
// point on the edge is outside, and one pixel further in is inside.
TEST(TDButtonFrameTest, HoverIsStrictlyInsideAndEasesDownAndBack) {
    TDButtonFrame button;
    button.x = 10.0f;
    button.y = 20.0f;
    button.width = 100.0f;
    button.height = 50.0f;
    const struct {
        int x, y;
        bool hovered;
    } points[] = {{10, 40, false}, {11, 40, true},  {110, 40, false}, {109, 40, true},
                  {50, 20, false}, {50, 21, true},  {50, 70, false},  {50, 69, true}};
    for (const auto& p : points) {
        button.onMouseMove(p.x, p.y);
        EXPECT_EQ(button.hovered, p.hovered) << p.x << ", " << p.y;
    }
    // The last point tested lies inside, but the easing begins with the first update, so the scale
    // is still 1 here.
    button.onMouseMove(50, 40);
    for (int i = 0; i < 10; ++i) {
        button.update(0.02f);
    }
    EXPECT_NEAR(button.hoverScale, 0.9f, 1e-5f);  // 0.2 s down
    button.update(0.1f);
    EXPECT_NEAR(button.hoverScale, 0.9f, 1e-5f);  // and no lower
    button.onMouseMove(0, 0);
    // Half of the way back in 0.05 s: the scale grows by 1 per second after the mouse has left.
    button.update(0.05f);
    EXPECT_NEAR(button.hoverScale, 0.95f, 1e-5f);
    button.update(0.05f);
    EXPECT_NEAR(button.hoverScale, 1.0f, 1e-5f);  // 0.1 s back
    button.update(0.05f);
    // Compared exactly, unlike the values above: one step more than needed must leave the scale at
    // 1 itself, neither above it nor merely close.
    EXPECT_EQ(button.hoverScale, 1.0f);
}

}  // namespace
