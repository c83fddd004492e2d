/*
 * Supplies listeners, a widget and a frame that write what happens to them as short text lines.
 * Objects given the same log share it, so the order of events across widgets, hits and frames is
 * kept. They hold the log by plain pointer, so the test must keep it alive longer than them.
 * TestWidget and TestFrame connect the recording listeners in their constructors, so a test has
 * only to give a name, a log and, where hits matter, a rectangle.
 */
#pragma once

#include "Core/Gui/Frame.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/MouseCapture.h"
#include "Core/Gui/RectHitLayer.h"
#include "Core/Gui/WidgetHitTestListener.h"
#include "Core/Gui/WidgetListener.h"

#include <sstream>
#include <string>
#include <vector>

namespace test {

using Log = std::vector<std::string>;

// Writes "name event" for every notification; fails the one named in failOn. The captured mouse events run
// the defaults after writing themselves down.
class RecordingWidgetListener : public widget::WidgetListener {
public:
    RecordingWidgetListener(std::string name, Log* log) : mName(std::move(name)), mLog(log) {}

    // Compared with the event text without the widget's name: "detached", not "D detached". A key
    // event includes its number, as in "key 65".
    std::string failOn;

    QVResultEnum OnUpdate(float) override { return Note("update"); }
    QVResultEnum OnPreDraw(render::Graphics*, layer::Layer*) override { return Note("predraw"); }
    QVResultEnum OnPostDraw(render::Graphics*, layer::Layer*) override { return Note("postdraw"); }
    QVResultEnum OnAttachedToFrame() override { return Note("attached"); }
    QVResultEnum OnDetachedFromFrame() override { return Note("detached"); }
    QVResultEnum OnAddedToManager() override { return Note("added"); }
    QVResultEnum OnRemovedFromManager() override { return Note("removed"); }
    QVResultEnum OnHoverChanged(bool value) override { return Note(value ? "hover" : "unhover"); }
    QVResultEnum OnHoverWithinChanged(bool value) override { return Note(value ? "within" : "unwithin"); }
    QVResultEnum OnDisabledChanged(bool value) override { return Note(value ? "disabled" : "enabled"); }
    QVResultEnum OnKeyDown(int key) override { return Note("key " + std::to_string(key)); }
    QVResultEnum OnCapturedMouseUp(widget::MouseCapture* capture, const math::Point3& point, int button) override {
        // Note's answer is dropped here, so failOn cannot fail a captured event; the result is
        // that of the base class.
        Note("captured up " + Point(point));
        return WidgetListener::OnCapturedMouseUp(capture, point, button);
    }
    QVResultEnum OnCapturedMouseDrag(widget::MouseCapture* capture, const math::Point3& point) override {
        Note("captured drag " + Point(point));
        return WidgetListener::OnCapturedMouseDrag(capture, point);
    }

    // Static and public because RecordingWidgetHits formats its points with it too. The z
    // coordinate is left out.
    static std::string Point(const math::Point3& p) {
        std::ostringstream out;
        out << p.x << "," << p.y;
        return out.str();
    }

private:
    QVResultEnum Note(const std::string& event) {
        // Written before the comparison, so a failing event appears in the log as well.
        mLog->push_back(mName + " " + event);
        return event == failOn ? QV_FAIL : QV_OK;
    }

    std::string mName;
    Log* mLog;
};

// The widget side of hits: writes the widget's own press, release and move down.
class RecordingWidgetHits : public widget::WidgetHitTestListener {
public:
    RecordingWidgetHits(widget::Widget* widget, std::string name, Log* log)
        : WidgetHitTestListener(widget), mName(std::move(name)), mLog(log) {}

    QVResultEnum OnWidgetMouseDown(const math::Point3& point, int) override { return Note("press", point); }
    QVResultEnum OnWidgetMouseUp(const math::Point3& point, int) override { return Note("release", point); }

private:
    QVResultEnum Note(const std::string& event, const math::Point3& point) {
        mLog->push_back(mName + " " + event + " " + RecordingWidgetListener::Point(point));
        return QV_OK;
    }

    std::string mName;
    Log* mLog;
};

// A widget shown by a hit rectangle of its own, with recording listeners.
struct TestWidget {
    // The listeners are members whose addresses go to the widget and its layer, so a TestWidget
    // must stay where it was built and not be copied.
    widget::Widget widget;
    RecordingWidgetListener listener;
    RecordingWidgetHits hits;

    TestWidget(const std::string& name, Log* log, const math::RectF& rect = {})
        : listener(name, log), hits(&widget, name, log) {
        auto* layer = new layer::RectHitLayer;
        layer->SetRect(rect);
        layer->SetListener(&hits);
        // The true hands the new layer to the widget, so nothing here deletes it.
        widget.SetLayer(layer, true);
        widget.SetListener(&listener);
    }
};

// A frame with recording listeners; its hit rectangle takes hits when it has one.
class TestFrame : public widget::Frame {
public:
    TestFrame(const std::string& name, Log* log, const math::RectF& rect = {}, bool* deleted = nullptr)
        : listener(name, log), hits(this, name, log), mName(name), mLog(log), mDeleted(deleted) {
        SetListener(&listener);
        SetHitRect(rect);
        GetHitLayer()->SetListener(&hits);
    }
    ~TestFrame() override {
        // Lets a test see that the frame was deleted by someone else; the flag must outlive the
        // frame.
        if (mDeleted != nullptr) {
            *mDeleted = true;
        }
    }

    RecordingWidgetListener listener;
    RecordingWidgetHits hits;

protected:
    // Activation reaches the frame as a virtual call and not through the widget listener, so the
    // frame writes it itself and failOn has no effect on it.
    QVResultEnum OnActivated() override {
        mLog->push_back(mName + " activated");
        return QV_OK;
    }
    QVResultEnum OnDeactivated() override {
        mLog->push_back(mName + " deactivated");
        return QV_OK;
    }

private:
    std::string mName;
    Log* mLog;
    bool* mDeleted;
};

}  // namespace test
