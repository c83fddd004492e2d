/*
 * Loads fixture pictures through the DX9 renderer on a recording device and compares the uploaded
 * texels, the hit mask and the logged device calls with known values. The fixture starts the
 * device and makes the textures folder current, so a test can call LoadTexture with a bare name
 * and read the result back through Texels, Hits or TexturesMade. The call log keeps growing, so
 * tests that judge calls clear it just before the step they watch. Loaded textures are shared by
 * name through the process-wide ResourceManager, which makes the lifetime of each Image part of
 * what is tested.
 */
#include "Core/Base/ImageInfo.h"
#include "Core/Base/MemoryStream.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/ResourceTexture.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Resource/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using render::Image;

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps Windows from
// changing line-end bytes.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// RGBA bytes as ARGB values.
std::vector<uint32_t> ArgbOf(const std::vector<uint8_t>& rgba) {
    std::vector<uint32_t> argb;
    // Testing i + 3 skips an incomplete last texel and, unlike size() - 3, does not wrap round on
    // an empty vector.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Bytes 10 20 30 40 in hex become 0x40102030. The shifted bytes are widened first because
        // shifting a promoted int by 24 could reach its sign bit.
        argb.push_back(uint32_t{rgba[i + 3]} << 24 | uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 |
                       rgba[i + 2]);
    }
    return argb;
}

const std::string kTextures = std::string(QV_FIXTURES) + "/textures/";
const std::string kDds = std::string(QV_FIXTURES) + "/dds/";

class TextureTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        test::CaptureMainLog().Clear();
    }

    render::RenderDX9& Render() { return mRecording.Render(); }

    // The cast is unchecked: the image must hold a texture made by the DX9 renderer.
    static const gpu::Texture& DeviceTexture(const Image& image) {
        return *static_cast<render::TextureDX9*>(image.GetTexture())->GetDeviceTexture();
    }

    // Level 0 as uploaded, as ARGB values.
    static std::vector<uint32_t> Texels(const Image& image) {
        // Fits textures of four bytes per texel. On a little-endian machine the stored order blue,
        // green, red, alpha reads back as an ARGB value, and memcpy does this without alignment
        // trouble.
        const std::vector<uint8_t>& bytes = gpu::RecordingDevice::RecordedContents(DeviceTexture(image));
        std::vector<uint32_t> texels(bytes.size() / 4);
        std::memcpy(texels.data(), bytes.data(), texels.size() * 4);
        return texels;
    }

    // Which texels the image reports as hit.
    static std::vector<bool> Hits(const Image& image) {
        // Goes row by row from y = 0, the order of the .rgba files, so the result can be compared
        // with AlphaAbove.
        std::vector<bool> hits;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                hits.push_back(image.HitTestPixel(x, y));
            }
        }
        return hits;
    }

    static std::vector<bool> AlphaAbove(const std::vector<uint32_t>& argb, uint32_t threshold) {
        std::vector<bool> hits;
        for (uint32_t texel : argb) {
            hits.push_back((texel >> 24) > threshold);
        }
        return hits;
    }

    // Counts texture creations in the call log since it was last cleared. rfind with position 0
    // can match only at the start, which makes it a prefix test.
    size_t TexturesMade() {
        const std::vector<std::string>& calls = mRecording.Calls();
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [](const std::string& call) { return call.rfind("CreateTexture", 0) == 0; }));
    }

    test::RecordingRender mRecording;
    // Lets tests name pictures without a folder; as a member it lasts through the test body.
    test::ScopedCurrentDirectory mCurrent{kTextures};
};

TEST_F(TextureTest, LosslessFormatsDecodeToTheSourceTexels) {
    const std::vector<uint32_t> source = ArgbOf(ReadBytes(kTextures + "source.rgba"));
    const struct {
        const char16_t* name;
        std::vector<uint32_t> expected;
    } cases[] = {
        {u"source.png", source},
        {u"source.tga", source},
        {u"bottomup.tga", source},
        {u"source.dds", source},
        {u"mips.dds", source},
        {u"opaque.bmp", ArgbOf(ReadBytes(kTextures + "opaque.bmp.rgba"))},
        {u"opaque.gif", ArgbOf(ReadBytes(kTextures + "opaque.gif.rgba"))},
    };
    for (const auto& c : cases) {
        Image image;
        base::ImageInfo info;
        ASSERT_EQ(Render().LoadTexture(c.name, nullptr, image, &info), QV_OK) << base::WString(c.name).size();
        EXPECT_EQ(image.GetWidth(), 8);
        EXPECT_EQ(image.GetHeight(), 4);
        EXPECT_EQ(info.mRect.w, 8.f) << "the size of an image without a container is its own";
        EXPECT_EQ(Texels(image), c.expected);
    }
}

TEST_F(TextureTest, EachDecoderHasItsOwnVisibilityThreshold) {
    // Columns of alpha 255 200 49 50 0 11 10 255.
    const std::vector<bool> row = {true, true, false, true, false, false, false, true};
    // Differs from row at alpha 49 and 11, which pass a limit of 10 but not one of 50; alpha 10
    // itself stays hidden in both.
    const std::vector<bool> ddsRow = {true, true, true, true, false, true, false, true};
    const struct {
        const char16_t* name;
        const std::vector<bool>& row;
    } cases[] = {
        {u"source.png", row},  // DevIL: alpha >= 50
        {u"bottomup.tga", row},
        {u"source.dds", ddsRow},  // DDS: alpha > 10
    };
    for (const auto& c : cases) {
        Image image;
        ASSERT_EQ(Render().LoadTexture(c.name, nullptr, image, nullptr), QV_OK);
        std::vector<bool> expected;
        for (int y = 0; y < 4; ++y) {
            expected.insert(expected.end(), c.row.begin(), c.row.end());
        }
        EXPECT_EQ(Hits(image), expected);
    }

    // A layer's raw pixels: value > 0x09FFFFFF. Its rectangle carries the layout scale, its pixels do not.
    const uint32_t raw[4] = {0x09FFFFFF, 0x0A000000, 0xFF000000, 0x00FFFFFF};
    // A rectangle of 1 x 1 at scale 0.5 stands for 1 / 0.5 = 2 pixels each way, so the four values
    // fill the picture exactly.
    base::ImageInfo layer;
    layer.mFromPsd = true;
    layer.mScale = 0.5f;
    layer.mRect = {0, 0, 1, 1};
    base::MemoryStream stream(raw, sizeof raw);
    std::unique_ptr<render::ImageData> data = render::ImageLoader::GetInstance()->Load(stream, u"", &layer);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetWidth(), 2);
    std::unique_ptr<render::Texture> texture;
    ASSERT_EQ(Render().CreateTexture(texture), QV_OK);
    ASSERT_EQ(texture->CreateFromImage(*data), QV_OK);
    // The whole value is compared, colour included: 0x09FFFFFF sits on the limit and misses, while
    // 0x0A000000 is one above it and hits although its colour is black.
    EXPECT_EQ((std::vector<bool>{texture->HitTest(0, 0), texture->HitTest(1, 0), texture->HitTest(0, 1),
                                 texture->HitTest(1, 1)}),
              (std::vector<bool>{false, true, true, false}));

    // Needs 8 pixels or 32 bytes where the stream has 16; the loader must return null instead of a
    // partly filled picture.
    layer.mRect = {0, 0, 2, 1};  // 4 x 2 pixels: more than the stream holds
    base::MemoryStream shortStream(raw, sizeof raw);
    EXPECT_EQ(render::ImageLoader::GetInstance()->Load(shortStream, u"", &layer), nullptr);
}

TEST_F(TextureTest, DxtFilesKeepTheirBlocksAndMaskByTheDecodedAlpha) {
    test::ScopedCurrentDirectory dds(kDds);
    // The 10 x 6 files end in blocks that lie partly outside the texture.
    for (const char* format : {"dxt1", "dxt3", "dxt5", "dxt1_10x6", "dxt5_10x6"}) {
        const std::string file = std::string(format) + ".dds";
        Image image;
        ASSERT_EQ(Render().LoadTexture(base::WString(file.begin(), file.end()), nullptr, image, nullptr), QV_OK)
            << format;
        // A DDS file starts with a 4-byte mark and a 124-byte header, so the blocks begin at 128.
        // A block covers 4 x 4 texels: 10 x 6 rounds up to 3 x 2 blocks, while the hit mask below
        // still has 60 entries.
        const std::vector<uint8_t> bytes = ReadBytes(kDds + file);
        EXPECT_EQ(gpu::RecordingDevice::RecordedContents(DeviceTexture(image)),
                  std::vector<uint8_t>(bytes.begin() + 128, bytes.end()))
            << format;
        EXPECT_EQ(Hits(image), AlphaAbove(ArgbOf(ReadBytes(kDds + format + ".rgba")), 10)) << format;
    }
}

TEST_F(TextureTest, NamesResolveThroughTheExtensionTable) {
    Image image;
    ASSERT_EQ(Render().LoadTexture(u"choice/both", nullptr, image, nullptr), QV_OK);
    // JPEG is lossy, so its colours are checked against limits, the PNG's exactly.
    const uint32_t texel = Texels(image)[0];
    EXPECT_LT(texel & 0xFF00, 0x1000u) << "the JPEG (blue) comes before the PNG (green)";
    EXPECT_GT(texel & 0xFF, 0xF0u);
    ASSERT_EQ(Render().LoadTexture(u"choice/both.png", nullptr, image, nullptr), QV_OK);
    EXPECT_EQ(Texels(image)[0], 0xFF00FF00u) << "a full name loads that file";
    ASSERT_EQ(Render().LoadTexture(u"flat", nullptr, image, nullptr), QV_OK);
    for (uint32_t jpeg : Texels(image)) {
        EXPECT_NEAR(static_cast<int>(jpeg >> 16 & 0xFF), 200, 3);
        EXPECT_NEAR(static_cast<int>(jpeg >> 8 & 0xFF), 100, 3);
        EXPECT_NEAR(static_cast<int>(jpeg & 0xFF), 50, 3);
    }
}

TEST_F(TextureTest, ImagesThatCannotBeReadFailAndLeaveNothingBehind) {
    test::TempDir folder;
    std::vector<uint8_t> dds = ReadBytes(kDds + "dxt5.dds");
    // Overwrites four bytes of a copied DDS file, so that a single header field changes: the mark
    // at 0, height at 12, width at 16 or format code at 84. The fixed length of 4 lets the bytes
    // contain zeros. Numbers are little-endian: 00 01 00 00 is 256.
    const auto patched = [&dds](size_t offset, const char* bytes) {
        std::vector<uint8_t> copy = dds;
        std::memcpy(copy.data() + offset, bytes, 4);
        return std::string(copy.begin(), copy.end());
    };
    folder.Write("dxt2.dds", patched(84, "DXT2"));
    folder.Write("dxt4.dds", patched(84, "DXT4"));
    folder.Write("huge.dds", patched(16, "\x00\x00\x00\x40"));   // 1 << 30 wide
    folder.Write("short.dds", patched(16, "\x00\x01\x00\x00"));  // 256 wide: more blocks than the file holds
    folder.Write("empty.dds", patched(12, "\x00\x00\x00\x00"));  // no height
    folder.Write("nodds.dds", patched(0, "DDX "));
    folder.Write("bad.png", "\x89PNG\r\n\x1a\n but nothing after");
    folder.Write("empty.png", "");
    // The contents are the unchanged DDS file, so it is the name that makes this load fail.
    folder.Write("picture.bmpx", std::string(dds.begin(), dds.end()));
    std::filesystem::copy_file(kTextures + "upper.PNG", folder.Path() / "upper.PNG");
    // Declared after folder and so destroyed before it: the process has left the directory by the
    // time folder goes.
    test::ScopedCurrentDirectory current(folder.Path());
    mRecording.Device().ClearCalls();
    for (const char16_t* name : {u"dxt2.dds", u"dxt4.dds", u"huge.dds", u"short.dds", u"empty.dds", u"nodds.dds",
                                 u"bad.png", u"empty.png", u"upper.PNG", u"picture.bmpx", u"missing"}) {
        Image image;
        EXPECT_EQ(Render().LoadTexture(name, nullptr, image, nullptr), QV_FAIL) << base::WString(name).size();
        EXPECT_TRUE(image.IsEmpty());
    }
    EXPECT_EQ(TexturesMade(), 0u) << "nothing is allocated for what cannot be read";
}

TEST_F(TextureTest, ATextureIsSharedByNameAndFreedWithItsLastHandle) {
    mRecording.Device().ClearCalls();
    Image first;
    ASSERT_EQ(Render().LoadTexture(u"source.png", nullptr, first, nullptr), QV_OK);
    {
        Image second;
        ASSERT_EQ(Render().LoadTexture(u"source.png", nullptr, second, nullptr), QV_OK);
        EXPECT_EQ(second.GetTexture(), first.GetTexture());
        resource::ResourcePtr handle =
            resource::ResourceManager::GetInstance()->Get<resource::ResourceTexture>(u"source.png");
        // first, second and handle hold one share each; Get hands out the entry that LoadTexture
        // made.
        EXPECT_EQ(handle.GetUseCount(), 3);
    }
    EXPECT_EQ(TexturesMade(), 1u);
    // The inner handles are gone, so this drops the last share.
    first.Release();
    EXPECT_EQ(mRecording.Calls().back().rfind("Release", 0), 0u) << "the last handle frees the texture";
    resource::ResourcePtr fresh =
        resource::ResourceManager::GetInstance()->Get<resource::ResourceTexture>(u"source.png");
    EXPECT_FALSE(fresh.As<resource::ResourceTexture>()->IsLoaded()) << "a new entry";
}

// A render target's image and its copies own the texture together: a copy that outlives the target still
// draws from a live texture, which goes with the last of them.
TEST_F(TextureTest, ACopiedRenderTargetImageKeepsTheTextureUntilTheLastCopyGoes) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(Render().CreateRenderTarget(8, 4, target, true), QV_OK);
    render::Texture* texture = target->GetTexture();
    Image copy = *target;
    // Moving passes the share on, so once the target is gone moved is the sole owner.
    Image moved = std::move(copy);
    EXPECT_TRUE(copy.IsEmpty());
    // Cleared so that the loop sees what resetting the target does and nothing earlier.
    mRecording.Device().ClearCalls();
    target.reset();
    for (const std::string& call : mRecording.Calls()) {
        EXPECT_NE(call.rfind("Release", 0), 0u) << "freed with a copy still held: " << call;
    }
    EXPECT_EQ(moved.GetTexture(), texture);
    EXPECT_EQ(moved.GetTexture()->GetWidth(), 8);
    EXPECT_EQ(moved.GetHeight(), 4);
    moved.Release();
    // back() on an empty vector is undefined, so an empty log must stop the test.
    ASSERT_FALSE(mRecording.Calls().empty());
    EXPECT_EQ(mRecording.Calls().back().rfind("Release", 0), 0u) << "the last copy frees the texture";
}

TEST_F(TextureTest, AtlasEntriesDrawFromOneSharedParent) {
    std::unique_ptr<file::ImageContainer> menu = file::FileManager::GetInstance()->OpenImageContainer(u"menu");
    ASSERT_NE(menu, nullptr);
    mRecording.Device().ClearCalls();
    Image left;
    Image right;
    Image plain;
    base::ImageInfo info;
    ASSERT_EQ(Render().LoadTexture(u"left", menu.get(), left, &info), QV_OK);
    EXPECT_TRUE(info.mInAtlas);
    ASSERT_EQ(Render().LoadTexture(u"right", menu.get(), right, nullptr), QV_OK);
    ASSERT_EQ(Render().LoadTexture(u"plain", menu.get(), plain, &info), QV_OK);
    EXPECT_EQ(info.mRect.x, 10.f);
    EXPECT_EQ(TexturesMade(), 2u) << "the atlas and the plain layer";
    EXPECT_EQ(left.GetTexture(), right.GetTexture());
    EXPECT_EQ(left.GetTexture()->GetWidth(), 8);
    EXPECT_EQ(left.GetWidth(), 4);

    // The right half of the atlas is blue at half alpha: visible to the hit test.
    EXPECT_TRUE(left.HitTestPixel(0, 0));
    // Coordinates are relative to the entry: right starts at column 4 of the atlas, so x = 3 reads
    // column 7, and x = 4 lies past its width.
    EXPECT_TRUE(right.HitTestPixel(3, 3));
    EXPECT_FALSE(right.HitTestPixel(4, 0));

    ASSERT_EQ(Render().BeginScene(), QV_OK);
    {
        render::Graphics graphics(&Render());
        graphics.DrawImage(right);
    }
    // Reads from the start of the buffer, so the quad must be the first thing in it.
    const auto* quad = reinterpret_cast<const render::SVertex2D*>(
        test::BufferBytes(Render().GetVertexCache<render::SVertex2D>()->GetMain()));
    // Vertices 0 and 2 are opposite corners. The entry covers the atlas from column 4 to the edge
    // at 8, so u runs from 4 / 8 = 0.5 to 1.
    EXPECT_EQ((std::vector<float>{quad[0].tu, quad[0].tv, quad[2].tu, quad[2].tv}),
              (std::vector<float>{0.5f, 0.f, 1.f, 1.f}));
    Render().EndScene();
    Render().GetCommandBuffer().Rewind();
}

}  // namespace

namespace {

TEST_F(TextureTest, LayersOfADocumentLoadTheirOwnPixelsAtAnyLayoutScale) {
    test::ScopedCurrentDirectory psd(std::string(QV_FIXTURES) + "/psd");
    // The pixels must come out the same at both scales; the image's size alone follows the scale.
    for (float scale : {1.f, 0.5f}) {
        std::unique_ptr<file::ImageContainer> document =
            file::FileManager::GetInstance()->OpenImageContainer(u"layers_raw", scale);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->GetLayerCount(), 3);
        for (int i = 0; i < document->GetLayerCount(); ++i) {
            const base::ImageInfo& layer = *document->GetLayer(i);
            Image image;
            Image exported;
            ASSERT_EQ(Render().LoadTexture(layer.mName, document.get(), image, nullptr), QV_OK);
            // Exported files count from 1: the layer with index 0 is compared with
            // layers_raw.1.png.
            const std::string png = "layers_raw." + std::to_string(layer.mIndex + 1) + ".png";
            ASSERT_EQ(Render().LoadTexture(base::WString(png.begin(), png.end()), nullptr, exported, nullptr), QV_OK);
            EXPECT_EQ(image.GetTexture()->GetWidth(), exported.GetWidth()) << png;
            // The cast cuts off fractions: a layer 5 pixels wide would give 2 at scale 0.5.
            EXPECT_EQ(image.GetWidth(), static_cast<int>(static_cast<float>(exported.GetWidth()) * scale)) << png;
            EXPECT_EQ(Texels(image), Texels(exported)) << png;
        }
    }
}

}  // namespace
