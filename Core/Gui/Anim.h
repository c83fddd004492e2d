#pragma once

#include "Core/Base/Result.h"

namespace animation {

// Something that shows the state of an animation at a time.
class Anim {
public:
    virtual ~Anim() = default;
    virtual QVResultEnum Apply(float time) = 0;
};

}  // namespace animation
