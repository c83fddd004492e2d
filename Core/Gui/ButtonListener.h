#pragma once

#include "Core/Base/Result.h"

namespace widget {

class Button;

// Hears a button's clicks.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    virtual QVResultEnum OnButtonClick(Button* button);
};

}  // namespace widget
