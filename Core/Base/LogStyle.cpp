/*
 * Pairs an opening div tag carrying the class name with its closing tag.
 */
#include "Core/Base/LogStyle.h"

namespace base {

LogStyle MakeLogStyle(const WString& className) {
    return LogStyle{u"<div class=\"" + className + u"\">", u"</div>"};
}

}  // namespace base
