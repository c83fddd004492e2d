#pragma once

#include "Core/App/Application.h"
#include "Core/Base/DeferredDeleteManager.h"

#include <tinyxml2.h>

#include <cstdint>
#include <memory>

namespace base {
class ImageInfo;
}
namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
}
namespace render {
class Image;
class Render;
}

namespace framework {

// The engine's application for games: sets up the data root, the user-data folder and the log, reads the
// engine configuration and hands over to the game's hooks.
class GameApplication : public app::Application, public base::DeferredDeleteManager {
public:
    GameApplication();
    ~GameApplication() override;

    QVResultEnum Init() override;
    // Once per pass of the run loop, after the frame: also delivers the sound system's syncs (music fades and
    // track ends), so the music changes on this thread.
    QVResultEnum Update(float dt) override;

    const base::WString& GetCaption() const { return mCaption; }
    bool IsWindowed() const { return mWindowed; }
    const tinyxml2::XMLDocument& GetConfig() const { return mConfig; }
    render::Render* GetRender() const { return mRender; }

    // The image of that name, or of that layer of a layered document when a container is given; null when it
    // does not load.
    std::unique_ptr<render::Image> LoadImage(const base::WString& name, file::ImageContainer* container);
    // An image layer owning the image: moved to the image's document position when place is set, its
    // description copied to info when given. The load's failure is returned and nothing is made then.
    QVResultEnum CreateImageLayer(const base::WString& name, file::ImageContainer* container,
                                  layer::ImageLayer*& out, bool place, base::ImageInfo* info);

protected:
    // The game's share of start-up: before the window exists, and last.
    virtual QVResultEnum PreInit() { return QV_OK; }
    virtual QVResultEnum InitGame() = 0;

    base::WString mCompany;
    base::WString mProduct;
    base::WString mCaption;
    uint32_t mDesignWidth = 0;
    uint32_t mDesignHeight = 0;
    uint32_t mMaxDesignWidth = 0;
    bool mWindowed = true;
    tinyxml2::XMLDocument mConfig;
    // What images are loaded with; not owned, null until there is one.
    render::Render* mRender = nullptr;

private:
    QVResultEnum LoadImage(const base::WString& name, file::ImageContainer* container, render::Image& out,
                           base::ImageInfo* info);
    QVResultEnum SetDataRoot();
    QVResultEnum ReadConfig();
};

}  // namespace framework
