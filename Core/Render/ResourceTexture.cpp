/*
 * Loads an image into a device texture, or ties an atlas entry to the resource that holds its
 * pixels. Without a container the resource name is opened through the file manager; with one, the
 * named layer supplies the image info and then either a stream to decode or an atlas to load.
 * DoLoad reads what SetRender and SetContainer stored, so both have to be called before loading.
 * Callers that draw go through GetRootTexture, because an entry has no texture of its own.
 */
#include "Core/Render/ResourceTexture.h"

#include "Core/Base/Log.h"
#include "Core/Base/Path.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"

namespace resource {

ResourceTexture::ResourceTexture() = default;

ResourceTexture::~ResourceTexture() = default;

void ResourceTexture::SetContainer(file::ImageContainer* container, const base::WString& nameInContainer) {
    mContainer = container;
    mNameInContainer = nameInContainer;
}

render::Texture* ResourceTexture::GetRootTexture() const {
    const ResourceTexture* texture = this;
    // Atlases may nest: an entry whose parent is itself an entry climbs two steps. The result is
    // null when the last parent has no texture.
    while (texture->mAtlasParent) {
        texture = texture->mAtlasParent.As<ResourceTexture>();
    }
    return texture->mTexture.get();
}

QVResultEnum ResourceTexture::DoLoad() {
    if (mRender == nullptr) {
        return QV_FAIL;
    }
    int index = 0;
    std::unique_ptr<file::FileInfo> found;
    if (mContainer != nullptr) {
        std::unique_ptr<file::ImageFileInfo> layer = mContainer->OpenImageFile(mNameInContainer, kExtensions, &index);
        if (!layer) {
            QV_LOG(u"No image '%s' in '%s'\n", mNameInContainer, mContainer->GetPath());
            return QV_FAIL;
        }
        // The casts limit the assignment to the ImageInfo base, leaving the resource state and
        // this class's own members alone.
        static_cast<base::ImageInfo&>(*this) = static_cast<const base::ImageInfo&>(*layer);
        if (mInAtlas) {
            return LoadAtlasParent();
        }
        found = std::move(layer);
    } else {
        found = file::FileManager::GetInstance()->Open(GetName(), kExtensions, &index);
        if (!found) {
            QV_LOG(u"No image '%s'\n", GetName());
            return QV_FAIL;
        }
    }
    std::unique_ptr<base::Stream> stream = found->Open();
    if (!stream) {
        QV_LOG(u"Cannot open image '%s'\n", found->mPath);
        return QV_FAIL;
    }
    // Index 0 takes the ending from the path that was found; a higher index names the table entry
    // that matched, so 2 gives ".jpg".
    const base::WString extension =
        index == 0 ? base::GetFileExtension(found->mPath) : base::WString(kExtensions[static_cast<size_t>(index)]);
    const QVResultEnum result = LoadImage(*stream, extension, mContainer != nullptr);
    if (result != QV_OK) {
        QV_LOG(u"Cannot load image '%s'\n", found->mPath);
    }
    return result;
}

QVResultEnum ResourceTexture::LoadAtlasParent() {
    mAtlasParent = ResourceManager::GetInstance()->Get<ResourceTexture>(mAtlasPath);
    if (!mAtlasParent) {
        return QV_FAIL;
    }
    auto* parent = mAtlasParent.As<ResourceTexture>();
    // The parent's own DoLoad fails without a renderer, so it is passed on first. A parent that is
    // already loaded is not loaded again.
    parent->SetRender(mRender);
    const QVResultEnum result = parent->IsLoaded() ? QV_OK : parent->Load();
    if (result != QV_OK) {
        mAtlasParent.Release();
    }
    return result;
}

QVResultEnum ResourceTexture::LoadImage(base::Stream& stream, const base::WString& extension, bool fromContainer) {
    std::unique_ptr<render::ImageData> image =
        render::ImageLoader::GetInstance()->Load(stream, extension, fromContainer ? this : nullptr);
    if (!image) {
        return QV_FAIL;
    }
    // A plain file has no layer info, so its size comes from the decoded pixels; a container image
    // keeps the rectangle copied in DoLoad.
    if (!fromContainer) {
        mRect.w = static_cast<float>(image->GetWidth());
        mRect.h = static_cast<float>(image->GetHeight());
    }
    std::unique_ptr<render::Texture> texture;
    QVResultEnum result = mRender->CreateTexture(texture);
    if (result == QV_OK) {
        result = texture->CreateFromImage(*image);
    }
    // The member is set only after creation and upload both succeed; otherwise the local pointer
    // deletes the partial texture.
    if (result == QV_OK) {
        mTexture = std::move(texture);
    }
    return result;
}

QVResultEnum ResourceTexture::DoUnLoad() {
    mTexture.reset();
    mAtlasParent.Release();
    return QV_OK;
}

}  // namespace resource
