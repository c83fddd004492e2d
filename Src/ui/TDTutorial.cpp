/*
 * Calls end in empty bodies, so they change no state and show nothing.
 */
#include "ui/TDTutorial.h"

void TDTutorial::onEvent(std::u16string_view /*name*/) {}

void TDTutorial::resetForLevel() {}

void TDTutorial::update(float /*dt*/) {}

void TDTutorial::suspend() {}

void TDTutorial::resume() {}

void TDTutorial::hideStep() {}
