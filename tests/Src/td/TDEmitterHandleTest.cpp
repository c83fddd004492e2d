#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "td/sprites/TDEmitterHandle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Two effects of the process's particle system: one that plays half a second once, one that loops.
void loadEffects() {
    static const std::string kEffects = R"(<effects name="handles">
  <atlas file="none.png" width="32" height="32"><frame name="dot" x="0" y="0" w="32" h="32"/></atlas>
  <emitter name="handle_once" interval2="500"><stream frame="dot" rate="100" life="100" capacity="64"/></emitter>
  <emitter name="handle_loop" interval2="500"><stream frame="dot" rate="100" life="100" capacity="64"/></emitter>
</effects>)";
    render::ParticleSystem& particles = *render::ParticleSystem::GetInstance();
    if (!particles.HasPrototype("handle_once")) {
        particles.LoadFromMemory({reinterpret_cast<const uint8_t*>(kEffects.data()), kEffects.size()}, nullptr);
    }
    ASSERT_TRUE(particles.HasPrototype("handle_loop"));
}

// Updates in steps of 1/30 s until the handle has nothing more to show; the time that took.
float playOut(TDEmitterHandle& handle, float limit = 10.0f) {
    float t = 0.0f;
    while (!handle.hasEnded() && t < limit) {
        handle.update(1.0f / 30.0f);
        t += 1.0f / 30.0f;
    }
    return t;
}

TEST(TDEmitterHandleTest, WithoutAPrototypeThereIsNoEmitterAndNothingBreaks) {
    TDEmitterHandle once("no_such_effect");
    EXPECT_FALSE(once.hasEmitter());
    once.setPosition(10.0f, 20.0f);
    once.setDirection(90.0f);
    once.start();
    once.update(0.1f);
    EXPECT_TRUE(once.hasEnded());  // a one-shot without particles is over at once

    TDEmitterHandle loop("no_such_effect");
    loop.setLoop(true);
    loop.start();
    loop.update(5.0f);
    EXPECT_TRUE(loop.isPlaying());  // until its keeper interrupts it
    loop.interrupt();
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_TRUE(loop.hasEnded());
}

TEST(TDEmitterHandleTest, AOneShotPlaysAsLongAsItsEmitterAtItsSpeed) {
    loadEffects();
    TDEmitterHandle normal("handle_once");
    ASSERT_TRUE(normal.hasEmitter());
    normal.start();
    const float played = playOut(normal);
    EXPECT_GT(played, 0.45f);
    EXPECT_LT(played, 1.0f);

    TDEmitterHandle slow("handle_once");
    slow.speed = 0.5f;
    slow.start();
    const float slowPlayed = playOut(slow);
    EXPECT_GT(slowPlayed, 1.5f * played);
    EXPECT_NEAR(slow.time, slowPlayed * 0.5f, 1e-3f);
}

TEST(TDEmitterHandleTest, ALoopPlaysUntilInterruptedAndShowsUntilItsParticlesAreGone) {
    loadEffects();
    TDEmitterHandle loop("handle_loop");
    loop.setLoop(true);
    loop.setPosition(100.0f, 50.0f);
    loop.start();
    EXPECT_GE(playOut(loop, 3.0f), 3.0f);
    loop.interrupt();
    EXPECT_FALSE(loop.isPlaying());  // a beam of such links is over for its owner at once
    EXPECT_FALSE(loop.hasEnded());   // while the particles already out finish
    EXPECT_LT(playOut(loop), 1.0f);
    EXPECT_TRUE(loop.hasEnded());
}

}  // namespace
