/*
 * Converts each log text to UTF-8 and passes it to the desktop debug output.
 */
#include "Core/Base/LogDebugOutput.h"

#include "Core/Base/Encoding.h"
#include "Platform/Desktop/DebugOutput.h"

namespace base {

void LogDebugOutput::Write(const WString& text) {
    desktop::WriteDebugOutput(ToNarrowString(text, ENCODING_UTF8));
}

}  // namespace base
