#pragma once

#include <string>

// A particle effect on the map, played at a speed factor. The emitter itself comes from the particle
// system once that is loaded; without one a one-shot effect ends at once, while a looping effect plays
// until it is interrupted, so whoever keeps a looping effect decides when it goes.
class TDEmitterHandle {
public:
    explicit TDEmitterHandle(std::string effectName);

    void setPosition(float x, float y);
    // Degrees of the gameplay convention (0 down the screen, 90 to the right).
    void setDirection(float degrees);
    void setLoop(bool loop);
    void start();
    // Stops emitting; the particles already out finish.
    void interrupt();

    void update(float dt);
    bool isPlaying() const;

    const std::string& name() const { return mName; }
    float x() const { return mX; }
    float y() const { return mY; }
    bool loops() const { return mLoop; }

    float speed = 1.0f;
    float time = 0.0f;

private:
    std::string mName;
    float mX = 0.0f;
    float mY = 0.0f;
    float mDirection = 0.0f;
    bool mLoop = false;
    int mState = 0;  // 0 stopped, 1 playing, 2 interrupted
};
