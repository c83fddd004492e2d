#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/Point2.h"

#include <vector>

namespace input {

// Receives the input events in design coordinates. Keys are engine key codes (lower-case ASCII for letters
// and digits); a wheel delta is 120 a notch, positive away from the user.
class InputListener {
public:
    virtual ~InputListener() = default;

    virtual QVResultEnum OnMouseDown(const math::Point2& point, int button) = 0;
    virtual QVResultEnum OnMouseUp(const math::Point2& point, int button) = 0;
    virtual QVResultEnum OnMouseDoubleClick(const math::Point2& point, int button) = 0;
    virtual QVResultEnum OnMouseMove(const math::Point2& point) = 0;
    // A move while a mouse button is down.
    virtual QVResultEnum OnMouseDrag(const math::Point2& point) = 0;
    virtual QVResultEnum OnMouseWheel(const math::Point2& point, int delta) = 0;
    virtual QVResultEnum OnMouseLeave(const math::Point2& point) = 0;
    virtual QVResultEnum OnKeyDown(int key) = 0;
    virtual QVResultEnum OnKeyUp(int key) = 0;
    virtual QVResultEnum OnChar(char16_t character) = 0;
    virtual QVResultEnum OnTouchBegin(const std::vector<math::Point2>& touches) = 0;
    virtual QVResultEnum OnTouchMove(const std::vector<math::Point2>& touches) = 0;
    virtual QVResultEnum OnTouchEnd(const std::vector<math::Point2>& touches) = 0;
};

}  // namespace input
