/*
 * Keeps child pointers in the order they were added, with no check for null or duplicates. Lookups
 * are linear and compare pointers, and Remove takes out the first match. RemoveAll works on a list
 * it has swapped out, so the member list is empty while children are torn down.
 */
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
    Children children;  // taken out first: a deleted child leaves its parent's list on its own
    children.swap(mChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        if (recursive) {
            // If the second of three children fails, remove has already deleted the first, so the
            // last two go back; without remove all three do.
            if (QVResultEnum result = children[i]->RemoveAll(remove, recursive); result != QV_OK) {
                // The children not deleted yet stay.
                mChildren.insert(mChildren.begin(), children.begin() + static_cast<std::ptrdiff_t>(remove ? i : 0),
                                 children.end());
                return result;
            }
        }
        // Without recursive the grandchildren survive, and the child's destructor clears their
        // parent pointers.
        if (remove) {
            delete children[i];
        }
    }
    return QV_OK;
}

bool WidgetContainer::Contains(const Widget* widget) const {
    return std::find(mChildren.begin(), mChildren.end(), widget) != mChildren.end();
}

}  // namespace widget
