#pragma once

#include "Core/Base/WideString.h"
#include "Core/Resource/ResourcePtr.h"

#include <memory>
#include <vector>

namespace render {
class Graphics;
}

// The base of the game's richer buttons (the spell buttons of the HUD, the picture-and-label buttons of the
// screens). Points are in design pixels; `offset` slides the whole button to the right.
class HUDButton {
public:
    HUDButton();
    HUDButton(const HUDButton&) = delete;
    HUDButton& operator=(const HUDButton&) = delete;
    virtual ~HUDButton();

    virtual void draw(render::Graphics& /*graphics*/) {}
    virtual void update(float dt) { time += dt; }
    // Under the point and able to act now.
    virtual bool hitReady(int /*x*/, int /*y*/) { return false; }
    virtual bool hitTest(int /*x*/, int /*y*/) { return false; }
    virtual void onMouseDown(int /*x*/, int /*y*/) {}
    virtual void onMouseUp(int /*x*/, int /*y*/) {}
    virtual void onMouseMove(int /*x*/, int /*y*/) {}

    resource::ResourcePtr labelFont;  // "main_32_1" of the root board
    bool visible = true;
    float time = 0.0f;
    float offset = 0.0f;
    int hovered = 0;
    float hoverScale = 1.0f;
    int state = 0;  // pressed, or cooling for a spell button
    int id = 0;
    base::WString name;
    float centerX = 0.0f;
    float centerY = 0.0f;
    base::WString label;
    float labelX = 0.0f;
    float labelY = 0.0f;
    float labelWidth = 0.0f;
    float labelHeight = 0.0f;
};

// Deletes the objects of an owning list from the front and empties it.
template <class T>
void deleteOwnedObjects(std::vector<std::unique_ptr<T>>& objects) {
    for (auto& object : objects) {
        object.reset();
    }
    objects.clear();
}
