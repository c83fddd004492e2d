/*
 * Builds one pager page per episode and lets the player swipe, step with arrows or enter an
 * episode. A press that misses the buttons arms a swipe, moves begin and feed the drag, and the
 * release ends it. The pager reports back through callbacks, which rewrite the episode name and
 * switch the play button's phase; update turns that phase into opacity. hitTest answers clicks
 * from the pager's state and current page.
 */
#include "ui/HUDEpisodeSelectPager.h"

#include "Core/Base/Format.h"
#include "Core/File/ImageContainer.h"
#include "Core/Math/RectF.h"
#include "Core/Render/Graphics.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"

#include <string>

namespace {

const char16_t* const kLayoutPath = u"td/episode_select";
// The pages are cut off beside the side art.
const math::RectF kPagerStrip{40.0f, 0.0f, 940.0f, 768.0f};
// A drag only starts between these heights, around the plates.
constexpr int kDragTop = 176;
constexpr int kDragBottom = 574;
// A click here while the pages rest enters the middle episode.
constexpr int kPlayLeft = 323;
constexpr int kPlayRight = 701;
constexpr int kPlayTop = 201;
constexpr int kPlayBottom = 569;
// The play button fades in or out in a quarter of a second.
constexpr float kFadeRate = 4.0f;

base::WString decimal(int value) {
    return base::FormatString(u"%d", value);
}

std::unique_ptr<TDFrameEntry> frameOf(file::ImageContainer* layout, const base::WString& layer) {
    return layout != nullptr ? TDFrameEntry::createFromPsdLayer(*layout, layer) : nullptr;
}

}  // namespace

HUDEpisodeSelectPager::HUDEpisodeSelectPager(TDMap& map)
    : HUDWindow(board_fonts::windowFonts()), mMap(map), mPager(std::make_unique<SwipePager>()) {
    loadLayout(kLayoutPath);
    // Loaded before the pages, which keep bare pointers to these two frames.
    mLockFrame = frameOf(layout.get(), u"plates/lock");
    mNewFrame = frameOf(layout.get(), u"plates/new");
    LocalStrings& strings = *LocalStrings::instance();
    mPager->setFonts(board_fonts::get(board_fonts::kMain80), board_fonts::get(board_fonts::kMain42_3),
                     strings.get(u"episodeSelectNew"));
    for (int episode = 0; episode < mMap.getEpisodeCount(); ++episode) {
        addPage(episode);
    }
    mPager->setCurrentPage(mMap.mProfile->getLastEpisode());
    // The handler is set after the starting page is chosen, so the first name is written by the
    // direct call below.
    mPager->onPageChanged = [this](int page) { showEpisodeName(page); };
    mPager->onDragStarted = [this] {
        if (mPlayPhase != kPlayHidden) {
            mPlayPhase = kPlayFadingOut;
        }
    };
    mPager->onSlideFinished = [this] { mPlayPhase = kPlayFadingIn; };
    showEpisodeName(mPager->currentPage());
    setText(u"caption", strings.get(u"episodes_caption"));
    setText(u"stars", decimal(mMap.mProfile->countStars(-1)) + u"/" + decimal(3 * mMap.getTotalLevelCount()));
}

HUDEpisodeSelectPager::~HUDEpisodeSelectPager() = default;

void HUDEpisodeSelectPager::addPage(int episode) {
    SwipePager::Page page;
    // Plate layers count from 1: episode 0 uses "plates/chapter_01".
    page.plate = frameOf(layout.get(), u"plates/chapter_0" + decimal(episode + 1));
    const bool unlocked = mMap.isEpisodeUnlocked(episode);
    const int levels = mMap.getLevelCount(episode);
    LocalStrings& strings = *LocalStrings::instance();
    // The star price is for locked episodes that have levels. A level count of -1 gives the
    // coming-soon text, locked or not, and a count of 0 gives no text.
    if (unlocked || levels <= 0) {
        if (levels == -1) {
            page.text = strings.get(u"comingSoon");
        }
    } else {
        page.text = base::FormatString(strings.get(u"unlockEpisodeText"), mMap.getStarsToUnlock(episode));
    }
    if (!unlocked) {
        // One unfinished list is enough for the badge: 7 levels opened of 10 shows it even when
        // the hardcore levels are all opened.
        page.overlay = mLockFrame.get();
    } else if (mMap.mProfile->getEpisodeVisited(episode, 1) < levels ||
               mMap.mProfile->getEpisodeVisited(episode, TDMap::kHardcoreMode) < mMap.getHardcoreLevelCount(episode)) {
        page.badge = mNewFrame.get();
    }
    mPager->addPage(std::move(page));
}

void HUDEpisodeSelectPager::showEpisodeName(int page) {
    const base::WString key = mMap.isHardcore() ? u"episodeHardcore" : u"episode";
    setText(u"levelName", LocalStrings::instance()->get(key + decimal(page)));
}

void HUDEpisodeSelectPager::draw(render::Graphics& graphics) {
    drawImages(graphics);
    // The scissor is meant for the pager alone and must be off again before the buttons and texts,
    // or they would be clipped too.
    graphics.SetScissorRect(kPagerStrip);
    mPager->draw(graphics);
    graphics.DisableScissor();
    drawButtons(graphics);
    drawTexts(graphics);
}

void HUDEpisodeSelectPager::update(float dt) {
    HUDWindow::update(dt);
    // Moves the pager first, so the page and the phase read below include any change its callbacks
    // make in this step.
    mPager->update(dt);
    const int current = mPager->currentPage();
    if (TDButtonFrame* left = findButton(u"arrow_left")) {
        left->visible = current > 0;
    }
    if (TDButtonFrame* right = findButton(u"arrow_right")) {
        right->visible = current < mPager->pageCount() - 1;
    }
    if (mPlayPhase == kPlayFadingOut) {
        mPlayAlpha -= kFadeRate * dt;
        // Clamped to exactly 0, because the visibility test below compares with 0; a negative rest
        // would leave the button visible.
        if (mPlayAlpha < 0.0f) {
            mPlayAlpha = 0.0f;
            mPlayPhase = kPlayHidden;
        }
    } else if (mPlayPhase == kPlayFadingIn) {
        mPlayAlpha += kFadeRate * dt;
        if (mPlayAlpha > 1.0f) {
            mPlayAlpha = 1.0f;
            mPlayPhase = kPlayShown;
        }
    } else if (mPlayPhase == kPlayShown) {
        mPlayAlpha = 1.0f;
    }
    if (TDButtonFrame* play = findButton(u"play")) {
        if (mPlayPhase != kPlayHidden) {
            play->color = {1.0f, 1.0f, 1.0f, mPlayAlpha};
        }
        play->visible = mPlayAlpha != 0.0f;
    }
}

void HUDEpisodeSelectPager::onMouseDown(int x, int y) {
    // Only a press that hits no button arms the swipe, so dragging off an arrow does not turn
    // pages.
    mSwipeArmed = HUDWindow::onClick(x, y).empty();
}

void HUDEpisodeSelectPager::onMouseMove(int x, int y) {
    HUDWindow::onMouseMove(x, y);
    if (!mSwipeArmed) {
        return;
    }
    // The height limits apply to the start alone: once the pager has left idle, a drag begun at y
    // 300 goes on at y 600.
    if (mPager->state() != SwipePager::kIdle) {
        mPager->drag(static_cast<float>(x), static_cast<float>(y));
    } else if (y >= kDragTop && y <= kDragBottom) {
        mPager->beginDrag(static_cast<float>(x), static_cast<float>(y));
    }
}

void HUDEpisodeSelectPager::onMouseUp(int /*x*/, int /*y*/) {
    if (mSwipeArmed) {
        mPager->release();
    }
    mSwipeArmed = false;
}

bool HUDEpisodeSelectPager::inPlayArea(int x, int y) const {
    return x >= kPlayLeft && x <= kPlayRight && y >= kPlayTop && y <= kPlayBottom;
}

int HUDEpisodeSelectPager::hitTest(int x, int y) {
    const base::WString name = onClick(x, y);
    const bool idle = mPager->isIdle();
    // The middle area counts only with no button under the click and the pages at rest, while the
    // play button itself counts in motion too. A locked episode gives -1.
    if (name == u"play" || (name.empty() && idle && inPlayArea(x, y))) {
        const int current = mPager->currentPage();
        return mMap.isEpisodeUnlocked(current) ? current : -1;
    }
    // Arrow clicks while the pages move are dropped. A step still returns -1, as no episode is
    // entered.
    if (idle && (name == u"arrow_left" || name == u"arrow_right")) {
        mPager->step(name == u"arrow_left" ? -1 : 1);
    }
    return -1;
}
