#pragma once

#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"

#include <string>
#include <vector>

namespace test {

// Writes every input event as a line: "down 1,2 b1", "up 1,2 b3", "double 1,2 b1", "move 1,2", "drag 1,2",
// "wheel 1,2 -120", "leave 1,2", "key 97", "keyup 97", "char 233"; touches are not expected.
class RecordingInputListener : public input::InputListener {
public:
    QVResultEnum OnMouseDown(const math::Point2& point, int button) override;
    QVResultEnum OnMouseUp(const math::Point2& point, int button) override;
    QVResultEnum OnMouseDoubleClick(const math::Point2& point, int button) override;
    QVResultEnum OnMouseMove(const math::Point2& point) override;
    QVResultEnum OnMouseDrag(const math::Point2& point) override;
    QVResultEnum OnMouseWheel(const math::Point2& point, int delta) override;
    QVResultEnum OnMouseLeave(const math::Point2& point) override;
    QVResultEnum OnKeyDown(int key) override;
    QVResultEnum OnKeyUp(int key) override;
    QVResultEnum OnChar(char16_t character) override;
    QVResultEnum OnTouchBegin(const std::vector<math::Point2>& touches) override;
    QVResultEnum OnTouchMove(const std::vector<math::Point2>& touches) override;
    QVResultEnum OnTouchEnd(const std::vector<math::Point2>& touches) override;

    // The lines so far, cleared.
    std::vector<std::string> Take();

    std::vector<std::string> events;

private:
    QVResultEnum Add(const std::string& line);
};

// Design = scale * (window + offset) on both axes, as the application's layout converts.
class ScalingConverter : public input::CoordConverter {
public:
    ScalingConverter(float scale, float offset) : mScale(scale), mOffset(offset) {}
    math::Point2 ToDesign(const math::Point2& point) const override {
        return {mScale * (point.x + mOffset), mScale * (point.y + mOffset)};
    }
    math::Point2 Rotate(const math::Point2& point, int) const override { return point; }

private:
    float mScale;
    float mOffset;
};

}  // namespace test
