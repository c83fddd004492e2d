/*
 * Exercises file::PsdFolder, which presents a directory with a layers.xml list as a container of
 * image layers. Each test writes such a folder into a temporary directory made current, opens it
 * by path and asks for layers, images or listings. Metadata comes from the XML and pixels from the
 * files beside it, so a layer can be listed without having an image file. Image lookups are exact,
 * whereas Exists and the listings lower-case their argument first. The last test repeats the
 * reading through a pack.
 */
#include "Core/File/Archiver.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/File/PackBuilder.h"
#include "Core/File/PsdFolder.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<base::WString>;

// The entries differ on purpose: b2_quit has no opacity, star takes its texture from an atlas, and
// Title has a capital letter. The Comment element is skipped despite its name attribute and does
// not end the list, so the layer after it is still read.
const char kLayers[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Layers>
  <Layer name="background" x="0" y="0" width="1024" height="768" opacity="255" ind="0"/>
  <Layer name="buttons/b2_play" x="100" y="200" width="40" height="40" opacity="128" ind="1"/>
  <Layer name="buttons/b2_quit" x="100" y="260" width="40" height="40" ind="2"/>
  <Layer name="buttons/small/b1_ok" x="5" y="6" width="7" height="8" ind="3"/>
  <Layer name="icons/star" atlas="atlas.png" tu1="0" tv1="0.5" tu2="0.25" tv2="1" width="16" height="16" ind="4"/>
  <Layer name="Title" x="1" ind="5"/>
  <Comment name="not a layer"/>
  <Layer name="title|center" x="512" y="40" ind="6"/>
</Layers>
)";

// A data root as the current directory, with its own file manager and the layer folder ui/menu.
struct LayerFolder {
    test::TempDir dir;
    // Uses dir, so the order of these members matters.
    test::ScopedCurrentDirectory cwd{dir.Path()};
    file::FileManagerWin32 files;

    // The files leave out an image for buttons/small/b1_ok and for icons/star, which the tests
    // rely on. The folder has to end in a slash, since file names are appended to it as it stands.
    explicit LayerFolder(const std::string& layersXml = kLayers, const std::string& folder = "ui/menu/") {
        dir.Write(folder + "layers.xml", layersXml);
        dir.Write(folder + "background.png", "png");
        dir.Write(folder + "buttons/b2_play.dds", "dds");
        dir.Write(folder + "buttons/b2_quit.png", "quit");
        dir.Write(folder + "atlas.png", "atlas");
    }
};

// A null stream gives a marker that differs from the contents used here. The string is cut to the
// count read, so a short read shows up as a mismatch.
std::string ReadAll(std::unique_ptr<base::Stream> stream) {
    if (!stream) {
        return "(none)";
    }
    std::string bytes(stream->GetSize(), '\0');
    bytes.resize(stream->Read(bytes.data(), static_cast<base::u32>(bytes.size())));
    return bytes;
}

Names LayerNames(const file::ImageContainer& container) {
    Names names;
    for (int i = 0; container.GetLayer(i) != nullptr; ++i) {
        names.push_back(container.GetLayer(i)->mName);
    }
    return names;
}

TEST(PsdFolder, ReadsEveryLayerWithItsRectangleOpacityAndIndex) {
    LayerFolder f;
    const file::PsdFolder menu(u"ui/menu", &f.files);
    EXPECT_EQ(LayerNames(menu), (Names{u"background", u"buttons/b2_play", u"buttons/b2_quit", u"buttons/small/b1_ok",
                                       u"icons/star", u"Title", u"title|center"}));
    const base::ImageInfo* play = menu.GetImageInfo(u"buttons/b2_play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->mRect.x, 100.f);
    EXPECT_EQ(play->mRect.y, 200.f);
    EXPECT_EQ(play->mRect.w, 40.f);
    EXPECT_EQ(play->mRect.h, 40.f);
    EXPECT_EQ(play->mOpacity, 128);
    EXPECT_EQ(play->mIndex, 1);
    EXPECT_TRUE(play->mHasImage);
    EXPECT_FALSE(play->mFromPsd);
    EXPECT_FALSE(play->mInAtlas);
    // Without texture coordinates a layer covers its whole image, hence a width of 1.
    EXPECT_EQ(play->mTexRect.w, 1.f);
    EXPECT_EQ(menu.GetImageInfo(u"buttons/b2_quit")->mOpacity, 0) << "absent attributes read as 0";
    // The folder form keeps the markers in the name and does not apply them.
    EXPECT_TRUE(menu.GetImageInfo(u"title|center")->mHasImage);
    EXPECT_EQ(menu.GetPath(), u"ui/menu/");
}

TEST(PsdFolder, AtlasLayersGetTheAtlasPathAndAFlippedTextureRectangle) {
    LayerFolder f;
    const file::PsdFolder menu(u"ui/menu", &f.files);
    const base::ImageInfo* star = menu.GetImageInfo(u"icons/star");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->mInAtlas);
    EXPECT_EQ(star->mAtlasPath, u"ui/menu/atlas.png");
    EXPECT_FLOAT_EQ(star->mTexRect.x, 0.f);
    // The tv values count from the bottom, so the top edge is 1 - tv2 = 1 - 1 = 0 and the height
    // is tv2 - tv1 = 1 - 0.5 = 0.5.
    EXPECT_FLOAT_EQ(star->mTexRect.y, 0.f);
    EXPECT_FLOAT_EQ(star->mTexRect.w, 0.25f);
    EXPECT_FLOAT_EQ(star->mTexRect.h, 0.5f);
}

TEST(PsdFolder, LayoutScaleMultipliesTheRectangle) {
    LayerFolder f;
    const file::PsdFolder menu(u"ui/menu", &f.files, 0.75f);
    const base::ImageInfo* play = menu.GetImageInfo(u"buttons/b2_play");
    // The factor applies to position and size alike: 100 becomes 75 and 40 becomes 30.
    EXPECT_EQ(play->mRect.x, 75.f);
    EXPECT_EQ(play->mRect.y, 150.f);
    EXPECT_EQ(play->mRect.w, 30.f);
    EXPECT_EQ(play->mRect.h, 30.f);
    EXPECT_EQ(play->mScale, 0.75f);
}

// Reading stops at the nameless layer instead of skipping it, so b is lost although it has a name.
TEST(PsdFolder, TheFirstLayerWithoutANameEndsTheList) {
    LayerFolder f(R"(<Layers><Layer name="a"/><Layer x="1"/><Layer name="b"/></Layers>)");
    const file::PsdFolder menu(u"ui/menu", &f.files);
    EXPECT_EQ(LayerNames(menu), Names{u"a"});
}

TEST(PsdFolder, MissingOrMalformedListsGiveNoLayers) {
    // In turn: an empty file, elements left unclosed, a wrong root element, and the first two
    // bytes of the three-byte UTF-8 byte order mark.
    for (const char* text : {"", "<Layers><Layer name=\"a\">", "<Other><Layer name=\"a\"/></Other>", "\xEF\xBB"}) {
        LayerFolder f(text);
        const file::PsdFolder menu(u"ui/menu", &f.files);
        EXPECT_EQ(menu.GetLayerCount(), 0) << text;
    }
    LayerFolder f;
    const file::PsdFolder none(u"ui/none", &f.files);
    EXPECT_EQ(none.GetLayerCount(), 0);
    EXPECT_EQ(none.GetLayer(0), nullptr);
}

TEST(PsdFolder, HostileAttributesAreKeptInRange) {
    LayerFolder f(R"(<Layers>
      <Layer name="a" x="12abc" y=" +7" width="-5" height="99999999999" opacity="999" ind="x"/>
      <Layer name="b" opacity="-3" atlas="at.png" tu1="nan" tv1="inf" tu2="1e999" tv2="0.5"/>
      <Layer name="../escape"/>
      <Layer name="/root"/>
      <Layer name="c" atlas="../../secret.png"/>
      <Layer name="deep/../../escape"/>
      <Layer name="back\..\escape"/>
      <Layer name="e" atlas="sub/../../secret.png"/>
      <Layer name="f" atlas="sub\..\..\secret.png"/>
      <Layer name="..."/>
      <Layer name="d"/>
    </Layers>)");
    const file::PsdFolder menu(u"ui/menu", &f.files);
    // A leading slash in the name, or a ".." part between slashes of either kind in the name or
    // atlas path, drops the layer. That holds even for the "back" entry, which would resolve
    // inside the folder. Three dots are an ordinary name. Unlike a nameless layer, a dropped one
    // does not end the list, so d is still read.
    EXPECT_EQ(LayerNames(menu), (Names{u"a", u"b", u"...", u"d"}));
    const base::ImageInfo* a = menu.GetImageInfo(u"a");
    // Leading digits count and the rest is ignored, so 12abc gives 12, and the space and plus sign
    // before 7 are accepted. The negative width and the oversized height become 0, and opacity is
    // held within 0 to 255.
    EXPECT_EQ(a->mRect.x, 12.f);
    EXPECT_EQ(a->mRect.y, 7.f);
    EXPECT_EQ(a->mRect.w, 0.f);
    EXPECT_EQ(a->mRect.h, 0.f);
    EXPECT_EQ(a->mOpacity, 255);
    EXPECT_EQ(a->mIndex, 0);
    const base::ImageInfo* b = menu.GetImageInfo(u"b");
    EXPECT_EQ(b->mOpacity, 0);
    // The values nan, inf and 1e999 read as 0, which leaves tv2 = 0.5: the top edge is 1 - 0.5 =
    // 0.5 and the height 0.5 - 0 = 0.5.
    EXPECT_FLOAT_EQ(b->mTexRect.x, 0.f);
    EXPECT_FLOAT_EQ(b->mTexRect.y, 0.5f);
    EXPECT_FLOAT_EQ(b->mTexRect.w, 0.f);
    EXPECT_FLOAT_EQ(b->mTexRect.h, 0.5f);
}

TEST(PsdFolder, OpenImageFileFindsTheImageWithTheExtensionsGiven) {
    LayerFolder f;
    file::PsdFolder menu(u"ui/menu", &f.files);
    const std::u16string_view extensions[] = {u"", u".dds", u".png"};
    int index = -1;
    const auto play = menu.OpenImageFile(u"buttons/b2_play", extensions, &index);
    ASSERT_NE(play, nullptr);
    // No file is called b2_play without a suffix, so the empty extension at 0 fails and .dds at 1
    // matches. The mIndex checked below is also 1, but that comes from the layer's ind attribute.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(play->mPath, u"buttons/b2_play.dds");
    EXPECT_EQ(play->file::FileInfo::mName, u"b2_play");
    EXPECT_EQ(play->mContainer, &menu);
    EXPECT_FALSE(play->mInPack);
    EXPECT_EQ(play->mIndex, 1);
    EXPECT_EQ(ReadAll(play->Open()), "dds");

    EXPECT_EQ(menu.OpenImageFile(u"buttons/small/b1_ok", extensions), nullptr) << "no image file";
    EXPECT_EQ(menu.OpenImageFile(u"buttons/B2_play", extensions), nullptr) << "exact lookup";
    // Without extensions no image file is required: the layer refused above is now returned under
    // its bare name.
    const auto ok = menu.OpenImageFile(u"buttons/small/b1_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->mPath, u"buttons/small/b1_ok");
    const auto star = menu.OpenImageFile(u"icons/star", extensions);
    ASSERT_NE(star, nullptr) << "an atlas layer needs no file of its own";
    EXPECT_EQ(star->mPath, u"icons/star");
    // Here the name is that of a file, suffix included, and not that of a layer.
    EXPECT_EQ(ReadAll(menu.OpenStream(u"buttons/b2_quit.png")), "quit");
}

TEST(PsdFolder, ExistsListingsAndGroupsLowerCaseWhatTheyAreGiven) {
    LayerFolder f;
    const file::PsdFolder menu(u"ui/menu", &f.files);
    EXPECT_TRUE(menu.Exists(u"BUTTONS/B2_PLAY"));
    EXPECT_FALSE(menu.Exists(u"Title")) << "stored with a capital letter";
    Names direct, relative, all, top, groups, topGroups;
    menu.ListFiles(u"Buttons", false, direct, false);
    menu.ListFiles(u"buttons\\", true, relative, true);
    menu.ListFiles(u"", true, all, true);
    menu.ListFiles(u"", false, top, true);
    menu.ListDirectories(u"BUTTONS", groups, false);
    menu.ListDirectories(u"", topGroups, true);
    EXPECT_EQ(direct, (Names{u"buttons/b2_play", u"buttons/b2_quit"}));
    // Relative names lose the buttons/ prefix but keep the deeper group.
    EXPECT_EQ(relative, (Names{u"b2_play", u"b2_quit", u"small/b1_ok"}));
    EXPECT_EQ(all.size(), 7u);
    EXPECT_EQ(top, (Names{u"background", u"Title", u"title|center"}));
    EXPECT_EQ(groups, Names{u"buttons/small"});
    // Direct groups alone are listed, so buttons/small is left out.
    EXPECT_EQ(topGroups, (Names{u"buttons", u"icons"}));
    EXPECT_TRUE(menu.DirectoryExists(u"Buttons/Small"));
    EXPECT_FALSE(menu.DirectoryExists(u"buttons/b2_play"));
    // The top level itself does not count as a directory.
    EXPECT_FALSE(menu.DirectoryExists(u""));
}

TEST(PsdFolder, FileExistsTriesTheTextureExtensions) {
    LayerFolder f;
    file::PsdFolder menu(u"ui/menu", &f.files);
    EXPECT_TRUE(menu.FileExists(u"background"));
    EXPECT_TRUE(menu.FileExists(u"buttons/b2_play"));
    // The answer depends on files and not on the layer list: atlas.png is no layer but exists,
    // while b1_ok below is a layer without a file.
    EXPECT_TRUE(menu.FileExists(u"atlas.png"));
    EXPECT_FALSE(menu.FileExists(u"buttons/small/b1_ok"));
}

TEST(PsdFolder, APackedFolderReadsLikeTheLooseOne) {
    LayerFolder f(kLayers, "td/ui/menu/");
    // Names the same folder as packed does below: the pack is rooted at td/, so td/ui/menu becomes
    // ui/menu inside it.
    file::PsdFolder loose(u"td/ui/menu", &f.files);
    ASSERT_EQ(file::BuildPack(f.files, u"td/", u"data.dat"), QV_OK);
    file::Archiver pack(u"td/", u"data.dat", f.files);
    file::PsdFolder packed(u"ui/menu", &pack);
    EXPECT_EQ(LayerNames(packed), LayerNames(loose));
    // The pack's root is put in front, which makes this a path from the data root although the
    // folder was opened as ui/menu.
    EXPECT_EQ(packed.GetImageInfo(u"icons/star")->mAtlasPath, u"td/ui/menu/atlas.png");
    const std::u16string_view extensions[] = {u".png", u".dds"};
    const auto play = packed.OpenImageFile(u"buttons/b2_play", extensions);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->mPath, u"buttons/b2_play.dds");
    EXPECT_TRUE(play->mInPack);
    EXPECT_EQ(ReadAll(play->Open()), "dds");
    EXPECT_TRUE(packed.FileExists(u"buttons/b2_quit"));
}

}  // namespace
