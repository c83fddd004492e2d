#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"
#include "Core/Math/RectF.h"
#include "Core/Resource/ResourcePtr.h"

#include <memory>
#include <vector>

namespace file {
class ImageContainer;
}
namespace layer {
class HitTestListener;
class ImageLayer;
class Layer;
class TextLayer;
}  // namespace layer
namespace widget {
class TrapHitTestListener;
class Widget;
}  // namespace widget

namespace gui {

// How a built layer takes hits.
enum : int {
    ADD_PLAIN = 0,
    ADD_NO_HIT_TEST = 1,  // never hit
    ADD_TRAP = 2,         // hits on it are swallowed by the owner's trap listener
};

// Builds image and centred text layers from the named layers of a layered document, under a widget's layer,
// and deletes every layer it built when it goes.
class GameControlHelper {
public:
    GameControlHelper();
    virtual ~GameControlHelper();
    GameControlHelper(const GameControlHelper&) = delete;
    GameControlHelper& operator=(const GameControlHelper&) = delete;

    // A null default parent stands for the owner's layer.
    void Init(file::ImageContainer* container, widget::Widget* owner, layer::HitTestListener* hitListener,
              layer::Layer* defaultParent, bool ownsContainer);
    // Opens the document (a layout folder or a ".psd" file) through the file manager; QV_FAIL when there is
    // none. A document opened here is always deleted with the helper, as nobody else holds it.
    QVResultEnum InitFromPath(const base::WString& path, widget::Widget* owner, layer::HitTestListener* hitListener,
                              layer::Layer* defaultParent);

    widget::TrapHitTestListener* GetTrapListener();

    // An image layer of the document layer, at its document position, hit through the hit listener; rect is
    // the document rectangle. Not added anywhere yet.
    QVResultEnum LoadImageLayer(const base::WString& name, math::RectF& rect, layer::ImageLayer*& out);
    // Takes the layer over and adds it as the parent's top-most (or bottom-most) child; a null parent stands
    // for the default parent.
    void AddLayer(layer::Layer* layer, int mode, layer::Layer* parent = nullptr);
    void AddLayerAtBottom(layer::Layer* layer, int mode, layer::Layer* parent = nullptr);
    // The document layer placed relative to the default parent, whichever parent it goes under.
    QVResultEnum AddImageLayer(const base::WString& name, int mode, layer::Layer* parent = nullptr,
                               layer::ImageLayer** out = nullptr);
    QVResultEnum AddImageLayerAtBottom(const base::WString& name, int mode, layer::Layer* parent = nullptr,
                                       layer::ImageLayer** out = nullptr);
    // A text centred on the parent's origin, snapped to whole pixels.
    QVResultEnum AddTextLayer(const resource::ResourcePtr& font, const base::WString& text, int mode,
                              layer::Layer* parent = nullptr, layer::TextLayer** out = nullptr);

    file::ImageContainer* GetContainer() const { return mContainer; }
    widget::Widget* GetOwner() const { return mOwner; }
    layer::Layer* GetDefaultParent() const { return mDefaultParent; }
    layer::HitTestListener* GetHitListener() const { return mHitListener; }

private:
    void ApplyMode(layer::Layer* layer, int mode);
    layer::Layer* ParentOr(layer::Layer* parent) const { return parent != nullptr ? parent : mDefaultParent; }
    QVResultEnum AddImage(const base::WString& name, int mode, layer::Layer* parent, layer::ImageLayer** out,
                          bool atBottom);

    std::vector<layer::Layer*> mLayers;
    file::ImageContainer* mContainer = nullptr;
    bool mOwnsContainer = false;
    widget::Widget* mOwner = nullptr;
    layer::Layer* mDefaultParent = nullptr;
    layer::HitTestListener* mHitListener = nullptr;
    std::unique_ptr<widget::TrapHitTestListener> mTrapListener;
};

}  // namespace gui
