#pragma once

#include "Core/Render/Buffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace render {

class Render;

// Where a reservation lies: start element in the buffer, elements asked for, and the buffer to draw from.
struct LockRecord {
    uint32_t mStart = 0;
    uint32_t mCount = 0;
    Buffer* mBuffer = nullptr;
};

class BufferDoubleCacheBase {
public:
    virtual ~BufferDoubleCacheBase() = default;
    // QV_FAIL when already begun.
    virtual QVResultEnum BeginFrame() = 0;
    // Unlocks every buffer; QV_FAIL when not begun or when an unlock failed.
    virtual QVResultEnum EndFrame() = 0;

protected:
    bool mBegun = false;
};

// The per-frame pool of dynamic buffers of one type (B: a VertexBuffer<T> or an IndexBuffer<T>) that draw code
// reserves room in. One large buffer serves a frame; requests it cannot take go to extra buffers of the growth
// size, which are kept for later frames. A buffer is locked with discard the first time it is used in a frame
// and unlocked at the frame's end, so the ranges handed out within a frame never overlap.
template <class B>
class BufferDoubleCache : public BufferDoubleCacheBase {
public:
    using Element = typename B::Element;

    static QVResultEnum Create(Render& render, uint32_t cacheSize, uint32_t growthSize,
                               std::unique_ptr<BufferDoubleCache>& out) {
        std::unique_ptr<B> main;
        const QVResultEnum result = B::Create(render, cacheSize, true, main);
        if (result != QV_OK) {
            return result;
        }
        out.reset(new BufferDoubleCache(render, std::move(main), growthSize));
        return QV_OK;
    }

    QVResultEnum BeginFrame() override {
        if (mBegun) {
            return QV_FAIL;
        }
        mBegun = true;
        mSkippedExtras = 0;
        mSkippedBelow = 0;
        mCurrentExtra = nullptr;
        return QV_OK;
    }

    QVResultEnum EndFrame() override {
        if (!mBegun) {
            return QV_FAIL;
        }
        mBegun = false;
        QVResultEnum result = Unlock(*mMain);
        for (const std::unique_ptr<B>& extra : mExtra) {
            if (Unlock(*extra) != QV_OK) {
                result = QV_FAIL;
            }
        }
        return result;
    }

    // Reserves n contiguous elements. QV_FAIL outside a frame, when n exceeds the growth size while no buffer
    // has room (nothing is reserved), or when fewer than n could be granted.
    QVResultEnum Lock(uint32_t n, Element*& data, LockRecord& record) {
        data = nullptr;
        if (!mBegun) {
            return QV_FAIL;
        }
        // Most requests of a frame land in the main buffer, locked by the first of them.
        Buffer* main = mMain->Get();
        if (main->IsLocked() && main->GetFree() >= n) {
            return ReserveLocked(*main, n, data, record);
        }
        // Once it is full they land in the extra buffer that took the last one, where a scan would begin.
        Buffer* current = mCurrentExtra;
        if (current != nullptr && n >= mSkippedBelow && main->GetFree() < n && current->IsLocked() &&
            current->GetFree() >= n) {
            mSkippedBelow = n;
            return ReserveLocked(*current, n, data, record);
        }
        return LockSlow(n, data, record);
    }

    Buffer* GetMain() const { return mMain->Get(); }
    size_t GetExtraCount() const { return mExtra.size(); }

private:
    BufferDoubleCache(Render& render, std::unique_ptr<B> main, uint32_t growthSize)
        : mRender(render), mMain(std::move(main)), mGrowthSize(growthSize) {}

    // A buffer this frame has locked, with room for n.
    static QVResultEnum ReserveLocked(Buffer& buffer, uint32_t n, Element*& data, LockRecord& record) {
        record = {buffer.GetUsed(), n, &buffer};
        data = static_cast<Element*>(buffer.AllocateLocked(n));
        return QV_OK;
    }

    static QVResultEnum Reserve(Buffer& buffer, uint32_t n, Element*& data, LockRecord& record) {
        record = {buffer.GetUsed(), n, &buffer};
        void* room = nullptr;
        uint32_t granted = 0;
        const QVResultEnum result = buffer.Allocate(n, room, granted);
        data = static_cast<Element*>(room);
        return result == QV_OK && granted == n ? QV_OK : QV_FAIL;
    }

    QVResultEnum LockSlow(uint32_t n, Element*& data, LockRecord& record) {
        Buffer* buffer = FindRoom(n);
        if (buffer == nullptr) {
            if (n > mGrowthSize) {
                return QV_FAIL;
            }
            std::unique_ptr<B> extra;
            const QVResultEnum result = B::Create(mRender, mGrowthSize, true, extra);
            if (result != QV_OK) {
                return result;
            }
            buffer = extra->Get();
            mExtra.push_back(std::move(extra));
            mCurrentExtra = buffer;
        }
        if (!buffer->IsLocked()) {
            const QVResultEnum result = buffer->Lock();
            if (result != QV_OK) {
                return result;
            }
        }
        return Reserve(*buffer, n, data, record);
    }

    // The main buffer, else the first extra buffer with room for n.
    Buffer* FindRoom(uint32_t n) {
        if (mMain->Get()->GetFree() >= n) {
            return mMain->Get();
        }
        // Room only shrinks within a frame: extras that had less than some n then still have, and a scan for
        // as much or more can start after them. Keeps a frame of many extra buffers linear.
        size_t index = n >= mSkippedBelow ? mSkippedExtras : 0;
        while (index < mExtra.size() && mExtra[index]->Get()->GetFree() < n) {
            ++index;
        }
        mSkippedExtras = index;
        mSkippedBelow = n;
        mCurrentExtra = index < mExtra.size() ? mExtra[index]->Get() : nullptr;
        return mCurrentExtra;
    }

    static QVResultEnum Unlock(B& buffer) { return buffer.Get()->IsLocked() ? buffer.Get()->Unlock() : QV_OK; }

    Render& mRender;
    std::unique_ptr<B> mMain;
    uint32_t mGrowthSize;
    std::vector<std::unique_ptr<B>> mExtra;  // in creation order, never trimmed
    // The first mSkippedExtras extra buffers have room for fewer than mSkippedBelow elements.
    size_t mSkippedExtras = 0;
    uint32_t mSkippedBelow = 0;
    Buffer* mCurrentExtra = nullptr;  // the extra buffer at mSkippedExtras, once a scan has reached it
};

}  // namespace render
