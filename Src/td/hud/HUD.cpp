#include "td/hud/HUD.h"

void HUD::update(float /*dt*/) {}

void HUD::updateManaText() {}

void HUD::updateWavesText() {}

void HUD::updateCoinsText() {}

void HUD::updateCrystalsText() {}

void HUD::resetSpellCooldowns() {}

void HUD::resetOpenTimer() {}

void HUD::deleteWindows() {}
