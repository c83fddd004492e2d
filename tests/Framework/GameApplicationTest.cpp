#include "Core/Sound/SoundSystem.h"
#include "Framework/GameApplication.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class TestGame : public framework::GameApplication {
protected:
    QVResultEnum InitGame() override { return QV_OK; }
    QVResultEnum UpdateGame(float) override { return QV_OK; }
};

std::string readFixture(const std::string& name) {
    return test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/audio/" + name);
}

// The sound system's syncs reach the main thread only through the pump in the application's pass: a
// playlist moves on after its track ends only because frames run, even before a window exists.
TEST(GameApplicationTest, EachPassDeliversTheSoundSyncs) {
    test::TempDir root;
    test::ScopedCurrentDirectory current(root.Path());
    root.Write("td/data/music/short.ogg", readFixture("tone.ogg"));  // 0.5 s
    root.Write("td/data/music/long.ogg", readFixture("music_a.ogg"));
    TestGame game;
    game.UpdateFrame(0.016f);
    EXPECT_FALSE(SoundSystem::Exists()) << "the pass does not start the audio device";

    SoundSystem* sounds = SoundSystem::GetInstance();
    sounds->PlayPlaylist({"td/data/music/short.ogg", "td/data/music/long.ogg"});
    ASSERT_EQ(sounds->GetNextMusic(), "td/data/music/long.ogg");
    for (int pass = 0; pass < 150 && sounds->GetNextMusic() != "td/data/music/short.ogg"; ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        game.UpdateFrame(0.01f);
    }
    EXPECT_EQ(sounds->GetNextMusic(), "td/data/music/short.ogg") << "the second track plays";
    delete sounds;
}

}  // namespace
