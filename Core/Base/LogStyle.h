#pragma once

#include "Core/Base/WideString.h"

namespace base {

// What an HTML log output writes around a message.
struct LogStyle {
    WString prefix = u"<div class=\"block\">";
    WString suffix = u"</div>";
};

// The style of a div element of the given class.
LogStyle MakeLogStyle(const WString& className);

}  // namespace base
