/*
 * Gathers frame time for a lasting effect, calls the virtual apply when a period has passed and
 * switches the effect off after its duration.
 */
#include "td/sim/TDModifier.h"

#include <utility>

TDModifier::TDModifier(TDMap& map, std::string name, float value, float duration, TDTower* source)
    : name(std::move(name)), value(value), duration(duration), source(source), mMap(map) {}

void TDModifier::update(TDEnemy* holder, float dt) {
    if (!active) {
        return;
    }
    accumulator += dt;
    total += dt;
    if (accumulator > period) {
        // The surplus is dropped: a long frame still acts only once.
        accumulator = 0.0f;
        apply(holder, dt);
    }
    if (duration != kEndless && total > duration) {
        active = false;
    }
}

void TDModifier::onObjectRemoved(const TDTower& tower) {
    if (source == &tower) {
        source = nullptr;
    }
}
