#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"

#include <string_view>

// The tutorial, driven by named game events. Its steps come from "td/tutorial.xml" and the profile; while
// none are loaded, events pass unanswered and nothing is shown.
class TDTutorial : public base::Singletone<TDTutorial> {
public:
    // Events are sent every frame in places: a name costs no copy.
    void onEvent(std::u16string_view name);
    void resetForLevel();
    void update(float dt);
    // A pause holds the shown step where it is; resuming lets it go on.
    void suspend();
    void resume();
    // Takes the shown step off the screen, as when its level is left.
    void hideStep();
};
