/*
 * Lays out a row of tabs under one bar layer and keeps exactly one of them in the selected look.
 * The constructor places each tab on a shared baseline, then select restyles the whole row. Clicks
 * go through each tab's own hover test and end in select, while mouse moves and time steps are
 * passed on to every tab.
 */
#include "td/hud/TabBar.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Gui/Layer.h"
#include "td/hud/TabButton.h"
#include "td/sprites/TDFrameEntry.h"

namespace {

float tabsBaseline(const file::ImageContainer& layout) {
    const base::ImageInfo* active = findPsdLayer(layout, TabButton::kActivePicture);
    if (active == nullptr) {
        QV_LOG(u"tabs: no layer '%s'; the tabs stand on the top edge\n", TabButton::kActivePicture);
        return 0.0f;
    }
    // A tab's origin is its bottom centre, so the row stands on the picture's lower edge: y 10 and
    // height 60 give 70.
    return active->mRect.y + active->mRect.h;
}

}  // namespace

TabBar::TabBar(file::ImageContainer& layout, std::vector<base::WString> captionKeys, std::vector<bool> enabledFlags,
               layer::Layer& parent)
    : mBar(std::make_unique<layer::Layer>()) {
    const float baseline = tabsBaseline(layout);
    float x = kFirstTabX;
    for (size_t i = 0; i < captionKeys.size(); ++i) {
        auto tab = std::make_unique<TabButton>(layout, captionKeys[i]);
        tab->outerLayer().SetPosition({x, baseline, 0.0f});
        tab->enabled = i >= enabledFlags.size() || enabledFlags[i];
        mBar->AddChild(&tab->outerLayer());
        // Only an enabled tab advances x. With flags true, false, true the tabs stand at 336, 526
        // and 526.
        if (tab->enabled) {
            x += kTabSpacing;
        }
        mTabs.push_back(std::move(tab));
    }
    parent.AddChild(mBar.get());
    select(0);
}

// The tabs go first, taking their layers out of the bar; the bar leaves its parent as it is deleted.
TabBar::~TabBar() = default;

void TabBar::select(int index) {
    if (index < 0 || static_cast<size_t>(index) >= mTabs.size()) {
        return;
    }
    layer::Layer& front = mTabs[static_cast<size_t>(index)]->outerLayer();
    // Removing and adding again moves the layer to the end of the bar's children, which puts it in
    // front of its neighbours.
    mBar->RemoveChild(&front);
    mBar->AddChild(&front);
    for (size_t i = 0; i < mTabs.size(); ++i) {
        if (i == static_cast<size_t>(index)) {
            mTabs[i]->showSelected();
        } else {
            mTabs[i]->showNormal();
        }
    }
}

int TabBar::onClick(int x, int y) {
    // The test goes by index, not by drawing order, so where two tabs overlap the lower index
    // wins. Disabled tabs fail hoverTest and let the click through to the next.
    for (size_t i = 0; i < mTabs.size(); ++i) {
        if (mTabs[i]->hoverTest(x, y)) {
            select(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TabBar::update(float dt) {
    for (const auto& tab : mTabs) {
        tab->update(dt);
    }
}

void TabBar::onMouseMove(int x, int y) {
    for (const auto& tab : mTabs) {
        tab->onMouseMove(x, y);
    }
}
