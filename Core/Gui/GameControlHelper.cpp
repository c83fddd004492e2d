/*
 * Turns named document layers and texts into layers of a widget's tree and keeps ownership of
 * those it adds. Init or InitFromPath must run first, since loading and placing use the container,
 * owner, hit listener and default parent set there. Images go through LoadImageLayer, are moved
 * relative to the default parent, and then, like texts, pass through ApplyMode, which records them
 * for deletion, before they join a parent.
 */
#include "Core/Gui/GameControlHelper.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Gui/TrapHitTestListener.h"
#include "Core/Gui/Widget.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/TextFormat.h"
#include "Framework/GameApplication.h"

namespace gui {

GameControlHelper::GameControlHelper() = default;

GameControlHelper::~GameControlHelper() {
    // A layer leaves its parent when deleted.
    for (layer::Layer* layer : mLayers) {
        // The trap listener is a member and is destroyed after this body, so it outlives the
        // layers that may still point to it.
        delete layer;
    }
    if (mOwnsContainer) {
        delete mContainer;
    }
}

void GameControlHelper::Init(file::ImageContainer* container, widget::Widget* owner,
                             layer::HitTestListener* hitListener, layer::Layer* defaultParent, bool ownsContainer) {
    // A repeated Init with the same container must not delete it, as it is about to be stored
    // again.
    if (mOwnsContainer && container != mContainer) {
        delete mContainer;
    }
    mContainer = container;
    mOwnsContainer = container != nullptr && ownsContainer;
    mOwner = owner;
    mHitListener = hitListener;
    // An owner is asked for its layer only when no default parent was given. With neither, the
    // default parent is null, and AddImage can't be used because it reads that parent's position.
    mDefaultParent = defaultParent != nullptr || owner == nullptr ? defaultParent : owner->GetLayer();
}

QVResultEnum GameControlHelper::InitFromPath(const base::WString& path, widget::Widget* owner,
                                             layer::HitTestListener* hitListener, layer::Layer* defaultParent) {
    std::unique_ptr<file::ImageContainer> container = file::FileManager::GetInstance()->OpenImageContainer(path);
    if (container == nullptr) {
        QV_LOG(u"No layered document at %s\n", base::MakeLogStyle(u"error"), path);
        return QV_FAIL;
    }
    // Ownership passes from the unique_ptr to the helper here, so the flag must be true or the
    // document would never be deleted.
    Init(container.release(), owner, hitListener, defaultParent, true);
    return QV_OK;
}

// The listener is built on first use and shared by all trapped layers. It takes the owner known at
// that moment, so Init has to come before the first ADD_TRAP layer.
widget::TrapHitTestListener* GameControlHelper::GetTrapListener() {
    if (mTrapListener == nullptr) {
        mTrapListener = std::make_unique<widget::TrapHitTestListener>(mOwner);
    }
    return mTrapListener.get();
}

QVResultEnum GameControlHelper::LoadImageLayer(const base::WString& name, math::RectF& rect,
                                               layer::ImageLayer*& out) {
    // The cast gives null both when there is no application and when it is of another kind, so
    // both cases fail here.
    auto* application = dynamic_cast<framework::GameApplication*>(app::Application::GetInstance());
    if (application == nullptr) {
        QV_LOG(u"No game application to load %s with\n", base::MakeLogStyle(u"error"), name);
        return QV_FAIL;
    }
    base::ImageInfo info;
    if (QVResultEnum result = application->CreateImageLayer(name, mContainer, &out, true, &info); result != QV_OK) {
        return result;
    }
    // This listener is only the default: ADD_TRAP replaces it later in ApplyMode.
    out->SetListener(mHitListener);
    rect = info.mRect;
    return QV_OK;
}

// Recording the layer makes the helper its owner, so the caller must not delete it or add it
// through the helper twice, which would record it twice. Other mode values, such as ADD_PLAIN,
// leave its hit settings alone.
void GameControlHelper::ApplyMode(layer::Layer* layer, int mode) {
    if (mode == ADD_NO_HIT_TEST) {
        layer->SetHitTestable(false);
    } else if (mode == ADD_TRAP) {
        layer->SetListener(GetTrapListener());
    }
    mLayers.push_back(layer);
}

void GameControlHelper::AddLayer(layer::Layer* layer, int mode, layer::Layer* parent) {
    ApplyMode(layer, mode);
    ParentOr(parent)->AddChild(layer);
}

void GameControlHelper::AddLayerAtBottom(layer::Layer* layer, int mode, layer::Layer* parent) {
    ApplyMode(layer, mode);
    ParentOr(parent)->InsertChild(layer, 0);
}

QVResultEnum GameControlHelper::AddImage(const base::WString& name, int mode, layer::Layer* parent,
                                         layer::ImageLayer** out, bool atBottom) {
    math::RectF rect;
    layer::ImageLayer* image = nullptr;
    // On failure nothing has been recorded or added, and the caller's out pointer is left as it
    // was.
    if (QVResultEnum result = LoadImageLayer(name, rect, image); result != QV_OK) {
        return result;
    }
    // Document coordinates become local ones by subtracting the default parent's own position: a
    // rectangle at x 120 with that parent at x 100 gives 20. An explicit parent gets the same 20,
    // so it should sit at the default parent's origin if the document position is to be kept.
    const math::Point3& origin = mDefaultParent->GetPosition();
    image->SetX(rect.x - origin.x);
    image->SetY(rect.y - origin.y);
    if (atBottom) {
        AddLayerAtBottom(image, mode, parent);
    } else {
        AddLayer(image, mode, parent);
    }
    if (out != nullptr) {
        *out = image;
    }
    return QV_OK;
}

QVResultEnum GameControlHelper::AddImageLayer(const base::WString& name, int mode, layer::Layer* parent,
                                              layer::ImageLayer** out) {
    return AddImage(name, mode, parent, out, false);
}

QVResultEnum GameControlHelper::AddImageLayerAtBottom(const base::WString& name, int mode, layer::Layer* parent,
                                                      layer::ImageLayer** out) {
    return AddImage(name, mode, parent, out, true);
}

QVResultEnum GameControlHelper::AddTextLayer(const resource::ResourcePtr& font, const base::WString& text, int mode,
                                             layer::Layer* parent, layer::TextLayer** out) {
    auto* textLayer = new layer::TextLayer(font, text);
    textLayer->SetAlignment(render::ALIGN_CENTER, render::ALIGN_CENTER);
    textLayer->GetFormat().mLineAlignment = render::LINE_ALIGN_CENTER;
    // The line alignment is written straight into the format, so the own box is marked stale by
    // hand.
    textLayer->InvalidateOwnBox();
    AddLayer(textLayer, mode, parent);
    textLayer->SnapToPixels();
    if (out != nullptr) {
        *out = textLayer;
    }
    return QV_OK;
}

}  // namespace gui
