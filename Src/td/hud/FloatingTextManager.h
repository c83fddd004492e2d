#pragma once

#include "Core/Base/WideString.h"

#include <memory>
#include <vector>

// A short-lived popup over the battlefield: an icon by kind and a text, rising 15 pixels per second.
struct FloatingText {
    void update(float dt);

    bool alive = true;
    base::WString text;
    float x = 0.0f;
    float y = 0.0f;
    int kind = 0;  // 2 immune icon, 4 money icon, 3 and 5 no icon
    float lifetime = 0.75f;
    float age = 0.0f;
    float velocityX = 0.0f;
    float velocityY = -1.0f;
};

// The floating texts of the level, updated with it; drawing belongs to the level's drawing.
class FloatingTextManager {
public:
    // A new text with an empty string; the caller fills it in.
    FloatingText& add(float x, float y, int kind);
    void update(float dt);
    void clear();

    const std::vector<std::unique_ptr<FloatingText>>& texts() const { return mTexts; }

private:
    std::vector<std::unique_ptr<FloatingText>> mTexts;
};
