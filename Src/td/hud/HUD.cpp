#include "td/hud/HUD.h"

void HUD::update(float /*dt*/) {}

void HUD::draw(render::Graphics& /*graphics*/) {}

void HUD::drawWindows(render::Graphics& /*graphics*/, int /*layer*/) {}

void HUD::updateManaText() {}

void HUD::updateWavesText() {}

void HUD::updateCoinsText() {}

void HUD::updateCrystalsText() {}

void HUD::resetSpellCooldowns() {}

void HUD::resetOpenTimer() {}

void HUD::deleteWindows() {}
