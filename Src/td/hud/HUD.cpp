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

void HUD::popWindow() {}

void HUD::showMainMenu() {}

void HUD::onMouseMove(int /*x*/, int /*y*/) {}

void HUD::onMouseDown(int /*x*/, int /*y*/) {}

void HUD::onMouseWheel(int /*delta*/) {}

base::WString HUD::onClick(int /*x*/, int /*y*/) {
    return {};
}
