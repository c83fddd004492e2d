/*
 * Moves a row of pages with one signed offset in design units: positive shifts them left, towards
 * the next page, and negative right. A press starts at beginDrag, drag adds to the offset, and
 * release or step picks the page and a slide that update runs back to zero. pageX and pageScale
 * turn the offset into places and sizes for draw. A page change renumbers the current page and
 * moves the offset by one page width together, so nothing jumps on screen.
 */
#include "ui/SwipePager.h"

#include "Core/Math/Transform2D.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// Side pages reach their smallest size this far from the middle.
constexpr float kShrinkDistance = 120.0f;
constexpr float kTextScale = 0.8f;
constexpr float kTextWrap = 320.0f;
constexpr float kBadgeWrap = 270.0f;
constexpr float kBadgeRight = 0.4f;
constexpr float kBadgeUp = 180.0f;

math::Transform2D placed(float x, float y, float scale) {
    math::Transform2D transform;
    transform.Scale(scale, scale);
    transform.Translate(x, y);
    return transform;
}

// Draws nothing without a font or text, and keeps the colour the caller has set.
void drawCentredText(render::Graphics& graphics, const resource::ResourcePtr& font, const base::WString& text,
                     float wrap, float x, float y, float scale) {
    auto* chosen = font.As<render::Font>();
    if (chosen == nullptr || text.empty()) {
        return;
    }
    graphics.SetFont(chosen);
    auto draw = graphics.DrawTextWrapped(text, wrap, 0.0f, render::LINE_ALIGN_CENTER, true);
    draw->mHAlign = render::ALIGN_CENTER;
    draw->mVAlign = render::ALIGN_CENTER;
    draw.Transform(placed(x, y, scale));
}

}  // namespace

void SwipePager::setCurrentPage(int page) {
    // std::clamp needs its low bound not above its high one, and without pages the high one would
    // be -1.
    mCurrentPage = mPages.empty() ? 0 : std::clamp(page, 0, pageCount() - 1);
}

void SwipePager::beginDrag(float x, float y) {
    // The offset stays as it is, so a press during a slide catches the pages where they stand.
    mState = kDragging;
    mPressTime = 0.0f;
    mLastX = x;
    mLastY = y;
    if (onDragStarted) {
        onDragStarted();
    }
}

void SwipePager::drag(float x, float y) {
    if (mState != kDragging) {
        return;
    }
    // Moving from 500 to 470 adds 30, which puts the pages 30 further left.
    mOffset += mLastX - x;
    mLastX = x;
    mLastY = y;
    // No rubber band past the ends; without pages nothing moves at all.
    const float reach = static_cast<float>(std::max(pageCount() - 1, 0)) * kPageWidth;
    mOffset = std::clamp(mOffset, -reach, reach);
    if ((mCurrentPage == 0 && mOffset < 0.0f) || (mCurrentPage >= pageCount() - 1 && mOffset > 0.0f)) {
        mOffset = 0.0f;
    }
}

// A release during a slide would count the slide's offset as a drag and turn the page back.
void SwipePager::release() {
    if (mState != kDragging) {
        return;
    }
    // A press without movement still ends through finishSlide, so onSlideFinished answers the
    // earlier onDragStarted.
    if (mOffset == 0.0f) {
        finishSlide();
        return;
    }
    // This is the way back to rest, kept when the drag was too short or no page lies on that side;
    // changePage overwrites it otherwise.
    mState = mOffset > 0.0f ? kSlidingDown : kSlidingUp;
    const bool flick = mPressTime < kFlickTime;
    if (mOffset > kPageWidth / 4.0f || (flick && mOffset > 0.0f)) {
        if (mCurrentPage < pageCount() - 1) {
            // An offset of 100 passes the quarter page of 80 and becomes -220 on the next page.
            // That page stood at 320 + 512 - 100 = 732 and now stands at 512 + 220 = 732.
            changePage(mCurrentPage + 1, mOffset - kPageWidth);
        }
    } else if (mOffset < -kPageWidth / 4.0f || (flick && mOffset < 0.0f)) {
        if (mCurrentPage > 0) {
            changePage(mCurrentPage - 1, mOffset + kPageWidth);
        }
    }
}

bool SwipePager::step(int direction) {
    const int target = mCurrentPage + direction;
    if (target < 0 || target >= pageCount()) {
        return false;
    }
    if (onDragStarted) {
        onDragStarted();
    }
    // The new page starts one full page off the middle, at 192 for a step left or 832 for a step
    // right, which is where it rests as a neighbour.
    changePage(target, direction < 0 ? kPageWidth : -kPageWidth);
    return true;
}

// The slide runs towards rest from wherever the pages stand, also after a drag of more than a page.
void SwipePager::changePage(int page, float offset) {
    mCurrentPage = page;
    // The sign decides, not the page's direction: a drag of 400 leaves 80 after the change, which
    // must still slide down.
    mState = offset > 0.0f ? kSlidingDown : kSlidingUp;
    mOffset = offset;
    // Called last, so a listener that asks for the page, offset or state gets the new values.
    if (onPageChanged) {
        onPageChanged(mCurrentPage);
    }
}

void SwipePager::finishSlide() {
    mOffset = 0.0f;
    mState = kIdle;
    if (onSlideFinished) {
        onSlideFinished();
    }
}

void SwipePager::update(float dt) {
    mPressTime += dt;
    if (mState == kSlidingDown) {
        mOffset -= kSlideSpeed * dt;
        // The step that crosses zero ends the slide, and finishSlide cuts off the overshoot.
        if (mOffset < 0.0f) {
            finishSlide();
        }
    } else if (mState == kSlidingUp) {
        mOffset += kSlideSpeed * dt;
        if (mOffset > 0.0f) {
            finishSlide();
        }
    }
}

float SwipePager::pageX(int index) const {
    return static_cast<float>(index - mCurrentPage) * kPageWidth + (kCentreX - mOffset);
}

// Falls in a straight line from 1 in the middle to 0.775 at 60 units and 0.55 from 120 on, so
// neighbours at rest, 320 away, have the smallest size.
float SwipePager::pageScale(float x) {
    const float distance = std::fabs(kCentreX - x);
    return 1.0f - kShrinkFactor * std::min(distance / kShrinkDistance, 1.0f);
}

void SwipePager::setFonts(resource::ResourcePtr textFont, resource::ResourcePtr badgeFont, base::WString badgeText) {
    mTextFont = std::move(textFont);
    mBadgeFont = std::move(badgeFont);
    mBadgeText = std::move(badgeText);
}

void SwipePager::draw(render::Graphics& graphics) const {
    for (int i = 0; i < pageCount(); ++i) {
        const float x = pageX(i);
        // Pages beyond the neighbours of the neighbours lie outside the design width.
        if (std::fabs(x - kCentreX) < 3.0f * kPageWidth) {
            drawPage(graphics, mPages[static_cast<size_t>(i)], x);
        }
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void SwipePager::drawPage(render::Graphics& graphics, const Page& page, float x) const {
    const float scale = pageScale(x);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    if (page.plate != nullptr) {
        drawImageCentred(graphics, page.plate->image, placed(x, kCentreY, scale));
    }
    if (page.overlay != nullptr) {
        drawImageCentred(graphics, page.overlay->image, placed(x, kCentreY, scale));
    }
    drawCentredText(graphics, mTextFont, page.text, kTextWrap, x, kCentreY, kTextScale * scale);
    if (page.badge != nullptr) {
        // The badge's distance shrinks with the plate, so it keeps its place on it: 128 right and
        // 180 up at full size, 70.4 and 99 at scale 0.55.
        const float badgeX = x + kPageWidth * kBadgeRight * scale;
        const float badgeY = kCentreY - kBadgeUp * scale;
        graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        drawImageCentred(graphics, page.badge->image, placed(badgeX, badgeY, scale));
        drawCentredText(graphics, mBadgeFont, mBadgeText, kBadgeWrap, badgeX, badgeY, scale);
    }
}
