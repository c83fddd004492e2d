/*
 * Looks up shared fonts by path through the resource manager and pairs two of them for window
 * text.
 */
#include "td/hud/BoardFonts.h"

#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceManager.h"

namespace board_fonts {

resource::ResourcePtr get(const base::WString& file) {
    return resource::ResourceManager::GetInstance()->Get<render::BMFont>(file);
}

HUDFonts windowFonts() {
    return HUDFonts{get(kMain42_3), get(kMain80)};
}

}  // namespace board_fonts
