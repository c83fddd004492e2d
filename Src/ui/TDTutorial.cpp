#include "ui/TDTutorial.h"

void TDTutorial::onEvent(const base::WString& /*name*/) {}

void TDTutorial::resetForLevel() {}

void TDTutorial::update(float /*dt*/) {}
