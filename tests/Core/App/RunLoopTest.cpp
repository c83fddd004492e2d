/*
 * Checks how the run loop and the application drive their child tasks, using a task that counts
 * its updates down and then finishes itself. The loop has no other end condition here: Run returns
 * once the last child is gone, so a child that did not finish would hang the test. The application
 * tests add one step before the loop, where Init attaches the window task and its result or a
 * finish request decides whether the loop is entered. The recorded steps of the task show how
 * often it was updated and with what time.
 */
#include "Core/App/Application.h"
#include "Core/App/Thread.h"
#include "Platform/Desktop/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A task that runs a callback on each update and finishes itself after a number of updates.
class CountdownTask : public base::Task {
public:
    explicit CountdownTask(int updates) : base::Task(false, false, true, true), mLeft(updates) {}
    QVResultEnum Update(float dt) override {
        mSteps.push_back(dt);
        // The step is recorded before the callback runs, so a callback that sees one entry in
        // mSteps knows it is in the first update.
        if (mOnUpdate) {
            mOnUpdate();
        }
        // The finishing update still counts and still returns mResult: a task made with 3 records
        // three steps. A start value of 0 would go to -1 and miss the finish.
        if (--mLeft == 0) {
            FinishAll();
        }
        return mResult;
    }
    int mLeft;
    std::vector<float> mSteps;
    std::function<void()> mOnUpdate;
    QVResultEnum mResult = QV_OK;
};

class LoopThread : public app::Thread {
public:
    LoopThread() : app::Thread(false, /*autoFinish=*/true, true, true) {}
};

TEST(RunLoop, LastsAsLongAsItsChildrenAndPassesAStallOnUnclamped) {
    LoopThread loop;
    CountdownTask child(3);
    loop.AddTask(&child);
    // Sleeping inside the first update makes the delay show up in the time passed to the second,
    // which is mSteps[1].
    child.mOnUpdate = [&] {
        if (child.mSteps.size() == 1) {
            desktop::SleepMilliseconds(120);
        }
    };
    EXPECT_EQ(loop.Run(), QV_OK);
    EXPECT_TRUE(loop.IsFinished());
    ASSERT_EQ(child.mSteps.size(), 3u);
    EXPECT_GE(child.mSteps[1], 0.12f) << "the step after a stall is the whole stall";
}

TEST(RunLoop, FailedPassDoesNotStopTheLoop) {
    LoopThread loop;
    CountdownTask child(4);
    // Each of the four updates reports failure, yet the loop keeps going and its own result stays
    // QV_OK.
    child.mResult = QV_FAIL;
    loop.AddTask(&child);
    EXPECT_EQ(loop.Run(), QV_OK);
    EXPECT_EQ(child.mSteps.size(), 4u);
}

class TestApplication : public app::Application {
public:
    TestApplication() : app::Application(/*autoFinish=*/true, /*finishThreadsWhenIdle=*/false) {}
    // The window is attached before the finish request and the result are handled, so the tests
    // can tell a loop that was skipped from one that had nothing to update.
    QVResultEnum Init() override {
        ++mInitCalls;
        if (mWindow != nullptr) {
            AddTask(mWindow);
        }
        if (mRequestFinish) {
            FinishAll();
        }
        return mInitResult;
    }
    int mInitCalls = 0;
    QVResultEnum mInitResult = QV_OK;
    bool mRequestFinish = false;
    base::Task* mWindow = nullptr;
};

TEST(Application, RunsInitOnceAndLoopsWhileTheWindowTaskLives) {
    TestApplication application;
    CountdownTask window(5);
    application.mWindow = &window;
    EXPECT_EQ(application.RunApp(), QV_OK);
    EXPECT_EQ(application.mInitCalls, 1) << "the task's first tick must not start it again";
    EXPECT_EQ(window.mSteps.size(), 5u);
    EXPECT_TRUE(application.IsFinished());
    EXPECT_TRUE(application.HasNoChildren());
}

TEST(Application, FailedInitOrFinishRequestSkipsTheLoop) {
    {
        TestApplication application;
        CountdownTask window(1);
        application.mWindow = &window;
        application.mInitResult = QV_FAIL;
        EXPECT_EQ(application.RunApp(), QV_FAIL);
        EXPECT_TRUE(window.mSteps.empty());
    }
    {
        TestApplication application;
        CountdownTask window(1);
        application.mWindow = &window;
        application.mRequestFinish = true;  // another instance was found
        EXPECT_EQ(application.RunApp(), QV_OK);
        EXPECT_TRUE(window.mSteps.empty());
    }
}

// The engine makes no application of its own: main installs the one its executable's factory made.
TEST(Application, NoneExistsUntilOneIsInstalled) {
    // Holds as long as nothing earlier in the process has left an application installed.
    EXPECT_EQ(app::Application::GetInstance(), nullptr);
    {
        TestApplication application;
        EXPECT_EQ(app::Application::Install(&application), &application);
        EXPECT_EQ(app::Application::GetInstance(), &application);
    }
    EXPECT_EQ(app::Application::GetInstance(), nullptr) << "a destroyed application is no longer handed out";
}

}  // namespace
