#pragma once

// A level of sample/ on an off-screen renderer of the design's size, played by a profile in a user folder of
// its own: the scene the level benchmarks build on.
#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Math/Random.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/ParticleSystem.h"
#include "support/GlDriver.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/data/TDUnitDB.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sprites/TDResources.h"
#include "td/TDMap.h"

#include <memory>

namespace bench {

class SampleLevel {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Episode and level from 0, in the normal mode; with the sample's particle effects when asked.
    SampleLevel(int episode, int level, bool withEffects) : mWithEffects(withEffects) {
        test::KeepGlDriverLoaded();
        mRender = test::OffscreenGlRender(kWidth, kHeight);
        mRender->SetSleepFunction([](uint32_t) {});
        TDResources::instance()->setRender(mRender.get());
        if (mWithEffects) {
            render::ParticleSystem* particles = render::ParticleSystem::GetInstance();
            particles->SetFolder("td/fx/");
            particles->Load("fx2.ptc", mRender.get());
        }
        mFolder.SetRootPath(base::ToWideString(mUser.Path().string() + "/"));
        mProfiles.Load();
        math::SetRandomCounter(0);
        mMap = std::make_unique<TDMap>(&mProfiles);
        mMap->startLevel(episode, level, 1);
    }

    ~SampleLevel() {
        mMap.reset();
        if (mWithEffects) {
            render::ParticleSystem::GetInstance()->ReleaseAtlasImages();
        }
        TDResources::instance()->clear();
        TDResources::instance()->setRender(nullptr);
    }

    // A tower of the four first types in turn on every build spot, paid from a purse made rich; the coin
    // counter has caught up with it.
    void buildTowerOnEverySpot() {
        mMap->mPurse->addCoins(1000000);
        mMap->mPurse->displayedCoins = mMap->mPurse->coins;
        const int types[] = {10000, 20000, 30000, 40000};
        for (size_t i = 0; i < mMap->buildSpots().size(); ++i) {
            TDBuildSpot& spot = *mMap->buildSpots()[i];
            spot.open = true;
            mMap->buildTower(*mMap->mUnitDb->findTower(types[i % 4]), spot);
        }
    }

    TDMap& map() { return *mMap; }
    const TDMap& map() const { return *mMap; }
    render::RenderDX9& render() { return *mRender; }

private:
    bool mWithEffects;
    std::unique_ptr<render::RenderDX9> mRender;
    test::ScopedCurrentDirectory mCwd{QV_SAMPLE};
    test::TempDir mUser;
    file::UserDataFileContainer mFolder;
    file::Profiles mProfiles{&mFolder};
    std::unique_ptr<TDMap> mMap;
};

}  // namespace bench
