#pragma once

#include <string_view>

namespace file {

// The extensions an image name is tried with, in order: as given, then the texture formats the loader reads.
inline constexpr std::u16string_view kTextureExtensions[] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};

}  // namespace file
