#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/Point2.h"
#include "td/sprites/TDImageGroup.h"

#include <string>

namespace render {
class Graphics;
}

// A player of one frame list of an image group at a frame rate; the group's anchor lands on the position
// it is shown at.
class TDAnimation {
public:
    // The group is fetched (and opened when new) from the sprite resources.
    TDAnimation(const base::WString& groupName, std::string animationName);

    size_t frameCount() const;
    // Restarts at 0 (dropping the remainder) once the time reaches the list's length.
    void advance(float dt);
    // The frame at floor(time x rate), never past the last one; null for an empty list.
    const TDFrameEntry* currentFrame() const;
    // The same frame with its transform set so that its picture, drawn centred, is turned by the angle
    // (degrees) about its own centre and the group's anchor lands on (x, y). The frame is the group's, shared
    // by every animation of it: the placement holds until the next call.
    TDFrameEntry* currentFrame(float x, float y, float angle);
    // The placed frame in the current colour; nothing for an empty list.
    void draw(render::Graphics& graphics, float x, float y, float angle);

    const TDImageGroup& group() const { return *mGroup; }
    const math::Point2& anchor() const { return mAnchor; }

    float time = 0.0f;
    float frameRate = 30.0f;

private:
    // The group's frames are shared: placing one is not a change of the animation.
    TDFrameEntry* frameAtTime() const;

    TDImageGroup* mGroup;
    std::string mName;
    math::Point2 mAnchor;
};
