#pragma once

namespace widget {

class Widget;

// Stands between a widget and what it looks like: knows the widget it speaks for.
class WidgetMediator {
public:
    Widget* GetMediatedWidget() const { return mMediated; }

protected:
    Widget* mMediated = nullptr;
};

}  // namespace widget
