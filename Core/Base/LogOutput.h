#pragma once

#include "Core/Base/WideString.h"

namespace base {

// A destination of log text.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void Write(const WString& text) = 0;
};

}  // namespace base
