#pragma once

#include "Core/Base/Log.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Resource/ResourcePtr.h"

// The named resource of the resource manager, bound to the renderer and loaded on its first request; a
// failed load is logged and leaves the resource unloaded.
template <class T>
resource::ResourcePtr LoadRenderResource(const base::WString& name, render::Render* render) {
    resource::ResourcePtr handle = resource::ResourceManager::GetInstance()->Get<T>(name);
    if (T* resource = handle.As<T>(); resource != nullptr && !resource->IsLoaded()) {
        resource->SetRender(render);
        if (resource->Load() != QV_OK) {
            QV_LOG(u"'%s' cannot be loaded\n", base::MakeLogStyle(u"error"), name);
        }
    }
    return handle;
}
