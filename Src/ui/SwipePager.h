#pragma once

#include "Core/Base/WideString.h"
#include "Core/Resource/ResourcePtr.h"
#include "td/sprites/TDFrameEntry.h"

#include <functional>
#include <memory>
#include <vector>

namespace render {
class Graphics;
}

// A horizontal pager of plates: the current page stands large in the middle of the design width, its
// neighbours smaller beside it. A drag shifts the pages; the release either changes the page (past a
// quarter page, or a quick flick) or slides them back to rest.
class SwipePager {
public:
    enum State { kIdle = 0, kDragging = 1, kSlidingDown = 2, kSlidingUp = 3 };

    struct Page {
        std::unique_ptr<TDFrameEntry> plate;
        const TDFrameEntry* overlay = nullptr;  // shared, not owned
        const TDFrameEntry* badge = nullptr;    // shared, not owned
        base::WString text;
    };

    static constexpr float kShrinkFactor = 0.45f;
    static constexpr float kPageWidth = 320.0f;
    static constexpr float kSlideSpeed = 800.0f;
    static constexpr float kFlickTime = 0.3f;
    static constexpr float kCentreX = 512.0f;
    static constexpr float kCentreY = 384.0f;

    void addPage(Page page) { mPages.push_back(std::move(page)); }
    int pageCount() const { return static_cast<int>(mPages.size()); }
    const Page& page(int index) const { return mPages[static_cast<size_t>(index)]; }
    // Kept within the pages (0 without any): the remembered page may be gone.
    void setCurrentPage(int page);
    int currentPage() const { return mCurrentPage; }
    float offset() const { return mOffset; }
    int state() const { return mState; }
    // Nothing moves: at rest, or pressed without the pages shifted yet.
    bool isIdle() const { return mState == kIdle || (mState == kDragging && mOffset == 0.0f); }

    void beginDrag(float x, float y);
    void drag(float x, float y);
    // Ends a drag; a release while nothing is dragged changes nothing.
    void release();
    void update(float dt);
    // One page to the left (-1) or right (+1) with a slide; false, and nothing done, without a page there.
    bool step(int direction);

    // The page's centre and drawing scale at the current offset.
    float pageX(int index) const;
    static float pageScale(float x);

    // The fonts of the page texts and of the badge's word.
    void setFonts(resource::ResourcePtr textFont, resource::ResourcePtr badgeFont, base::WString badgeText);
    void draw(render::Graphics& graphics) const;

    std::function<void(int)> onPageChanged;
    std::function<void()> onDragStarted;
    std::function<void()> onSlideFinished;

private:
    void changePage(int page, float offset);
    void finishSlide();
    void drawPage(render::Graphics& graphics, const Page& page, float x) const;

    std::vector<Page> mPages;
    float mLastX = 0.0f;
    float mLastY = 0.0f;
    int mCurrentPage = 0;
    float mOffset = 0.0f;
    float mPressTime = 0.0f;
    int mState = kIdle;
    resource::ResourcePtr mTextFont;
    resource::ResourcePtr mBadgeFont;
    base::WString mBadgeText;
};
