// The episode pager's motion: drags, flicks and slides between pages, its ends, its callbacks and the
// drawing scale of the pages around the middle.

#include "ui/SwipePager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pager of `pages` plain pages on `start`, counting its callbacks.
struct CountedPager {
    SwipePager pager;
    std::vector<int> changes;
    int dragsStarted = 0;
    int slidesFinished = 0;

    // The start page is set before the callbacks are attached, so it does not count as a change.
    // The callbacks capture this object's address, so a CountedPager must stay where it was built.
    CountedPager(int pages, int start) {
        for (int i = 0; i < pages; ++i) {
            pager.addPage({});
        }
        pager.setCurrentPage(start);
        pager.onPageChanged = [this](int page) { changes.push_back(page); };
        pager.onDragStarted = [this] { ++dragsStarted; };
        pager.onSlideFinished = [this] { ++slidesFinished; };
    }

    // A press at x = 500, a move by `move` pixels (negative to the left) in ten steps, held `held` seconds.
    void swipe(float move, float held) {
        pager.beginDrag(500.0f, 400.0f);
        // The tenth step lands on exactly 500 + move, which lets the tests compare the resulting
        // offset without a tolerance.
        for (int i = 1; i <= 10; ++i) {
            pager.drag(500.0f + move * static_cast<float>(i) / 10.0f, 400.0f);
        }
        // The held time reaches the pager through a single update, and it is what separates a
        // quick flick from a slow drag of the same length.
        pager.update(held);
    }

    // Frames of 1/100 s until the pages rest (at most five seconds).
    void settle() {
        // The limit keeps a pager that never comes to rest from hanging the test; the caller's
        // check for kIdle then fails instead.
        for (int i = 0; i < 500 && pager.state() != SwipePager::kIdle; ++i) {
            pager.update(0.01f);
        }
    }
};

// Pages stand 320 pixels apart, so a quarter page is 80: a slow drag of 81 turns the page and one
// of 70 does not. The same 70 turns it when held for 0.1 s. The offset has the opposite sign to
// the movement and is clamped to the existing pages, so 2000 pixels from the first of three pages
// gives 2 * 320 = 640, yet the release still moves on by one page.
TEST(SwipePagerTest, ReleasesTurnThePageOrSlideBack) {
    const struct {
        const char* what;
        int pages;
        int start;
        float move;
        float held;
        float offsetAtRelease;  // after the drag's clamping
        int pageAfter;
        std::vector<int> changes;
    } cases[] = {
        {"past a quarter page to the left: the next page", 3, 0, -81.0f, 0.5f, 81.0f, 1, {1}},
        {"past a quarter page to the right: the previous page", 3, 1, 81.0f, 0.5f, -81.0f, 0, {0}},
        {"a short quick flick to the left", 3, 0, -70.0f, 0.1f, 70.0f, 1, {1}},
        {"a short quick flick to the right", 3, 2, 70.0f, 0.1f, -70.0f, 1, {1}},
        {"a short slow drag slides back", 3, 0, -70.0f, 0.5f, 70.0f, 0, {}},
        {"right on the first page does not move", 3, 0, 200.0f, 0.5f, 0.0f, 0, {}},
        {"left on the last page does not move", 3, 2, -200.0f, 0.5f, 0.0f, 2, {}},
        {"a long drag is held to the pages there are", 3, 0, -2000.0f, 0.5f, 640.0f, 1, {1}},
        {"a single page never moves", 1, 0, -100.0f, 0.1f, 0.0f, 0, {}},
        {"without pages nothing moves", 0, 0, -100.0f, 0.1f, 0.0f, 0, {}},
        {"a press that does not move", 3, 1, 0.0f, 0.1f, 0.0f, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountedPager counted(c.pages, c.start);
        counted.swipe(c.move, c.held);
        EXPECT_EQ(counted.pager.offset(), c.offsetAtRelease);
        // The press itself counts as the start of a drag, even where the pages cannot move.
        EXPECT_EQ(counted.dragsStarted, 1);
        counted.pager.release();
        EXPECT_EQ(counted.pager.currentPage(), c.pageAfter);
        EXPECT_EQ(counted.changes, c.changes);
        counted.settle();
        EXPECT_EQ(counted.pager.state(), SwipePager::kIdle);
        EXPECT_EQ(counted.pager.offset(), 0.0f) << "the pages come to rest";
        // Exactly one finish is reported per release, also in the cases where the offset was
        // already 0.
        EXPECT_EQ(counted.slidesFinished, 1);
        EXPECT_EQ(counted.pager.currentPage(), c.pageAfter);
    }
}

TEST(SwipePagerTest, TheNewPageSlidesInFromWhereTheDragLeftIt) {
    CountedPager counted(3, 0);
    counted.swipe(-100.0f, 0.5f);
    // The offset was 100. Turning to page 1 moves the reference by one page width, so it becomes
    // 100 - 320 = -220 and nothing jumps on screen.
    counted.pager.release();
    // The next page was 220 pixels right of the middle and keeps that place.
    EXPECT_EQ(counted.pager.offset(), -220.0f);
    EXPECT_EQ(counted.pager.state(), SwipePager::kSlidingUp);
    // A page's place is 512, the middle, plus 320 for each page after the current one, minus the
    // offset: 512 + 0 + 220 = 732.
    EXPECT_FLOAT_EQ(counted.pager.pageX(1), 732.0f);

    // Two pages dragged: one page further, and the pages slide back from where they stand, no jump.
    CountedPager far(3, 0);
    // The drag gives an offset of 640, and after the turn to page 1 there remain 640 - 320 = 320.
    // A positive offset has to shrink, hence kSlidingDown.
    far.swipe(-640.0f, 0.5f);
    far.pager.release();
    EXPECT_EQ(far.pager.currentPage(), 1);
    EXPECT_EQ(far.pager.offset(), 320.0f);
    EXPECT_EQ(far.pager.state(), SwipePager::kSlidingDown);
    far.pager.update(0.1f);
    // 80 pixels in 0.1 s, a speed of 800 pixels per second.
    EXPECT_FLOAT_EQ(far.pager.offset(), 240.0f);
}

TEST(SwipePagerTest, AWholePageSlidesInFourTenthsOfASecondAndArrowsStopAtTheEnds) {
    CountedPager counted(3, 0);
    EXPECT_FALSE(counted.pager.step(-1)) << "no page left of the first";
    EXPECT_TRUE(counted.changes.empty());
    EXPECT_EQ(counted.dragsStarted, 0);

    // A step raises the same callbacks as a drag would: the start is reported once and the new
    // page at once, before the slide has run.
    ASSERT_TRUE(counted.pager.step(1));
    EXPECT_EQ(counted.changes, std::vector<int>{1});
    EXPECT_EQ(counted.dragsStarted, 1);
    // The new page begins where it stood, one full page to the right of the middle, and slides in
    // from there.
    EXPECT_EQ(counted.pager.offset(), -320.0f);
    // 39 frames cover 312 of the 320 pixels at 800 per second, leaving 8. The following 0.02 s
    // would cover 16, so the slide must stop at 0 rather than run past it.
    for (int i = 0; i < 39; ++i) {
        counted.pager.update(0.01f);
    }
    EXPECT_EQ(counted.pager.state(), SwipePager::kSlidingUp) << "still sliding at 0.39 s";
    counted.pager.update(0.02f);
    EXPECT_EQ(counted.pager.state(), SwipePager::kIdle);
    EXPECT_EQ(counted.slidesFinished, 1);

    ASSERT_TRUE(counted.pager.step(1));
    counted.settle();
    EXPECT_FALSE(counted.pager.step(1)) << "no page right of the last";
    EXPECT_EQ(counted.pager.currentPage(), 2);
    ASSERT_TRUE(counted.pager.step(-1));
    // Going back mirrors the sign: the previous page starts one page to the left and the offset
    // falls from 320 to 0.
    EXPECT_EQ(counted.pager.offset(), 320.0f);
    EXPECT_EQ(counted.pager.state(), SwipePager::kSlidingDown);
}

// The drag and release arrive without a press while the pages are still sliding. They must neither
// turn another page nor report a second change, and the slide has to finish as begun.
TEST(SwipePagerTest, AReleaseDuringASlideLeavesThePageAlone) {
    CountedPager counted(3, 0);
    counted.pager.step(1);
    counted.pager.update(0.05f);
    counted.pager.drag(100.0f, 400.0f);
    counted.pager.release();
    EXPECT_EQ(counted.pager.currentPage(), 1);
    EXPECT_EQ(counted.changes, std::vector<int>{1});
    counted.settle();
    EXPECT_EQ(counted.pager.currentPage(), 1);
}

// An index past the end becomes the last page and a negative one the first, so 7 of three pages
// gives 2. With no pages at all the current page is 0, which is then not a valid page to look up.
TEST(SwipePagerTest, TheRememberedPageIsKeptWithinThePages) {
    const struct {
        int pages;
        int remembered;
        int current;
    } cases[] = {{3, 1, 1}, {3, 7, 2}, {3, -2, 0}, {1, 4, 0}, {0, 3, 0}};
    for (const auto& c : cases) {
        CountedPager counted(c.pages, c.remembered);
        EXPECT_EQ(counted.pager.currentPage(), c.current) << c.pages << " pages, page " << c.remembered;
    }
}

// The scale falls in a straight line from 1 at the middle to 0.55 at 120 pixels away, and stays
// there. At 60 pixels, on either side, half the drop of 0.45 is gone: 1 - 0.225 = 0.775.
TEST(SwipePagerTest, PagesShrinkWithTheirDistanceFromTheMiddle) {
    const struct {
        float x;
        float scale;
    } cases[] = {{512.0f, 1.0f}, {452.0f, 0.775f}, {572.0f, 0.775f}, {392.0f, 0.55f},
                 {192.0f, 0.55f}, {832.0f, 0.55f}, {1500.0f, 0.55f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SwipePager::pageScale(c.x), c.scale) << "x " << c.x;
    }
    CountedPager counted(3, 1);
    // Neighbours rest 320 pixels from the middle, beyond the 120 where shrinking ends, so they are
    // shown at the smallest scale.
    EXPECT_FLOAT_EQ(counted.pager.pageX(0), 192.0f);
    EXPECT_FLOAT_EQ(counted.pager.pageX(1), 512.0f);
    EXPECT_FLOAT_EQ(counted.pager.pageX(2), 832.0f);
}

}  // namespace
