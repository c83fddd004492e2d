/*
 * Times a scenery effect and starts it among the map's emitter effects. The episode fixes the
 * effect and its longest wait at construction; update then counts to the first delay and
 * afterwards to a newly drawn wait after each firing. Delays come from the map's mLookRandom.
 */
#include "td/sim/TDAmbientEffect.h"

#include "Core/Base/Encoding.h"
#include "Core/Math/Random.h"
#include "td/TDMap.h"

namespace {

constexpr float kShortestWait = 20.0f;

struct EpisodeEffect {
    const char16_t* name;
    float interval;
};

EpisodeEffect episodeEffect(int episode) {
    switch (episode) {
        case 0:
            return {u"tr1", 30.0f};
        case 1:
            return {u"bird", 30.0f};
        default:
            // The zero interval marks the effect as looping, so update stops counting after one
            // firing.
            return {u"", 0.0f};
    }
}

}  // namespace

TDAmbientEffect::TDAmbientEffect(TDMap& map, float x, float y) : x(x), y(y), mMap(map) {
    const EpisodeEffect effect = episodeEffect(map.mEpisode);
    name = effect.name;
    interval = effect.interval;
    loop = interval == 0.0f;
    // For a draw from 0 to 1 this gives 3 to 8 seconds; 0.5 gives 5.5.
    firstDelay = 3.0f + 5.0f * map.mLookRandom.Next();
}

void TDAmbientEffect::update(float dt) {
    if (started && loop) {
        return;
    }
    timer += dt;
    // Before the first firing firstDelay is the limit; fire sets started, which switches the test
    // to next.
    const bool due = started ? timer > next : firstDelay < timer;
    if (!due) {
        return;
    }
    fire();
    next = mMap.mLookRandom.NextRange(kShortestWait, interval);
    timer = 0.0f;
}

void TDAmbientEffect::fire() {
    started = true;
    if (name.empty()) {
        return;
    }
    startEffect(mMap.mEmitterEffects, base::ToNarrowString(name), x, y, loop);
}
