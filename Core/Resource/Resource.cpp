/*
 * Keeps the loaded flag in step with the DoLoad and DoUnLoad hooks, and ends a resource's life
 * either through its owning map or by itself.
 */
#include "Core/Resource/Resource.h"

#include "Core/Base/Log.h"
#include "Core/Resource/Destroyer.h"

namespace resource {

QVResultEnum Resource::Init(const base::WString& name) {
    mName = name;
    return DoInit();
}

QVResultEnum Resource::Load() {
    if (mLoaded) {
        QV_LOG(u"Trying to Load already loaded resource '%s'.\n", base::LogStyle{}, mName);
        return QV_OK;
    }
    const QVResultEnum result = DoLoad();
    // A failed DoLoad leaves the flag false, so a later Load tries again.
    if (result == QV_OK) {
        mLoaded = true;
    }
    return result;
}

QVResultEnum Resource::UnLoad() {
    if (!mLoaded) {
        QV_LOG(u"Trying to UnLoad already unloaded resource '%s'.\n", base::LogStyle{}, mName);
        return QV_OK;
    }
    const QVResultEnum result = DoUnLoad();
    if (result == QV_OK) {
        mLoaded = false;
    }
    return result;
}

QVResultEnum Resource::Release() {
    if (mOwner != nullptr) {
        // On success the map has deleted this object, so no member may be touched after the call.
        return mOwner->ReleaseResource(this);
    }
    if (mLoaded) {
        const QVResultEnum result = UnLoad();
        if (result != QV_OK) {
            return result;
        }
    }
    delete this;
    return QV_OK;
}

}  // namespace resource
