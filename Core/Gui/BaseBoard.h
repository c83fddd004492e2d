#pragma once

#include "Core/Gui/Frame.h"
#include "Core/Gui/WidgetHitTestListener.h"
#include "Core/Gui/WidgetListener.h"

namespace widget {

// A frame that is its own widget listener (with draw delegates) and the hit listener of its hit layer: the
// base of root boards.
class BaseBoard : public Frame, public WidgetListener, public WidgetHitTestListener {
public:
    BaseBoard();

    // Called when the board becomes the application's root frame.
    virtual QVResultEnum Init();
};

}  // namespace widget
