/*
 * Feeds hand-built byte strings to the animation and mesh library readers and checks what they
 * produce, then loads the same bytes from disk through the resource manager. The first tests need
 * no files or renderer: a builder makes the bytes, ReadBytes runs a reader over them, and the
 * result and the target's contents are checked. The later tests write an animation, a mesh library
 * and images into a temporary folder that is also the current directory, so loading has to follow
 * the links from layer to mesh to image. There the renderer must be initialised and set on the
 * animation before the load.
 */
#include "Core/Base/MemoryStream.h"
#include "Core/Gui/AnimData.h"
#include "Core/Gui/MeshLibrary.h"
#include "Core/Resource/ResourceManager.h"
#include "support/AnimWriter.h"
#include "support/PngImage.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using animation::AnimData;
using animation::AnimLayerData;
using lightwave::MeshLibrary;

// Works for both readers because AnimData and MeshLibrary each have a Read that takes a stream.
// The bytes must outlive the call, which holds for the temporaries passed here, as they last until
// the full expression ends.
template <class T>
QVResultEnum ReadBytes(T& target, const std::string& bytes) {
    base::MemoryStream stream(bytes.data(), static_cast<base::u32>(bytes.size()));
    return target.Read(stream);
}

// Writes the value low byte first, so U32(1) gives the bytes 1, 0, 0, 0. The brace form builds the
// string from four separate characters, so zero bytes are kept instead of ending the string.
std::string U32(uint32_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
                       static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24)};
}

// Two layers: the second coloured and parented to the first.
std::string TwoLayerAnim() {
    AnimLayerData first = test::RestingLayer("frame");
    // The keys put value 1 at time 0 and value 3 at time 2. The trailing 1 is the keys' shape,
    // which the field test reads back from the second key.
    first.motion[AnimLayerData::MOTION_X] = test::Curve({{0.f, 1.f}, {2.f, 3.f}}, 1);
    first.flagA = true;
    AnimLayerData second = test::RestingLayer("glow");
    second.library = "ui";
    second.meshName = "quad";
    // The flag is separate from the index because 0 is a valid parent, here the first layer.
    second.hasParent = true;
    second.parent = 0;
    second.flagB = true;
    second.hasColour = true;
    // A curve with a single key has the same value at other times, so the field test can evaluate
    // it at 1 and still expect 0.5.
    second.colour[AnimLayerData::COLOUR_TINT] = test::Curve({{0.f, 0.5f}});
    return test::AnimFileBytes("scene", 0.5f, 2.f, {first, second});
}

// Two meshes: a triangle over vertices 0-2 and a quad over vertices 3-6.
std::string TwoMeshLibrary(uint32_t trailer = 2012) {
    // Indices in the file count from one over the vertices of the whole library, so the quad's 4,
    // 5, 6, 4, 6, 7 mean vertices 3, 4, 5, 3, 5, 6. The numbers in a mesh entry are first vertex,
    // vertex count, first index and index count: the quad takes 4 vertices from 3 and 6 indices
    // from 3.
    return test::MeshLibraryBytes({1, 2, 3, 4, 5, 6, 4, 6, 7},
                                  {{0, 0, 0, 0, 0},
                                   {4, 0, 0, 1, 0},
                                   {0, 2, 0, 0, 1},
                                   {10, 10, 1, 0, 0.25f},
                                   {12, 10, 1, 1, 0},
                                   {12, 13, 1, 1, 1},
                                   {10, 13, 1, 0, 1}},
                                  {{"tri", "tex\\a", 0, 3, 0, 3}, {"quad", "tex/b", 3, 4, 3, 6}}, trailer);
}

TEST(AnimReadersTest, AnimationFileReadsEveryField) {
    AnimData anim;
    ASSERT_EQ(ReadBytes(anim, TwoLayerAnim()), QV_OK);
    EXPECT_EQ(anim.GetSceneName(), "scene");
    EXPECT_FLOAT_EQ(anim.GetStart(), 0.5f);
    EXPECT_FLOAT_EQ(anim.GetEnd(), 2.f);
    // An assertion rather than an expectation, since the lines below index the layers and must not
    // run with fewer than two.
    ASSERT_EQ(anim.GetLayerCount(), 2u);
    const AnimLayerData& first = anim.GetLayer(0);
    EXPECT_EQ(first.name, "frame");
    EXPECT_FALSE(first.hasParent);
    EXPECT_TRUE(first.flagA);
    EXPECT_FALSE(first.hasColour);
    // Reading also links a layer back to the animation that holds it, which no byte in the file
    // can supply.
    EXPECT_EQ(first.owner, &anim);
    ASSERT_EQ(first.motion[AnimLayerData::MOTION_X].GetKeys().size(), 2u);
    EXPECT_EQ(first.motion[AnimLayerData::MOTION_X].GetKeys()[1].shape, 1);
    EXPECT_FLOAT_EQ(first.motion[AnimLayerData::MOTION_X].Evaluate(2.f), 3.f);
    const AnimLayerData& second = anim.GetLayer(1);
    EXPECT_EQ(second.library, "ui");
    EXPECT_EQ(second.meshName, "quad");
    EXPECT_TRUE(second.hasParent);
    EXPECT_EQ(second.parent, 0u);
    EXPECT_TRUE(second.flagB);
    EXPECT_TRUE(second.hasColour);
    EXPECT_FLOAT_EQ(second.colour[AnimLayerData::COLOUR_TINT].Evaluate(1.f), 0.5f);
}

// Cuts both files at every length from nothing to one byte short of whole, so a reader has to
// notice the end of the data in whichever field it falls. The target must also come out empty,
// even where the cut lies after layers or meshes that were complete.
TEST(AnimReadersTest, AnyTruncationFailsAndKeepsNothing) {
    for (const std::string& whole : {TwoLayerAnim(), TwoMeshLibrary()}) {
        // The loop variable is just a string, so comparing it with a freshly built animation tells
        // which reader to use.
        const bool isAnim = whole == TwoLayerAnim();
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(testing::Message() << (isAnim ? "animation" : "library") << " cut at " << length);
            if (isAnim) {
                AnimData anim;
                EXPECT_EQ(ReadBytes(anim, whole.substr(0, length)), QV_FAIL);
                EXPECT_EQ(anim.GetLayerCount(), 0u);
            } else {
                MeshLibrary library;
                EXPECT_EQ(ReadBytes(library, whole.substr(0, length)), QV_FAIL);
                EXPECT_TRUE(library.GetMeshes().empty());
            }
        }
    }
}

TEST(AnimReadersTest, CountsBeyondTheBytesFailWithoutAllocating) {
    // The largest 32-bit count, far more than the few bytes that follow it could fill. A reader
    // has to compare a count with the bytes left before it reserves room for that many elements.
    const std::string huge = U32(0xFFFFFFFFu);
    // A string is stored as its length and then its characters, and a float zero has the same four
    // zero bytes as an integer zero, so U32 can write the times too.
    const std::string header = U32(1) + "s" + U32(0) + U32(0);  // scene "s", start 0, end 0
    // Most cases put the huge count at a deeper place, with valid values before it, and add 64
    // filler bytes so that the stream does not simply end after the count. For the key count that
    // means one layer and seven zero words first.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"scene name length", huge + std::string(64, 'x')},
        {"layer count", header + huge + std::string(64, '\0')},
        {"key count",
         header + U32(1) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + huge + std::string(64, '\0')},
        {"parent past the layers", test::AnimFileBytes("s", 0, 1, {[] {
                                                           AnimLayerData layer = test::RestingLayer("a");
                                                           layer.hasParent = true;
                                                           // With one layer the only valid parent index is 0,
                                                           // so 1 is the smallest value that has to be refused.
                                                           layer.parent = 1;
                                                           return layer;
                                                       }()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimData anim;
        EXPECT_EQ(ReadBytes(anim, c.bytes), QV_FAIL);
    }
    // Puts the huge count in the first, second and third word of a library in turn, with zero in
    // the words before it.
    for (const std::string& bytes : {huge, U32(0) + huge, U32(0) + U32(0) + huge + std::string(64, '\0')}) {
        MeshLibrary library;
        EXPECT_EQ(ReadBytes(library, bytes), QV_FAIL);
    }
}

// Checks the values that the reader derives rather than copies: indices relative to their own
// mesh, the flipped texture coordinate, the constant vertex fields and a box for each mesh.
TEST(AnimReadersTest, MeshLibraryRebasesIndicesAndFlipsV) {
    MeshLibrary library;
    ASSERT_EQ(ReadBytes(library, TwoMeshLibrary()), QV_OK);
    ASSERT_EQ(library.GetMeshes().size(), 2u);
    const lightwave::Mesh* quad = library.FindMesh("quad");
    ASSERT_NE(quad, nullptr);
    // Mesh names are matched with regard to case, and an unknown name gives null instead of an
    // error.
    EXPECT_EQ(library.FindMesh("Quad"), nullptr);
    EXPECT_EQ(quad->imageName, u"tex/b");
    // From a stored index the reader takes one for the count from one, then the mesh's first
    // vertex. For the quad, 4 becomes 4 - 1 - 3 = 0 and 7 becomes 3.
    EXPECT_EQ(std::vector<int32_t>(quad->indices, quad->indices + quad->indexCount),
              (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(quad->vertexCount, 4u);
    EXPECT_FLOAT_EQ(quad->vertices[0].x, 10.f);
    // The file holds 0.25 for this vertex and the reader keeps 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(quad->vertices[0].tv, 0.75f);
    // A vertex in the library has five numbers, so w and the two colours do not come from the
    // file; the reader sets them to 1 and to all bits set.
    EXPECT_FLOAT_EQ(quad->vertices[0].w, 1.f);
    EXPECT_EQ(quad->vertices[0].diff, 0xFFFFFFFFu);
    EXPECT_EQ(quad->vertices[0].spec, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(quad->box.min.x, 10.f);
    EXPECT_FLOAT_EQ(quad->box.max.y, 13.f);
    const lightwave::Mesh* tri = library.FindMesh("tri");
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(std::vector<int32_t>(tri->indices, tri->indices + 3), (std::vector<int32_t>{0, 1, 2}));
    // The box covers the mesh's own vertices. The quad reaches x 12 and z 1, so limits of 4 and 0
    // show that it was left out.
    EXPECT_FLOAT_EQ(tri->box.max.x, 4.f);
    EXPECT_FLOAT_EQ(tri->box.max.z, 0.f);
}

TEST(AnimReadersTest, MeshLibraryRejectsBadTrailersAndRanges) {
    // The trailer 2011 is accepted as well as the default 2012, while the table below has 2013
    // refused.
    EXPECT_EQ(
        [] {
            MeshLibrary l;
            return ReadBytes(l, TwoMeshLibrary(2011));
        }(),
        QV_OK);
    // Three vertices and three indices are the smallest set that can break each range on its own.
    // Index 0 lies below the count from one. Index 3 means vertex 2, too high for a mesh of two
    // vertices, and index 1 means vertex 0, too low for a mesh starting at 1. Three indices from
    // 1, or four vertices from 0, run past the total of three. A start of 0xFFFFFFFF plus 2 wraps
    // to 1 in 32 bits, so a plain sum would seem to fit.
    const std::vector<test::LibVertex> three = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"trailer 2013", TwoMeshLibrary(2013)},
        {"index below its mesh", test::MeshLibraryBytes({0, 1, 2}, three, {{"m", "i", 0, 3, 0, 3}})},
        {"index past its mesh", test::MeshLibraryBytes({1, 2, 3}, three, {{"m", "i", 0, 2, 0, 3}})},
        {"index of another mesh", test::MeshLibraryBytes({1, 2, 3}, three, {{"m", "i", 1, 2, 0, 3}})},
        {"indices past the total", test::MeshLibraryBytes({1, 2, 3}, three, {{"m", "i", 0, 3, 1, 3}})},
        {"vertices past the total", test::MeshLibraryBytes({1, 2, 3}, three, {{"m", "i", 0, 4, 0, 3}})},
        {"index start overflowing", test::MeshLibraryBytes({1, 2, 3}, three, {{"m", "i", 0, 3, 0xFFFFFFFFu, 2}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshLibrary library;
        EXPECT_EQ(ReadBytes(library, c.bytes), QV_FAIL);
    }
}

class AnimFilesTest : public testing::Test {
protected:
    // The folder is declared before the current directory that is built from its path. Members are
    // destroyed in reverse order, so the scoped directory change ends before the folder object
    // does.
    test::TempDir mFolder;
    test::ScopedCurrentDirectory mCurrent{mFolder.Path()};
    test::RecordingRender mRender;
};

// Sets the renderer between getting the handle and loading, because the load creates the mesh
// images with it. The result is returned separately from the handle so that a test can still
// inspect an animation whose load failed.
resource::ResourcePtr LoadAnim(const std::u16string& path, render::Render* render, QVResultEnum& result) {
    resource::ResourcePtr handle = resource::ResourceManager::GetInstance()->Get<AnimData>(path);
    handle.As<AnimData>()->SetRender(render);
    result = handle->Load();
    return handle;
}

TEST_F(AnimFilesTest, LayersFindTheirMeshesInTheLibraryBesideTheAnimation) {
    ASSERT_EQ(mRender.Init(), QV_OK);
    // The layer's library "ui" is looked up as ui.lib in the animation's own folder, and the
    // mesh's image "tex/b" as images/tex/b.png below it.
    mFolder.Write("fx/ui.lib", TwoMeshLibrary());
    for (const char* image : {"fx/images/tex/a.png", "fx/images/tex/b.png"}) {
        // This makes a directory at the image's own path too; removing that last one leaves its
        // parents in place and the name free for the file.
        std::filesystem::create_directories(mFolder.Path() / image);
        std::filesystem::remove(mFolder.Path() / image);
        // Two by two pixels of four bytes make the 16 bytes, all 255.
        ASSERT_TRUE(test::WriteRgbaPng(test::RgbaImage{2, 2, std::vector<uint8_t>(16, 255)}, mFolder.Path() / image));
    }
    mFolder.Write("fx/glow.anim", TwoLayerAnim());
    QVResultEnum result;
    const resource::ResourcePtr anim = LoadAnim(u"fx/glow.anim", &mRender.Render(), result);
    ASSERT_EQ(result, QV_OK);
    const AnimData& data = *anim.As<AnimData>();
    // This layer was given neither a library nor a mesh name, so it stays without a mesh and the
    // load still succeeds.
    EXPECT_EQ(data.GetLayer(0).mesh, nullptr);
    const lightwave::Mesh* mesh = data.GetLayer(1).mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "quad");
    ASSERT_NE(mesh->image, nullptr);
    EXPECT_EQ(mesh->image->GetWidth(), 2);
}

TEST_F(AnimFilesTest, MissingPiecesFailTheLoad) {
    ASSERT_EQ(mRender.Init(), QV_OK);
    mFolder.Write("fx/ui.lib", TwoMeshLibrary());  // its images are missing
    AnimLayerData missingMesh = test::RestingLayer("a");
    missingMesh.library = "ui";
    missingMesh.meshName = "circle";
    AnimLayerData screen = test::RestingLayer("b");
    // No library of this name is written, yet the load is expected to succeed: the reader treats
    // "screen_res" apart from names such as "ui" that must be found as files.
    screen.library = "screen_res";
    screen.meshName = "quad";
    mFolder.Write("fx/screen.anim", test::AnimFileBytes("s", 0, 1, {screen}));
    mFolder.Write("fx/nomesh.anim", test::AnimFileBytes("s", 0, 1, {missingMesh}));
    // The same layer is used again, now naming a mesh that the library does have, so that the
    // missing image is what fails the load.
    missingMesh.meshName = "quad";
    mFolder.Write("fx/noimage.anim", test::AnimFileBytes("s", 0, 1, {missingMesh}));
    mFolder.Write("fx/corrupt.anim", TwoLayerAnim().substr(0, 40));
    const struct {
        const char16_t* path;
        QVResultEnum expected;
    } cases[] = {
        {u"fx/screen.anim", QV_OK},    {u"fx/none.anim", QV_FAIL},   {u"fx/corrupt.anim", QV_FAIL},
        {u"fx/noimage.anim", QV_FAIL}, {u"fx/nomesh.anim", QV_FAIL},
    };
    for (const auto& c : cases) {
        // Copies the 16-bit characters one by one into a narrow string, which works because these
        // paths are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        QVResultEnum result;
        const resource::ResourcePtr anim = LoadAnim(c.path, &mRender.Render(), result);
        EXPECT_EQ(result, c.expected);
        // A failed load must also leave the resource marked as not loaded, not just return an
        // error.
        EXPECT_EQ(anim->IsLoaded(), c.expected == QV_OK);
    }
}

}  // namespace
