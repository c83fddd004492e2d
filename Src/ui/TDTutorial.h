#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"

// The tutorial, driven by named game events. Its steps come from "td/tutorial.xml" and the profile; while
// none are loaded, events pass unanswered and nothing is shown.
class TDTutorial : public base::Singletone<TDTutorial> {
public:
    void onEvent(const base::WString& name);
    void resetForLevel();
    void update(float dt);
};
