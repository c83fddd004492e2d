/*
 * Encodes each text as UTF-8 and appends it to the stream opened by the constructor.
 */
#include "Core/Base/LogUtf8File.h"

#include "Core/Base/Encoding.h"

namespace base {

// Binary mode keeps line ends as given on platforms that would translate them.
LogUtf8File::LogUtf8File(const WString& path)
    : mStream(ToNarrowString(path, ENCODING_UTF8), std::ios::out | std::ios::trunc | std::ios::binary) {}

void LogUtf8File::Write(const WString& text) {
    const std::string bytes = ToNarrowString(text, ENCODING_UTF8);
    mStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    mStream.flush();
}

}  // namespace base
