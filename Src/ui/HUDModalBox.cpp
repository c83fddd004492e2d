/*
 * Raises the box to draw layer 1 and loads the shared layout.
 */
#include "ui/HUDModalBox.h"

HUDModalBox::HUDModalBox() {
    drawLayer = 1;
    loadOwnLayout(u"td/data/mm");
}
