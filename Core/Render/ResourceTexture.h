#pragma once

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Stream.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourcePtr.h"

#include <memory>
#include <string_view>

namespace file {
class ImageContainer;
}

namespace render {
class Render;
class Texture;
}  // namespace render

namespace resource {

// An image as a shared resource named by its path: found with the texture extensions, decoded, and uploaded
// into a device texture; or an entry of an atlas, which draws from its atlas's texture.
class ResourceTexture : public Resource, public base::ImageInfo {
public:
    // Tried in this order after every image name.
    static constexpr std::u16string_view kExtensions[] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};

    ResourceTexture();
    ~ResourceTexture() override;

    void SetRender(render::Render* render) { mRender = render; }
    // Looks the image up in a layered document instead of the file system; the container must outlive the load.
    void SetContainer(file::ImageContainer* container, const base::WString& nameInContainer);

    // The device texture: null for an atlas entry or an unloaded image.
    render::Texture* GetTexture() const { return mTexture.get(); }
    // The texture drawn from: that of the last atlas parent, else this one's.
    render::Texture* GetRootTexture() const;

protected:
    QVResultEnum DoLoad() override;
    QVResultEnum DoUnLoad() override;

private:
    QVResultEnum LoadAtlasParent();
    QVResultEnum LoadImage(base::Stream& stream, const base::WString& extension, bool fromContainer);

    ResourcePtr mAtlasParent;
    render::Render* mRender = nullptr;
    std::unique_ptr<render::Texture> mTexture;
    file::ImageContainer* mContainer = nullptr;
    base::WString mNameInContainer;
};

}  // namespace resource
