/*
 * Turns input callbacks into text lines, so that a test can compare a whole sequence of events
 * with plain strings. Each handler builds its line from its arguments and hands it to Add, which
 * appends it to the public events list in order of arrival. Take empties that list, so lines pile
 * up from one Take to the next.
 */
#include "support/RecordingInputListener.h"

#include <cstdio>

namespace test {

namespace {

std::string Text(const char* what, const math::Point2& point) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %g,%g", what, point.x, point.y);
    return text;
}

}  // namespace

QVResultEnum RecordingInputListener::OnMouseDown(const math::Point2& point, int button) {
    return Add(Text("down", point) + " b" + std::to_string(button));
}

QVResultEnum RecordingInputListener::OnMouseUp(const math::Point2& point, int button) {
    return Add(Text("up", point) + " b" + std::to_string(button));
}

QVResultEnum RecordingInputListener::OnMouseDoubleClick(const math::Point2& point, int button) {
    return Add(Text("double", point) + " b" + std::to_string(button));
}

QVResultEnum RecordingInputListener::OnMouseMove(const math::Point2& point) {
    return Add(Text("move", point));
}

QVResultEnum RecordingInputListener::OnMouseDrag(const math::Point2& point) {
    return Add(Text("drag", point));
}

QVResultEnum RecordingInputListener::OnMouseWheel(const math::Point2& point, int delta) {
    return Add(Text("wheel", point) + " " + std::to_string(delta));
}

QVResultEnum RecordingInputListener::OnMouseLeave(const math::Point2& point) {
    return Add(Text("leave", point));
}

QVResultEnum RecordingInputListener::OnKeyDown(int key) {
    return Add("key " + std::to_string(key));
}

QVResultEnum RecordingInputListener::OnKeyUp(int key) {
    return Add("keyup " + std::to_string(key));
}

QVResultEnum RecordingInputListener::OnChar(char16_t character) {
    return Add("char " + std::to_string(static_cast<int>(character)));
}

// The points are ignored, and the begin, move and end handlers write the same line, so the list
// cannot tell the three apart.
QVResultEnum RecordingInputListener::OnTouchBegin(const std::vector<math::Point2>&) {
    return Add("touch");
}

QVResultEnum RecordingInputListener::OnTouchMove(const std::vector<math::Point2>&) {
    return Add("touch");
}

QVResultEnum RecordingInputListener::OnTouchEnd(const std::vector<math::Point2>&) {
    return Add("touch");
}

// Swapping with an empty local hands the lines over without copying them and leaves events empty
// for the next step.
std::vector<std::string> RecordingInputListener::Take() {
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
}

QVResultEnum RecordingInputListener::Add(const std::string& line) {
    events.push_back(line);
    return QV_OK;
}

}  // namespace test
