/*
 * Checks the order in which a slider announces a value, stores it and shows it. The listener and
 * the slider's view write into one shared log, so a single comparison proves that order. The first
 * test sets a listener that can refuse values; the second sets none and watches the values arrive
 * at the slider's own delegates.
 */
#include "Core/Gui/Slider.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes every value it hears; refuses the values from refuseFrom up.
class RecordingSliderListener : public widget::SliderListener {
public:
    explicit RecordingSliderListener(Log* log) : mLog(log) {}

    // The default lies far above the values used here, so nothing is refused until a test lowers
    // it.
    float refuseFrom = 1e9f;

    QVResultEnum OnValueSet(widget::Slider*, float value) override { return Note("set", value); }
    QVResultEnum OnValueTracking(widget::Slider*, float value) override { return Note("track", value); }

private:
    QVResultEnum Note(const char* kind, float value) {
        std::ostringstream line;
        line << kind << " " << value;
        mLog->push_back(line.str());
        // The line is written before the value is judged, so a refused value still shows: with
        // refuseFrom at 5, "set 7" is logged and QV_FAIL returned.
        return value >= refuseFrom ? QV_FAIL : QV_OK;
    }

    Log* mLog;
};

// Writes the value it shows.
class ViewedSlider : public widget::Slider {
public:
    explicit ViewedSlider(Log* log) : mLog(log) {}
    void UpdateView() override {
        std::ostringstream line;
        line << "view " << GetValue();
        mLog->push_back(line.str());
    }

private:
    Log* mLog;
};

TEST(SliderTest, TheListenerHearsEachValueBeforeItIsStoredAndCanRefuseIt) {
    Log log;
    ViewedSlider slider(&log);
    RecordingSliderListener listener(&log);
    slider.SetSliderListener(&listener);
    listener.refuseFrom = 5.f;

    EXPECT_EQ(slider.SetValue(0.25f, true), QV_OK);
    // The second argument decides whether the view is refreshed: with false the log gets "track
    // 0.5" and no view line after it.
    EXPECT_EQ(slider.TrackValue(0.5f, false), QV_OK);
    EXPECT_EQ(slider.SetValue(-3.f, true), QV_OK) << "outside the range";
    EXPECT_EQ(slider.GetValue(), -3.f) << "kept unclamped";
    EXPECT_EQ(slider.SetValue(7.f, true), QV_FAIL);
    EXPECT_EQ(slider.TrackValue(8.f, true), QV_FAIL);
    EXPECT_EQ(slider.GetValue(), -3.f) << "a refused value changes nothing";
    // The silent set asks no listener, so 9 is stored although it lies above the refusal limit of
    // 5, and only "view 9" is logged.
    slider.SetValueSilent(9.f, true);
    EXPECT_EQ(slider.GetValue(), 9.f);
    EXPECT_EQ(log, (Log{"set 0.25", "view 0.25", "track 0.5", "set -3", "view -3", "set 7", "track 8", "view 9"}));
}

// The slider's own listener part hands the values to its delegates.
class RecordingValueDelegate : public widget::SliderValueDelegate {
public:
    RecordingValueDelegate(const char* kind, Log* log) : mKind(kind), mLog(log) {}
    QVResultEnum Invoke(widget::Slider*, float value) override {
        std::ostringstream line;
        line << mKind << " " << value;
        mLog->push_back(line.str());
        return QV_OK;
    }

private:
    const char* mKind;
    Log* mLog;
};

TEST(SliderTest, WithoutAListenerItsDelegatesHearTheValues) {
    Log log;
    widget::Slider slider;
    EXPECT_EQ(slider.GetMinimum(), 0.f);
    EXPECT_EQ(slider.GetMaximum(), 1.f);
    EXPECT_EQ(slider.SetValue(0.5f, true), QV_OK) << "no delegates yet";
    slider.SetValueSetDelegate(widget::SliderValueDelegatePtr(new RecordingValueDelegate("set", &log)));
    slider.SetValueTrackingDelegate(widget::SliderValueDelegatePtr(new RecordingValueDelegate("track", &log)));
    EXPECT_EQ(slider.SetValue(0.75f, false), QV_OK);
    EXPECT_EQ(slider.TrackValue(0.125f, false), QV_OK);
    EXPECT_EQ(log, (Log{"set 0.75", "track 0.125"}));
    EXPECT_TRUE(slider.CapturesOnPress());
    EXPECT_FALSE(slider.GetTypeId() == widget::Widget::TypeId());
}

}  // namespace
