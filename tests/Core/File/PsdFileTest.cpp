/*
 * Checks how file::PsdFile reads layered PSD documents: layer names and order, rectangles, pixel
 * bytes, listings and the log lines a read leaves. Most tests build a document's bytes from layer
 * specs, bottom record first, write them below a temporary directory that is also the current one,
 * and open them by relative path. Names then come back from the top down, prefixed with their
 * groups. The log checks share one captured main log, which has to be cleared before the document
 * is opened.
 */
#include "Core/Base/Encoding.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/File/PackBuilder.h"
#include "Core/File/PsdFile.h"
#include "support/LogCapture.h"
#include "support/PsdBuilder.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using Names = std::vector<base::WString>;
using test::PsdGroup;
using test::PsdSolidLayer;

// Binary mode keeps the bytes as stored, where text mode may translate line ends. A fixture that
// can't be opened gives an empty string, with no error raised here.
std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(QV_FIXTURES) + "/psd/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A data root as the current directory, with its own file manager.
struct DataRoot {
    test::TempDir dir;
    // Initialised from dir, so it has to stay declared after it. Members are destroyed in reverse
    // order, so this one goes before the directory it refers to.
    test::ScopedCurrentDirectory cwd{dir.Path()};
    file::FileManagerWin32 files;

    // The document is handed the address of files, so a test declares its DataRoot first and the
    // root outlives the document.
    std::unique_ptr<file::PsdFile> Open(const std::string& name, const std::string& bytes, float scale = 1.f) {
        dir.Write(name, bytes);
        return std::make_unique<file::PsdFile>(base::ToWideString(name), &files, scale);
    }
};

// Walks until a null layer instead of up to GetLayerCount(), because the two can differ: with a
// repeated name the walk gives 5 entries where the count is 4.
Names LayerNames(const file::ImageContainer& container) {
    Names names;
    for (int i = 0; container.GetLayer(i) != nullptr; ++i) {
        names.push_back(container.GetLayer(i)->mName);
    }
    return names;
}

// Bottom first: the bottom record (not read), d, then group A holding c and b (b on top).
std::string GroupDocument() {
    std::vector<test::PsdLayerSpec> layers = {PsdSolidLayer("bottom", 0, 0, 4, 4, 0xFFFFFFFF),
                                              PsdSolidLayer("d", 1, 1, 2, 2, 0xFF0000FF)};
    for (auto& layer : PsdGroup("A", {PsdSolidLayer("c", 0, 0, 1, 1, 0xFF00FF00),
                                      PsdSolidLayer("b", 2, 0, 2, 1, 0x80FF0000)})) {
        layers.push_back(layer);
    }
    return test::BuildPsd(4, 4, layers);
}

// The group adds one record below c and one above b, so the file holds six: bottom 0, d 1, group
// record 2, c 3, b 4, group record 5. The log therefore says 6 while three layers are listed, and
// b has index 4, its place in the file and not in the list.
TEST(PsdFile, GroupsNameTheLayersTopDownAndTheBottomRecordIsNotRead) {
    DataRoot root;
    test::CaptureMainLog().Clear();
    const auto psd = root.Open("ui/menu.psd", GroupDocument());
    EXPECT_EQ(LayerNames(*psd), (Names{u"A/b", u"A/c", u"d"}));
    EXPECT_EQ(psd->GetLayerCount(), 3);
    EXPECT_EQ(test::CaptureMainLog().html, (std::vector<std::string>{"<div class=\"\">Layers count: 6\n</div>"}));
    EXPECT_EQ(test::CaptureMainLog().text, (std::vector<std::string>{"Layers count: 6\n"}));
    const base::ImageInfo* b = psd->GetImageInfo(u"A/b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mIndex, 4);
    EXPECT_TRUE(b->mFromPsd);
    EXPECT_TRUE(b->mHasImage);
    EXPECT_FALSE(b->mInAtlas);
    EXPECT_EQ(b->mRect.x, 2.f);
    EXPECT_EQ(b->mRect.w, 2.f);
    EXPECT_EQ(psd->GetPath(), u"ui/menu.psd/");
}

TEST(PsdFile, MarkersScaleOpacityAndRepeatedNames) {
    DataRoot root;
    auto faded = PsdSolidLayer("faded", 100, 200, 40, 40, 0xFF000000);
    faded.opacity = 77;
    const auto psd = root.Open("m.psd", test::BuildPsd(300, 300, {PsdSolidLayer("bottom", 0, 0, 1, 1, 0),
                                                                  PsdSolidLayer("spot|center", 10, 20, 30, 41, 0),
                                                                  PsdSolidLayer("spot|box", 10, 20, 30, 41, 0),
                                                                  PsdSolidLayer("twice", 1, 1, 1, 1, 0),
                                                                  PsdSolidLayer("twice", 2, 2, 2, 2, 0), faded}),
                               0.75f);
    EXPECT_EQ(LayerNames(*psd), (Names{u"faded", u"twice", u"twice", u"spot|box", u"spot|center"}));
    // Counts distinct names, so the second "twice" adds nothing, although the list above has five
    // entries.
    EXPECT_EQ(psd->GetLayerCount(), 4);
    struct Case {
        const char16_t* name;
        float x, y, w, h;
        bool image;
    };
    // "|center" shrinks the rectangle to its middle, halving in whole pixels: x = 10 + 30 / 2 = 25
    // and y = 20 + 41 / 2 = 40, both then times 0.75, with no size left. "|box" keeps the scaled
    // rectangle, and neither has an image. The upper "twice" is read first and wins, hence 2 *
    // 0.75 = 1.5 and not 0.75.
    for (const Case& c : {Case{u"spot|center", 25 * .75f, 40 * .75f, 0, 0, false},
                          Case{u"spot|box", 10 * .75f, 20 * .75f, 30 * .75f, 41 * .75f, false},
                          Case{u"faded", 75, 150, 30, 30, true}, Case{u"twice", 1.5f, 1.5f, 1.5f, 1.5f, true}}) {
        const base::ImageInfo* layer = psd->GetImageInfo(c.name);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->mRect.x, c.x) << base::ToNarrowString(c.name);
        EXPECT_EQ(layer->mRect.y, c.y) << base::ToNarrowString(c.name);
        EXPECT_EQ(layer->mRect.w, c.w) << base::ToNarrowString(c.name);
        EXPECT_EQ(layer->mRect.h, c.h) << base::ToNarrowString(c.name);
        EXPECT_EQ(layer->mHasImage, c.image) << base::ToNarrowString(c.name);
        EXPECT_EQ(layer->mScale, .75f);
    }
    EXPECT_EQ(psd->GetImageInfo(u"faded")->mOpacity, 77);
    EXPECT_EQ(psd->GetLayer(1), psd->GetLayer(2)) << "a repeated name is listed with its first description";
}

TEST(PsdFile, StreamsHoldTheLayerAsLittleEndianArgbRowsFromTheTop) {
    DataRoot root;
    auto layer = PsdSolidLayer("two", 0, 0, 2, 2, 0);
    layer.argb = {0x80102030, 0xFF000000, 0x00FFFFFF, 0x01020304};
    layer.packBits = true;
    const auto psd = root.Open("p.psd", test::BuildPsd(2, 2, {PsdSolidLayer("bottom", 0, 0, 1, 1, 0), layer}));
    const auto stream = psd->OpenStream(u"two");
    ASSERT_NE(stream, nullptr);
    std::string bytes(stream->GetSize(), '\0');
    ASSERT_EQ(stream->Read(bytes.data(), 16), 16u);
    // Pixels are stored lowest byte first, so 0x80102030 becomes 30 20 10 80. The explicit length
    // is needed because the data holds zero bytes, at which the string would otherwise end.
    EXPECT_EQ(bytes, std::string("\x30\x20\x10\x80\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x04\x03\x02\x01", 16));
    // The lookup is case-sensitive, unlike Exists and the listings.
    EXPECT_EQ(psd->OpenStream(u"TWO"), nullptr);
}

TEST(PsdFile, OpenImageFileGivesTheLayerAndThePositionOfTheEmptyExtension) {
    DataRoot root;
    const auto psd = root.Open("p.psd", GroupDocument());
    // The empty extension stands for the layer itself, which has no suffix. It occurs at 1 and at
    // 3, and the position reported is the last one.
    const std::u16string_view extensions[] = {u".png", u"", u".dds", u""};
    int index = -1;
    const auto info = psd->OpenImageFile(u"A/b", extensions, &index);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(index, 3);
    // Both base classes have an mName, so the access has to be qualified: the file side holds the
    // last part of the path, the image side the full layer name.
    EXPECT_EQ(info->file::FileInfo::mName, u"b");
    EXPECT_EQ(info->mPath, u"A/b");
    EXPECT_EQ(info->mContainer, psd.get());
    EXPECT_TRUE(info->mInPack);
    EXPECT_EQ(info->base::ImageInfo::mName, u"A/b");
    EXPECT_TRUE(info->mFromPsd);
    EXPECT_NE(info->Open(), nullptr);
    EXPECT_EQ(psd->OpenImageFile(u"a/b"), nullptr);
    EXPECT_NE(psd->Open(u"d"), nullptr);
}

TEST(PsdFile, ImageMagickDocumentNamesConvertFromUtf8) {
    DataRoot root;
    const auto psd = root.Open("im.psd", ReadFixture("layers_rle.psd"));
    EXPECT_EQ(LayerNames(*psd), (Names{u"edge", u"gr\u00FCn", u"red"}));
    // A layer may start left of the canvas; its negative position is kept and not clipped to 0.
    EXPECT_EQ(psd->GetImageInfo(u"edge")->mRect.x, -4.f);
    const auto stream = psd->OpenStream(u"red");
    ASSERT_NE(stream, nullptr);
    // 20 by 10 pixels at 4 bytes each, 800 bytes in all.
    EXPECT_EQ(stream->GetSize(), 20u * 10u * 4u);
}

TEST(PsdFile, UnicodeNamesNestedGroupsAndAStrayDividerAtTheTop) {
    DataRoot root;
    auto inner = PsdSolidLayer("x", 0, 0, 1, 1, 0);
    inner.unicodeName = u"\u00FCber \U0001F600";
    auto broken = PsdSolidLayer("y", 0, 0, 1, 1, 0);
    // A lone surrogate is not valid UTF-16 and comes back as U+FFFD, while the zero at the end is
    // dropped, so these four units read as three characters.
    broken.unicodeName = std::u16string(u"a") + char16_t{0xD800} + u"b" + char16_t{0};
    std::vector<test::PsdLayerSpec> layers = {PsdSolidLayer("bottom", 0, 0, 1, 1, 0)};
    for (auto& layer : PsdGroup("outer", PsdGroup("inner", {inner, broken}))) {
        layers.push_back(layer);
    }
    test::PsdLayerSpec stray;
    // Lying on top, this divider is met before a group has been opened in the read from the top
    // down. It must not disturb the group prefixes of the layers below.
    stray.name = "</Layer group>";
    stray.section = 3;
    layers.push_back(stray);
    const auto psd = root.Open("u.psd", test::BuildPsd(1, 1, layers));
    EXPECT_EQ(LayerNames(*psd), (Names{u"outer/inner/a\uFFFDb", u"outer/inner/\u00FCber \U0001F600"}));
}

// The listings serve a document's groups as the layer folder does; the PSD container would list nothing.
TEST(PsdFile, ListingsAndExistsServeGroupsLikeAFolder) {
    DataRoot root;
    std::vector<test::PsdLayerSpec> layers = {PsdSolidLayer("bottom", 0, 0, 1, 1, 0)};
    std::vector<test::PsdLayerSpec> inside = PsdGroup("buttons", {PsdSolidLayer("ok", 0, 0, 1, 1, 0)});
    inside.push_back(PsdSolidLayer("Play", 0, 0, 1, 1, 0));
    for (auto& layer : PsdGroup("menu", inside)) {
        layers.push_back(layer);
    }
    layers.push_back(PsdSolidLayer("title", 0, 0, 1, 1, 0));
    const auto psd = root.Open("p.psd", test::BuildPsd(1, 1, layers));
    ASSERT_EQ(LayerNames(*psd), (Names{u"title", u"menu/Play", u"menu/buttons/ok"}));
    Names direct, recursive, top, groups;
    // The folder argument matches in whatever case, with or without a slash of either kind at its
    // end, while stored names keep their capitals. The last flag chooses names relative to that
    // folder, such as Play, over full ones, such as menu/Play.
    psd->ListFiles(u"MENU", false, direct, true);
    psd->ListFiles(u"menu\\", true, recursive, false);
    psd->ListFiles(u"", false, top, true);
    psd->ListDirectories(u"Menu/", groups, false);
    EXPECT_EQ(direct, Names{u"Play"});
    EXPECT_EQ(recursive, (Names{u"menu/Play", u"menu/buttons/ok"}));
    EXPECT_EQ(top, Names{u"title"});
    EXPECT_EQ(groups, Names{u"menu/buttons"});
    EXPECT_TRUE(psd->Exists(u"MENU/BUTTONS/OK"));
    EXPECT_TRUE(psd->FileExists(u"title"));
    EXPECT_FALSE(psd->Exists(u"menu/Play")) << "stored with a capital, looked up lower-cased";
    EXPECT_TRUE(psd->DirectoryExists(u"Menu/Buttons"));
    // The layer ok lies one group deeper, in menu/buttons, and is not a group itself.
    EXPECT_FALSE(psd->DirectoryExists(u"menu/ok"));
}

TEST(PsdFile, UnreadableDocumentsLeaveAnEmptyContainerAndSayWhy) {
    DataRoot root;
    std::string truncated = GroupDocument();
    // Cutting the file in half leaves its start intact, whereas text.psd is wrong from its first
    // byte. Both must end with no layers at all.
    truncated.resize(truncated.size() / 2);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"short.psd", truncated}, {"text.psd", "not a document"}}) {
        // The log outlives a pass of the loop, so without this the second pass would count the
        // first one's line as well.
        test::CaptureMainLog().Clear();
        const auto psd = root.Open(name, bytes);
        EXPECT_EQ(psd->GetLayerCount(), 0);
        EXPECT_EQ(psd->GetLayer(0), nullptr);
        EXPECT_EQ(psd->OpenStream(u"d"), nullptr);
        const auto& lines = test::CaptureMainLog().text;
        // One line in total: a failed document leaves no layer count beside the reason.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("'" + name + "' not read"), std::string::npos) << lines[0];
    }
    const file::PsdFile missing(u"missing.psd", &root.files);
    EXPECT_EQ(missing.GetLayerCount(), 0);
}

TEST(PsdFile, DocumentsInsideAPackAreRead) {
    DataRoot root;
    root.dir.Write("td/ui/menu.psd", GroupDocument());
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    // With the loose file gone, the bytes have to come from the pack. Its root is td/, so the path
    // inside it starts at ui/.
    std::filesystem::remove(root.dir.Path() / "td/ui/menu.psd");
    file::Archiver pack(u"td/", u"data.dat", root.files);
    const file::PsdFile psd(u"ui/menu.psd", &pack);
    EXPECT_EQ(LayerNames(psd), (Names{u"A/b", u"A/c", u"d"}));
}

}  // namespace
