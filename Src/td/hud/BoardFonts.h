#pragma once

#include "Core/Base/WideString.h"
#include "Core/Resource/ResourcePtr.h"
#include "td/hud/HUDWindow.h"

// The fonts the root board loads at its start, shared by every screen and widget. A handle asked for before
// the board has loaded its fonts (or in a test without a board) holds an unloaded font, which draws nothing.
namespace board_fonts {

inline constexpr const char16_t* kMain32_1 = u"td/data/fonts/main_32_1";
inline constexpr const char16_t* kMain32_2 = u"td/data/fonts/main_32_2";
inline constexpr const char16_t* kMain42_1 = u"td/data/fonts/main_42_1";
inline constexpr const char16_t* kMain42_2 = u"td/data/fonts/main_42_2";
inline constexpr const char16_t* kMain80 = u"td/data/fonts/main_80";
inline constexpr const char16_t* kMain42_3 = u"td/data/fonts/main_42_3";

// The resource manager's handle of that font file.
resource::ResourcePtr get(const base::WString& file);
// What a window writes with: its body texts in "main_42_3", its caption in "main_80".
HUDFonts windowFonts();

}  // namespace board_fonts
