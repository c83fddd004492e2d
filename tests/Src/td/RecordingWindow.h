#pragma once

#include "Core/Base/WideString.h"
#include "td/hud/HUDWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

// A screen that writes down what reaches it, and its end, into a list its test keeps; hooks let a test act
// from inside its update, click or close.
class RecordingWindow : public HUDWindow {
public:
    explicit RecordingWindow(std::vector<std::string>& calls, std::string tag = {})
        : HUDWindow(HUDFonts{}), mCalls(calls), mTag(std::move(tag)) {}
    ~RecordingWindow() override { say("deleted"); }

    void draw(render::Graphics&) override { say("draw"); }
    void update(float) override {
        say("update");
        run(onUpdate);
    }
    void onClosed() override {
        say("closed");
        run(onClose);
    }
    void onMouseDown(int x, int y) override { record("down", x, y); }
    void onMouseUp(int x, int y) override { record("up", x, y); }
    void onMouseMove(int x, int y) override { record("move", x, y); }
    void onMouseWheel(int delta) override { say("wheel " + std::to_string(delta)); }
    void onChar(int character) override { say("char " + std::to_string(character)); }
    void onKeyDown(int key) override { say("key " + std::to_string(key)); }
    int hitTest(int, int) override { return hit; }
    base::WString onClick(int x, int y) override {
        record("click", x, y);
        run(onClickHook);
        // Still running after the hook: a window the hook closed must be alive here.
        say("click done");
        return clickName;
    }

    int hit = -1;
    base::WString clickName;
    std::function<void()> onUpdate;
    std::function<void()> onClose;
    std::function<void()> onClickHook;

private:
    void run(const std::function<void()>& hook) {
        if (hook) {
            hook();
        }
    }
    void say(const std::string& what) { mCalls.push_back(mTag.empty() ? what : mTag + " " + what); }
    void record(const char* what, int x, int y) {
        say(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    std::vector<std::string>& mCalls;
    std::string mTag;
};

}  // namespace test
