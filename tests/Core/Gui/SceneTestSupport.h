#pragma once

#include "Core/Gui/Layer.h"

#include <string>
#include <vector>

namespace test {

// A plain layer that writes down its draws, with the opacity it drew at, and can fail them.
class RecordingLayer : public layer::Layer {
public:
    RecordingLayer(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}

    QVResultEnum DrawSelf(render::Graphics*) override {
        mLog->push_back(mName);
        mDrawnOpacity = GetEffectiveOpacity();
        return mFail ? QV_FAIL : QV_OK;
    }

    void Fail() { mFail = true; }
    float DrawnOpacity() const { return mDrawnOpacity; }
    // Gives the layer an own box of the rectangle.
    void SetBox(float x, float y, float w, float h) {
        mHasOwnBox = true;
        mOwnBox = {{x, y, 0.f}, {x + w, y + h, 0.f}};
        InvalidateOwnBox();
    }
    bool HitTestPixel(const math::Point3&) override { return mHasOwnBox; }

private:
    std::string mName;
    std::vector<std::string>* mLog;
    bool mFail = false;
    float mDrawnOpacity = -1.f;
};

// A draw delegate that writes its name down and answers as told.
class RecordingDrawDelegate : public layer::DrawDelegate {
public:
    RecordingDrawDelegate(std::string name, std::vector<std::string>* log, QVResultEnum answer = QV_OK)
        : mName(std::move(name)), mLog(log), mAnswer(answer) {}
    QVResultEnum Invoke(render::Graphics*, layer::Layer*) override {
        mLog->push_back(mName);
        return mAnswer;
    }

private:
    std::string mName;
    std::vector<std::string>* mLog;
    QVResultEnum mAnswer;
};

}  // namespace test
