// Single layers of a layout folder put on screen layers, and screen layers taken out of their parents.

#include "Core/Base/Encoding.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Render/ResourceTexture.h"
#include "Core/Resource/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/sprites/TDFrameEntry.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A screen's layout: two pictures in a folder, and a layer whose picture is missing.
const char* kLayout = R"(<Layers>
  <Layer name="panel/icon" x="40" y="30" width="8" height="4"/>
  <Layer name="panel/badge" x="100" y="60" width="8" height="4"/>
  <Layer name="panel/lost" x="7" y="9" width="8" height="4"/>
</Layers>)";

// Members are destroyed in reverse order, so the container goes first, then the working directory
// is restored before its temporary folder is removed. Keep mCwd after mDir, since it is
// initialised from that folder's path.
class TDPsdLayerTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string picture = test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/textures/source.png");
        mDir.Write("td/ui/layers.xml", kLayout);
        mDir.Write("td/ui/panel/icon.png", picture);
        mDir.Write("td/ui/panel/badge.png", picture);
        ASSERT_EQ(mRecording.Init(), QV_OK);
        // The renderer is set before a test loads its pictures. TDResources is shared by the whole
        // process, so what is set here lasts until it is reset.
        TDResources::instance()->setRender(&mRecording.Render());
        mContainer = file::FileManager::GetInstance()->OpenImageContainer(u"td/ui");
        ASSERT_NE(mContainer, nullptr);
    }
    // This runs before the fixture's members are destroyed, so the shared object does not keep a
    // pointer to a renderer that is gone.
    void TearDown() override { TDResources::instance()->setRender(nullptr); }

    // A counted handle on the texture of a layer's picture: its use count tells who else holds it.
    resource::ResourcePtr probe(const base::WString& layerPath) const {
        // The key is the container's path followed by the layer's path and must match the one
        // under which the picture was loaded; otherwise the probe would hold a different texture
        // and its count would say nothing about the layer.
        return resource::ResourceManager::GetInstance()->Get<resource::ResourceTexture>(mContainer->GetPath() +
                                                                                        layerPath);
    }

    test::RecordingRender mRecording;  // outlives every picture
    test::TempDir mDir;
    test::ScopedCurrentDirectory mCwd{mDir.Path()};
    std::unique_ptr<file::ImageContainer> mContainer;
};

TEST_F(TDPsdLayerTest, TheLayerOwnsThePictureAndStandsAtTheLayersPositionMinusTheOrigin) {
    // Declared outside the block so that the probe outlives the layer and can show the count
    // falling from 2 to 1.
    resource::ResourcePtr badge;
    {
        layer::ImageLayer target;
        // A depth other than zero is set first, to show that placing the picture resets it to 0.
        target.SetZ(3.0f);
        ASSERT_TRUE(setLayerImageFromPsd(target, mContainer.get(), u"panel/icon", {10.0f, 5.0f}));
        ASSERT_NE(target.GetImage(), nullptr);
        EXPECT_EQ(target.GetImage()->GetWidth(), 8);
        // The layout position minus the origin: 40 - 10 = 30 and 30 - 5 = 25.
        EXPECT_EQ(target.GetPosition(), math::Point3(30.0f, 25.0f, 0.0f));
        resource::ResourcePtr icon = probe(u"panel/icon");
        EXPECT_EQ(icon.GetUseCount(), 2) << "the layer's picture and this probe";

        // A second picture replaces the first, which the layer lets go of.
        ASSERT_TRUE(setLayerImageFromPsd(target, mContainer.get(), u"panel/badge", {0.0f, 0.0f}));
        // The probe is now the sole holder of the icon's texture, so the replaced picture has been
        // freed and not leaked.
        EXPECT_EQ(icon.GetUseCount(), 1);
        EXPECT_EQ(target.GetPosition(), math::Point3(100.0f, 60.0f, 0.0f));
        badge = probe(u"panel/badge");
        EXPECT_EQ(badge.GetUseCount(), 2);
    }
    EXPECT_EQ(badge.GetUseCount(), 1) << "the picture goes with its layer";
}

TEST_F(TDPsdLayerTest, TheTransformIsMarkedChangedOnlyWhenThePositionChanges) {
    layer::ImageLayer target;
    ASSERT_TRUE(setLayerImageFromPsd(target, mContainer.get(), u"panel/icon", {0.0f, 0.0f}));
    EXPECT_TRUE(target.IsTransformDirty());
    // Both updates are needed for a clean start: the checks below tell a new change from one left
    // over only if the transform is settled and the box is measured.
    target.UpdateTransform();
    target.UpdateSubtreeBounds();
    ASSERT_FALSE(target.IsTransformDirty());
    ASSERT_TRUE(target.IsOwnBoxValid());

    // Loading the same picture at the same place must leave the transform alone but still
    // invalidate the layer's own box, as the new picture could have another size.
    ASSERT_TRUE(setLayerImageFromPsd(target, mContainer.get(), u"panel/icon", {0.0f, 0.0f}));
    EXPECT_FALSE(target.IsTransformDirty()) << "the same place";
    EXPECT_TRUE(target.IsParentBoxValid());
    EXPECT_FALSE(target.IsOwnBoxValid()) << "the picture is new, so its box is measured again";

    // Moving the origin by 1 shifts the layer from y = 30 to 29, which is enough to mark the
    // transform.
    ASSERT_TRUE(setLayerImageFromPsd(target, mContainer.get(), u"panel/icon", {0.0f, 1.0f}));
    EXPECT_TRUE(target.IsTransformDirty());
    EXPECT_EQ(target.GetPosition(), math::Point3(40.0f, 29.0f, 0.0f));
}

TEST_F(TDPsdLayerTest, AMissingContainerOrLayerLeavesTheImageLayerAsItWas) {
    struct Case {
        bool container;
        const char16_t* layerPath;
    };
    // The three cases are no container, a name the layout does not have, and a folder's name in
    // place of a layer's.
    for (const Case& c : {Case{false, u"panel/icon"}, Case{true, u"panel/nothing"}, Case{true, u"panel"}}) {
        SCOPED_TRACE(std::string(c.container ? "container, " : "no container, ") + base::ToNarrowString(c.layerPath));
        render::Image previous;
        // The previous image lives on the stack, so the layer must not delete it.
        layer::ImageLayer target(&previous, false);
        target.SetPosition({1.0f, 2.0f, 3.0f});
        // Setting the position marks the transform as changed. Settling it here lets the later
        // check show that the failed call wrote nothing.
        target.UpdateTransform();
        // The log is emptied for each case, so the one message expected below belongs to this
        // call.
        test::CaptureMainLog().Clear();

        EXPECT_FALSE(setLayerImageFromPsd(target, c.container ? mContainer.get() : nullptr, c.layerPath, {0.0f, 0.0f}));
        EXPECT_EQ(target.GetImage(), &previous);
        EXPECT_EQ(target.GetPosition(), math::Point3(1.0f, 2.0f, 3.0f));
        EXPECT_FALSE(target.IsTransformDirty());
        ASSERT_EQ(test::CaptureMainLog().text.size(), 1u);
        EXPECT_NE(test::CaptureMainLog().text[0].find(base::ToNarrowString(c.layerPath)), std::string::npos);
    }
}

TEST_F(TDPsdLayerTest, ALayerWhosePictureFailsIsPlacedWithoutAPicture) {
    render::Image previous;
    layer::ImageLayer target(&previous, false);
    // The layout knows this layer but its file is missing, so the call still succeeds: the old
    // picture is dropped and the position becomes 7 - 2 = 5 and 9 - 4 = 5. A layer unknown to the
    // layout would instead have left both untouched.
    ASSERT_TRUE(setLayerImageFromPsd(target, mContainer.get(), u"panel/lost", {2.0f, 4.0f}));
    EXPECT_EQ(target.GetImage(), nullptr);
    EXPECT_EQ(target.GetPosition(), math::Point3(5.0f, 5.0f, 0.0f));
}

TEST(TDDetachLayerTest, ALayerLeavesItsParentAndALoneLayerStaysAsItIs) {
    layer::Layer parent;
    layer::Layer first;
    layer::Layer second;
    parent.AddChild(&first);
    parent.AddChild(&second);

    // Detaching works from the child alone, which finds its parent itself. The sibling keeps its
    // place and its parent pointer.
    detachLayer(first);
    EXPECT_EQ(first.GetParent(), nullptr);
    ASSERT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(parent.GetChildren()[0], &second);
    EXPECT_EQ(second.GetParent(), &parent);

    // A repeated call finds no parent and does nothing, so callers need not check first.
    detachLayer(first);  // no parent now
    EXPECT_EQ(first.GetParent(), nullptr);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
}

}  // namespace
