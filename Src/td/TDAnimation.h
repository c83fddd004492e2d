#pragma once

#include "Core/Base/WideString.h"
#include "td/TDImageGroup.h"

#include <string>

// A player of one frame list of an image group at a frame rate; the group's anchor lands on the position
// it is shown at.
class TDAnimation {
public:
    // The group is fetched (and opened when new) from the sprite resources.
    TDAnimation(const base::WString& groupName, std::string animationName);

    size_t frameCount() const;
    // Restarts at 0 (dropping the remainder) once the time reaches the list's length.
    void advance(float dt);
    // The frame at floor(time x rate), or null for an empty list.
    const TDFrameEntry* currentFrame() const;

    const TDImageGroup& group() const { return *mGroup; }

    float time = 0.0f;
    float frameRate = 30.0f;

private:
    TDImageGroup* mGroup;
    std::string mName;
};
