#pragma once

#include "Core/Base/WideString.h"
#include "td/hud/HUDButton.h"
#include "td/sprites/TDFrameEntry.h"

#include <memory>

namespace file {
class ImageContainer;
}

// A button spec of a layout, "<prefix>_<name>": the prefix picks the pictures, the name is what a click
// reports. Blanks around the spec do not count; a spec without "_" is all prefix.
struct HUDButtonSpec {
    base::WString prefix;
    base::WString name;
};
HUDButtonSpec splitButtonSpec(base::WString spec);

// A screen's button with a normal and a pressed picture and an optional label, from the "button" folder of
// the screen's layout: "button/<spec>/pos" places it, "button/<spec>/label" places the label, and
// "button/<prefix>_normal" and "button/<prefix>_over" are its pictures. A button whose "pos" is missing
// cannot be placed and stays hidden.
class HUDButtonOver : public HUDButton {
public:
    HUDButtonOver(file::ImageContainer& layout, const base::WString& spec);
    ~HUDButtonOver() override;

    // The current picture at the hover scale, then the label in the label font, both slid by the offset.
    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    // Inside the current picture's rectangle slid by the offset, edges included.
    bool hitTest(int x, int y) override;
    // Pressed from a press on the button until the next release, wherever that is.
    void onMouseDown(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseMove(int x, int y) override;

    bool pressed() const { return state != 0; }
    // The pressed frame while pressed, else the normal one.
    const TDFrameEntry& currentFrame() const { return pressed() ? *pressedFrame : *normalFrame; }

    std::unique_ptr<TDFrameEntry> normalFrame;
    std::unique_ptr<TDFrameEntry> pressedFrame;
    bool hasLabel = false;
};
