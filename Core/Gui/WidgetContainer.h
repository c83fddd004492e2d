#pragma once

#include "Core/Base/Result.h"

#include <vector>

namespace widget {

class Widget;

// An ordered list of child widgets, not owned except through RemoveAll.
class WidgetContainer {
public:
    using Children = std::vector<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer() = default;

    virtual QVResultEnum Add(Widget* widget);
    // QV_FAIL when the widget is not a child.
    virtual QVResultEnum Remove(Widget* widget);
    // Tears a whole tree down: with recursive each child's RemoveAll first, with remove each child deleted;
    // then the list is emptied. Tells no listener and detaches no layer. With both flags clear, nothing.
    virtual QVResultEnum RemoveAll(bool remove, bool recursive);

    const Children& GetChildren() const { return mChildren; }
    bool Contains(const Widget* widget) const;

protected:
    Children mChildren;
};

}  // namespace widget
