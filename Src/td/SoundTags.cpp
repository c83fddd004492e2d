#include "td/SoundTags.h"

#include "Core/Base/Format.h"

namespace vx {

bool SoundTags::play(const base::WString& /*tag*/) {
    return false;
}

base::WString soundTag(const base::WString& pattern, int id) {
    return base::FormatString(pattern, id);
}

}  // namespace vx
