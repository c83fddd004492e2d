#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"

namespace vx {

// Sounds played by tag name. The sheet that maps tags to files is read by the sound layer of the game;
// until it is loaded no tag has a file, so every play is silent and answers false.
class SoundTags : public base::Singletone<SoundTags> {
public:
    // True when a sound was started.
    bool play(const base::WString& tag);
};

// The tag of a pattern with one record id, such as "enemy%ddie".
base::WString soundTag(const base::WString& pattern, int id);

}  // namespace vx
