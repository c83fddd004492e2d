#include "Core/Gui/WidgetContainer.h"

#include "Core/Gui/Widget.h"

#include <algorithm>
#include <cstddef>

namespace widget {

QVResultEnum WidgetContainer::Add(Widget* widget) {
    mChildren.push_back(widget);
    return QV_OK;
}

QVResultEnum WidgetContainer::Remove(Widget* widget) {
    const auto it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end()) {
        return QV_FAIL;
    }
    mChildren.erase(it);
    return QV_OK;
}

QVResultEnum WidgetContainer::RemoveAll(bool remove, bool recursive) {
    if (!remove && !recursive) {
        return QV_OK;
    }
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (recursive) {
            if (QVResultEnum result = mChildren[i]->RemoveAll(remove, recursive); result != QV_OK) {
                if (remove) {  // the children deleted so far leave the list
                    mChildren.erase(mChildren.begin(), mChildren.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return result;
            }
        }
        if (remove) {
            delete mChildren[i];
        }
    }
    mChildren.clear();
    return QV_OK;
}

bool WidgetContainer::Contains(const Widget* widget) const {
    return std::find(mChildren.begin(), mChildren.end(), widget) != mChildren.end();
}

}  // namespace widget
