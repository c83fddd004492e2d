/*
 * Keeps the layer tree and brings its transforms, opacities and bounds up to date lazily. Changes
 * only set flags: transforms and opacities are settled from the parent down during Draw, while
 * UpdateSubtreeBounds gathers boxes from the children up. A parent does not own its children.
 */
#include "Core/Gui/Layer.h"

#include <algorithm>
#include <utility>

namespace layer {

// Unlinking both ways leaves no dangling pointer: the parent forgets this layer, and the children
// live on without a parent.
Layer::~Layer() {
    if (mParent != nullptr) {
        mParent->RemoveChild(this);
    }
    for (Layer* child : mChildren) {
        child->mParent = nullptr;
    }
}

QVResultEnum Layer::DrawSelf(render::Graphics*) {
    return QV_OK;
}

bool Layer::HitTestPixel(const math::Point3&) {
    return false;
}

QVResultEnum Layer::Draw(render::Graphics* graphics) {
    if (!mVisible) {
        return QV_OK;
    }
    if (mPreDraw) {
        if (QVResultEnum result = mPreDraw->Invoke(graphics, this); result != QV_OK) {
            return result;
        }
    }
    // Both must precede the children's Draw, as they read this layer's world transform and
    // opacities. A hidden layer skips this and keeps its flags until it is next drawn.
    UpdateTransform();
    UpdateOpacity();
    if (QVResultEnum result = DrawSelf(graphics); result != QV_OK) {
        return result;
    }
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (QVResultEnum result = mChildren[i]->Draw(graphics); result != QV_OK) {
            return result;
        }
    }
    return mPostDraw ? mPostDraw->Invoke(graphics, this) : QV_OK;
}

// Leaving the old parent first keeps a layer in one child list at a time, and lets adding to the
// same parent serve as a reorder.
void Layer::Attach(Layer* child) {
    if (child->mParent != nullptr) {
        child->mParent->RemoveChild(child);
    }
    child->mParent = this;
    // The transform is cleared after each build, so a new parent always means a rebuild.
    child->mParentChanged = true;
    mChildrenChanged = true;
    OnBoundsStale();
}

void Layer::AddChild(Layer* child) {
    Attach(child);
    mChildren.push_back(child);
}

void Layer::InsertChild(Layer* child, size_t index) {
    Attach(child);
    // The index is clamped after Attach, which may have shortened this very list: with three
    // children, moving one to index 3 puts it at 2.
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(std::min(index, mChildren.size())), child);
}

void Layer::RemoveChild(Layer* child) {
    const auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) {
        return;
    }
    child->mParent = nullptr;
    child->mParentChanged = true;
    mChildren.erase(it);
    mChildrenChanged = true;
    OnBoundsStale();
}

void Layer::OnBoundsStale() {
    // Stops at the first layer already marked, relying on its ancestors being marked too; clearing
    // a flag above a marked layer would hide later changes.
    for (Layer* layer = this; layer != nullptr && !layer->mSubtreeDirty; layer = layer->mParent) {
        layer->mSubtreeDirty = true;
    }
}

void Layer::UpdateTransform() {
    if (!mTransformDirty && !mParentChanged) {
        return;
    }
    BuildTransform(mParent != nullptr ? &mParent->mWorld : nullptr);
    // Only direct children are flagged; each passes the change on when it rebuilds its own
    // transform.
    for (Layer* child : mChildren) {
        child->mParentChanged = true;
    }
    mTransformDirty = false;
    mParentChanged = false;
}

// With the flag set, own 0.5 under a parent's effective 0.8 gives 0.4, and 0.5 is passed on.
// Without it, own 0.4 under a passed 0.5 gives 0.2, and the 0.5 is passed on unchanged.
void Layer::UpdateOpacity() {
    if (mOpacityFromParentEffective) {
        mPassedOpacity = mOpacity;
        mEffectiveOpacity = mOpacity * (mParent != nullptr ? mParent->mEffectiveOpacity : 1.f);
    } else {
        mPassedOpacity = mParent != nullptr ? mParent->mPassedOpacity : 1.f;
        mEffectiveOpacity = mPassedOpacity * mOpacity;
    }
}

bool Layer::UpdateSubtreeBounds() {
    bool changed = false;
    if (mHasOwnBox && !mOwnBoxValid) {
        UpdateBounds();
        mOwnBoxValid = true;
        changed = true;
    }
    // Children go first because each one whose box is renewed sets mChildrenChanged here, which is
    // read just below.
    if (std::exchange(mSubtreeDirty, false)) {
        for (Layer* child : mChildren) {
            if (child->mSubtreeDirty) {
                child->UpdateSubtreeBounds();
            }
        }
    }
    // Set by a child whose box changed, in this pass or in one run on the child's subtree alone.
    changed |= std::exchange(mChildrenChanged, false);
    if (changed) {
        mSubtreeBox = {};
        for (const Layer* child : mChildren) {
            mSubtreeBox.AddBox(child->mParentBox);
        }
        if (mHasOwnBox) {
            mSubtreeBox.AddBox(mOwnBox);
        }
    } else if (mParentBoxValid) {
        // Nothing changed and the box in the parent's space still holds, so the parent is not told
        // to gather again.
        return false;
    }
    UpdateParentSpaceBounds();
    mParentBoxValid = true;
    if (mParent != nullptr) {
        mParent->mChildrenChanged = true;
    }
    return true;
}

}  // namespace layer
