#include "td/hud/FloatingTextManager.h"

#include <algorithm>

void FloatingText::update(float dt) {
    if (!alive) {
        return;
    }
    age += dt;
    x += dt * velocityX * 15.0f;
    y += dt * velocityY * 15.0f;
    alive = age < lifetime;
}

FloatingText& FloatingTextManager::add(float x, float y, int kind) {
    auto text = std::make_unique<FloatingText>();
    text->x = x;
    text->y = y;
    text->kind = kind;
    mTexts.push_back(std::move(text));
    return *mTexts.back();
}

void FloatingTextManager::update(float dt) {
    for (auto& text : mTexts) {
        text->update(dt);
    }
    std::erase_if(mTexts, [](const std::unique_ptr<FloatingText>& text) { return !text->alive; });
}

void FloatingTextManager::clear() {
    mTexts.clear();
}
