#pragma once

#include "Core/Base/LogOutput.h"

namespace base {

// The debugger output: standard error, UTF-8.
class LogDebugOutput : public LogOutput {
public:
    void Write(const WString& text) override;
};

}  // namespace base
