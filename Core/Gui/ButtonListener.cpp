/*
 * Accepts clicks without acting, so overriding the handler is optional.
 */
#include "Core/Gui/ButtonListener.h"

namespace widget {

QVResultEnum ButtonListener::OnButtonClick(Button*) {
    return QV_OK;
}

}  // namespace widget
