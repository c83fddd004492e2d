/*
 * Chooses one of three decoders, opens it on the stream and hands it over with its size known and
 * its pixels still to be read.
 */
#include "Core/Render/ImageLoader.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Render/ImageDataDDS.h"
#include "Core/Render/ImageDataDevil.h"
#include "Core/Render/ImageDataRaw.h"

#include <IL/il.h>

namespace render {

ImageLoader::ImageLoader() {
    ilInit();
}

ImageLoader::~ImageLoader() {
    ilShutDown();
}

std::unique_ptr<ImageData> ImageLoader::Load(base::Stream& stream, const base::WString& extension,
                                             const base::ImageInfo* info) {
    std::unique_ptr<ImageData> image;
    // Longer extensions are cut to four characters: ".jpeg" becomes ".jpe", which matches nothing
    // and gives null.
    const base::WString kind = extension.substr(0, 4);
    // Tested first, so a layer's extension plays no part. The decoder keeps its own copy of the
    // info.
    if (info != nullptr && info->mFromPsd) {
        image = std::make_unique<ImageDataRaw>(*info);
    } else if (kind == u".dds") {
        image = std::make_unique<ImageDataDDS>();
    } else if (kind == u".bmp" || kind == u".gif" || kind == u".jpg" || kind == u".png" || kind == u".tga") {
        image = std::make_unique<ImageDataDevil>();
    } else {
        return nullptr;
    }
    // An image that cannot be opened has no size, and no texture can be made of it.
    if (image->Open(stream, kind) != QV_OK) {
        return nullptr;
    }
    return image;
}

}  // namespace render
