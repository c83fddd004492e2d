/*
 * Makes a frame listen to its own widget and hit-layer events, so derived boards can handle both
 * by overriding.
 */
#include "Core/Gui/BaseBoard.h"

#include "Core/Gui/RectHitLayer.h"

namespace widget {

BaseBoard::BaseBoard() : WidgetHitTestListener(this) {
    SetListener(static_cast<WidgetListener*>(this), true);
    GetHitLayer()->SetListener(static_cast<WidgetHitTestListener*>(this));
}

QVResultEnum BaseBoard::Init() {
    return QV_OK;
}

}  // namespace widget
