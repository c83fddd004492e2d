#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"

namespace resource {

class Destroyer;

// Something loaded from data once and shared by name (a font, shader, texture, sound, animation). The
// resource manager creates and names it and binds its release path; whoever holds a handle loads it.
class Resource : public base::NoCopy {
public:
    virtual ~Resource() = default;

    // Stores the name, then runs DoInit.
    QVResultEnum Init(const base::WString& name);
    // DoLoad runs once; a call on a loaded resource only warns in the log and succeeds.
    QVResultEnum Load();
    // DoUnLoad runs once; a call on an unloaded resource only warns in the log and succeeds.
    QVResultEnum UnLoad();

    const base::WString& GetName() const { return mName; }
    bool IsLoaded() const { return mLoaded; }

protected:
    Resource() = default;

    virtual QVResultEnum DoInit() { return QV_OK; }
    virtual QVResultEnum DoLoad() = 0;
    virtual QVResultEnum DoUnLoad() = 0;

    // For an object that its owner builds ready to use, outside the manager (the renderer's built-in shaders).
    void MarkLoaded() { mLoaded = true; }

private:
    friend class Destroyer;
    friend class ResourcePtr;

    // Hands the object back to the map of the type it was created under: unloaded, deleted, its entry erased.
    // When that map is gone already, the object unloads and deletes itself.
    QVResultEnum Release();

    base::WString mName;
    bool mLoaded = false;
    // Shared by all counted handles; kept in the object so that a handle never outlives its count.
    int mUseCount = 0;
    Destroyer* mOwner = nullptr;
};

}  // namespace resource
