/*
 * Checks which source the file manager picks when an image container is requested by a name
 * without extension. The first test puts a layout folder and a document side by side, then removes
 * the preferred one to reach the next. The second packs a layout folder and deletes the loose
 * tree, so the layer it reads can come only from the pack.
 */
#include "Core/File/FileManagerWin32.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/PackBuilder.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const char kOneLayer[] = R"(<Layers><Layer name="play" x="1" y="2" width="3" height="4"/></Layers>)";

std::string Fixture(const char* name) {
    return test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/psd/" + name);
}

struct DataRoot {
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd{dir.Path()};
    file::FileManagerWin32 files;
};

TEST(OpenImageContainer, PrefersTheFolderThenTheDocumentThenTheExactFile) {
    DataRoot root;
    root.dir.Write("ui/menu/layers.xml", kOneLayer);
    root.dir.Write("ui/menu.psd", Fixture("layers_raw.psd"));
    auto folder = root.files.OpenImageContainer(u"ui/menu");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetLayerCount(), 1) << "the folder wins over menu.psd";

    // Removing the folder leaves menu.psd as the only candidate, and its layer count, above one,
    // tells it from the layout.
    std::filesystem::remove_all(root.dir.Path() / "ui/menu");
    auto document = root.files.OpenImageContainer(u"ui/menu");
    ASSERT_NE(document, nullptr);
    EXPECT_GT(document->GetLayerCount(), 1) << "menu.psd is read as a document";

    // Without an extension this file can match only by its exact name.
    root.dir.Write("ui/exact", Fixture("layers_rle.psd"));
    EXPECT_NE(root.files.OpenImageContainer(u"ui/exact"), nullptr);
    EXPECT_EQ(root.files.OpenImageContainer(u"ui/missing"), nullptr);
}

TEST(OpenImageContainer, LayoutFolderInsideAPackReadsLikeTheLooseOne) {
    DataRoot root;
    root.files.GetMounts()[u"td/"] = u"data.dat";
    root.dir.Write("td/ui/hud/layers.xml", kOneLayer);
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    std::filesystem::remove_all(root.dir.Path() / "td");

    auto packed = root.files.OpenImageContainer(u"td/ui/hud");
    ASSERT_NE(packed, nullptr);
    ASSERT_EQ(packed->GetLayerCount(), 1);
    const base::ImageInfo* layer = packed->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->mName, u"play");
    // The height attribute of the layout arrives as the rectangle's h.
    EXPECT_FLOAT_EQ(layer->mRect.h, 4.f);
}

}  // namespace
