#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/Point2.h"

#include <memory>

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
class TextLayer;
}  // namespace layer

// One tab of a tab bar: the layout's "tabs/up_button_ac" (active) and "tabs/up_button_in" (inactive)
// pictures with a caption over them. Its outer layer's origin is the tab's bottom centre; the selected tab
// stands out larger in the bright caption font, a hovered one lights up and shrinks a little.
class TabButton {
public:
    static constexpr const char16_t* kActivePicture = u"tabs/up_button_ac";
    static constexpr const char16_t* kInactivePicture = u"tabs/up_button_in";

    // The caption is the localized text of the key.
    TabButton(file::ImageContainer& layout, const base::WString& captionKey);
    ~TabButton();
    TabButton(const TabButton&) = delete;
    TabButton& operator=(const TabButton&) = delete;

    void showSelected();
    void showNormal();
    // Strictly inside the active picture's box standing on the outer layer's origin; never while disabled.
    bool hoverTest(int x, int y) const;
    void onMouseMove(int x, int y);
    void update(float dt);

    layer::Layer& outerLayer() const { return *mOuter; }
    layer::TextLayer& labelLayer() const { return *mLabel; }
    layer::ImageLayer& activeLayer() const { return *mActive; }
    layer::ImageLayer& inactiveLayer() const { return *mInactive; }

    bool enabled = true;
    bool hovered = false;
    bool selected = false;
    float hoverScale = 1.0f;

private:
    void setFont(const char16_t* font);
    void showActive(bool active);

    std::unique_ptr<layer::TextLayer> mLabel;
    std::unique_ptr<layer::Layer> mOuter;
    std::unique_ptr<layer::Layer> mInner;
    std::unique_ptr<layer::ImageLayer> mActive;
    std::unique_ptr<layer::ImageLayer> mInactive;
    math::Point2 mActiveSize;
};
