/*
 * Tests how vertex and index data is handed out during a frame, together with the vertex layouts
 * and the quad builder that go with it. A cache owns one main buffer and adds smaller extra
 * buffers once the main one is full; a lock returns a write pointer and a record of the buffer and
 * the first element. Locks succeed between BeginFrame and EndFrame, and a new frame starts over in
 * the main buffer. The fixture sets up a renderer over a recording device for the cache tests,
 * while the format and quad tests need no device.
 */
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/IndexBuffer.h"
#include "Core/Render/QuadBuilder.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Render/Vertices.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using render::LockRecord;
using render::SVertex2D;
using render::SVertexGeom;
using render::SVertexRT;
using render::VertexFormat;

TEST(VertexFormatTest, RecordsOfTheThreeLayouts) {
    const struct {
        // Held by reference because the loop compares its address with the entry in the registry;
        // a copy would never match.
        const VertexFormat& format;
        int id;
        uint32_t stride;
        uint32_t fvf;
        uint32_t cacheSize;
        uint32_t growthSize;
        size_t texCoordSets;
    } cases[] = {
        {render::VertexFormatOf<SVertex2D>(), 0, 32, 0x41C2, 40960, 10240, 1},
        {render::VertexFormatOf<SVertexGeom>(), 1, 16, 0x42, 5120, 1024, 0},
        {render::VertexFormatOf<SVertexRT>(), 2, 24, 0x4102, 0, 0, 1},
    };
    // Fatal checks, because the loop goes on to use the ids as indices into the list.
    ASSERT_EQ(VertexFormat::GetFormats().size(), 3u);
    ASSERT_EQ(VertexFormat::GetCreators().size(), 3u);
    for (const auto& c : cases) {
        EXPECT_EQ(c.format.mId, c.id);
        EXPECT_EQ(VertexFormat::GetFormats()[static_cast<size_t>(c.id)], &c.format);
        EXPECT_EQ(c.format.mStride, c.stride) << c.id;
        EXPECT_EQ(c.format.mFvf, c.fvf) << c.id;
        EXPECT_EQ(c.format.mCacheSize, c.cacheSize) << c.id;
        EXPECT_EQ(c.format.mGrowthSize, c.growthSize) << c.id;
        EXPECT_EQ(c.format.mTexCoordSets.size(), c.texCoordSets) << c.id;
        EXPECT_EQ(c.format.mPosition.mOffset, 0u) << c.id;
    }
}

class BufferCacheTest : public testing::Test {
protected:
    // Each test gets a renderer of its own, so no frame is open and no extra buffer exists at its
    // start. A fatal failure here makes googletest skip the test body.
    void SetUp() override { ASSERT_EQ(mRecording.Init(), QV_OK); }

    render::BufferDoubleCache<render::VertexBuffer<SVertex2D>>& Cache() {
        // The pointer is set because SVertex2D has a cache size; for SVertexRT, whose size is 0,
        // it would be null.
        return *mRecording.Render().GetVertexCache<SVertex2D>();
    }

    test::RecordingRender mRecording;
};

TEST_F(BufferCacheTest, TheRendererMakesCachesForFormatsWithSizes) {
    render::Render& render = mRecording.Render();
    // Capacities count elements, not bytes: they equal the cache sizes in the table of formats,
    // whatever the stride.
    EXPECT_EQ(render.GetVertexCache<SVertex2D>()->GetMain()->GetCapacity(), 40960u);
    EXPECT_EQ(render.GetVertexCache<SVertexGeom>()->GetMain()->GetCapacity(), 5120u);
    EXPECT_EQ(render.GetVertexCache<SVertexRT>(), nullptr);
    EXPECT_EQ(render.GetIndexCache16()->GetMain()->GetCapacity(), 10240u);
    EXPECT_EQ(render.GetIndexCache16()->GetMain()->GetStride(), 2u);
    EXPECT_EQ(render.GetIndexCache32()->GetMain()->GetCapacity(), 61440u);
    EXPECT_EQ(render.GetIndexCache32()->GetMain()->GetStride(), 4u);
}

TEST_F(BufferCacheTest, AFullMainBufferOverflowsIntoExtraBuffersOfTheGrowthSize) {
    ASSERT_EQ(Cache().BeginFrame(), QV_OK);
    SVertex2D* data = nullptr;
    LockRecord lock;
    // Takes exactly the capacity of the main buffer, which must still fit without an extra one.
    // From here on the main buffer has no room left in this frame.
    ASSERT_EQ(Cache().Lock(40960, data, lock), QV_OK);
    EXPECT_EQ(lock.mStart, 0u);
    EXPECT_EQ(lock.mBuffer, Cache().GetMain());
    EXPECT_EQ(Cache().GetExtraCount(), 0u);

    // One more than the growth size of 10240, so not even a fresh extra buffer could hold it. The
    // request has to fail before anything is created, and it clears the pointer that the previous
    // lock had set.
    EXPECT_EQ(Cache().Lock(10241, data, lock), QV_FAIL) << "larger than an extra buffer";
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(Cache().GetExtraCount(), 0u) << "and nothing was made";

    ASSERT_EQ(Cache().Lock(4, data, lock), QV_OK);
    EXPECT_EQ(Cache().GetExtraCount(), 1u);
    EXPECT_EQ(lock.mBuffer->GetCapacity(), 10240u);
    EXPECT_EQ(lock.mStart, 0u);
    ASSERT_EQ(Cache().Lock(4, data, lock), QV_OK);
    EXPECT_EQ(lock.mStart, 4u) << "the extra buffer serves what follows";
    EXPECT_EQ(Cache().GetExtraCount(), 1u);
    ASSERT_EQ(Cache().EndFrame(), QV_OK);
    // lock still refers to the extra buffer from the last request, so these two lines cover both
    // buffers used in the frame.
    EXPECT_FALSE(Cache().GetMain()->IsLocked());
    EXPECT_FALSE(lock.mBuffer->IsLocked());

    ASSERT_EQ(Cache().BeginFrame(), QV_OK);
    ASSERT_EQ(Cache().Lock(4, data, lock), QV_OK);
    EXPECT_EQ(lock.mBuffer, Cache().GetMain());
    EXPECT_EQ(lock.mStart, 0u) << "a new frame starts again at element 0";
    EXPECT_EQ(Cache().GetExtraCount(), 1u) << "extra buffers are kept";
    ASSERT_EQ(Cache().EndFrame(), QV_OK);
}

TEST_F(BufferCacheTest, ARequestGoesToTheFirstExtraBufferWithRoom) {
    render::BufferDoubleCache<render::IndexBuffer<unsigned short>>& cache = *mRecording.Render().GetIndexCache16();
    ASSERT_EQ(cache.BeginFrame(), QV_OK);
    unsigned short* data = nullptr;
    LockRecord lock;
    // Fills the main buffer, so that the steps below are served by extra buffers alone.
    ASSERT_EQ(cache.Lock(10240, data, lock), QV_OK);
    // The steps work with extra buffers of 1024 indices, where 1020 leaves 4. The search starts
    // from the first extra buffer each time, so the small request for 4 goes back to it although a
    // newer one exists. After the request for 20 the second has 4 left, and 6 fits in neither.
    const struct {
        uint32_t n;
        size_t extras;  // after the request
        uint32_t start;
    } steps[] = {
        {1020, 1, 0},   // the first extra buffer: 4 left
        {1000, 2, 0},   // a second: 24 left
        {4, 2, 1020},   // the first again
        {20, 2, 1000},  // the first is full now: the second
        {6, 3, 0},      // neither has room: a third
    };
    std::vector<render::Buffer*> extras;
    for (const auto& step : steps) {
        ASSERT_EQ(cache.Lock(step.n, data, lock), QV_OK) << step.n;
        EXPECT_EQ(cache.GetExtraCount(), step.extras) << step.n;
        EXPECT_EQ(lock.mStart, step.start) << step.n;
        // Records each distinct buffer once; ending up with three shows that the counted extras
        // were different objects.
        if (std::find(extras.begin(), extras.end(), lock.mBuffer) == extras.end()) {
            extras.push_back(lock.mBuffer);
        }
    }
    EXPECT_EQ(extras.size(), 3u);
    ASSERT_EQ(cache.EndFrame(), QV_OK);
}

TEST_F(BufferCacheTest, LocksOnlyInsideAFrame) {
    SVertex2D* data = nullptr;
    LockRecord lock;
    EXPECT_EQ(Cache().Lock(4, data, lock), QV_FAIL);
    EXPECT_EQ(Cache().EndFrame(), QV_FAIL);
    ASSERT_EQ(Cache().BeginFrame(), QV_OK);
    // The refused second BeginFrame leaves the open frame alone, since EndFrame still succeeds
    // after it.
    EXPECT_EQ(Cache().BeginFrame(), QV_FAIL);
    ASSERT_EQ(Cache().EndFrame(), QV_OK);
    EXPECT_EQ(Cache().Lock(4, data, lock), QV_FAIL);
}

TEST_F(BufferCacheTest, ABufferIsLockedWithDiscardOncePerFrame) {
    render::BufferDoubleCache<render::IndexBuffer<unsigned short>>& cache = *mRecording.Render().GetIndexCache16();
    // Drops the calls made while the renderer was set up, so that the final check sees those of
    // the two frames.
    mRecording.Device().ClearCalls();
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(cache.BeginFrame(), QV_OK);
        unsigned short* data = nullptr;
        LockRecord lock;
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(cache.Lock(6, data, lock), QV_OK);
            // The starts are 0, 6 and 12 in both frames, so the second frame writes over the same
            // part of the buffer as the first.
            EXPECT_EQ(lock.mStart, 6u * static_cast<uint32_t>(i));
        }
        ASSERT_EQ(cache.EndFrame(), QV_OK);
    }
    EXPECT_TRUE(mRecording.Calls().empty()) << "a steady frame makes no device objects";
}

TEST(QuadBuilderTest, CornersGoClockwiseFromTheTopLeft) {
    SVertex2D vertices[4] = {};
    unsigned short indices[6] = {};
    // The two corners carry x, y, z, w, tu and tv. x and tu follow the left or right side, while
    // y, z, w and tv follow the top or bottom: the top right vertex is (5, 2, 0.25, 1, 0.9, 0.2).
    // The last argument is the number of the first vertex and is added to each index.
    render::BuildQuad(vertices, indices, {1, 2, 0.25f, 1, 0.1f, 0.2f}, {5, 7, 0.75f, 2, 0.9f, 0.8f}, 0xFF102030u,
                      0x000000FFu, 40);
    const float expected[4][6] = {
        {1, 2, 0.25f, 1, 0.1f, 0.2f},
        {5, 2, 0.25f, 1, 0.9f, 0.2f},
        {5, 7, 0.75f, 2, 0.9f, 0.8f},
        {1, 7, 0.75f, 2, 0.1f, 0.8f},
    };
    for (int i = 0; i < 4; ++i) {
        const SVertex2D& v = vertices[i];
        // The parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        EXPECT_EQ((std::vector<float>{v.x, v.y, v.z, v.w, v.tu, v.tv}),
                  std::vector<float>(expected[i], expected[i] + 6))
            << i;
        EXPECT_EQ(v.diff, 0xFF102030u) << i;
        EXPECT_EQ(v.spec, 0x000000FFu) << i;
    }
    EXPECT_EQ(std::vector<unsigned short>(indices, indices + 6), (std::vector<unsigned short>{40, 41, 42, 40, 42, 43}));
    // Clockwise on a screen whose y grows downwards: the cross product of the first triangle's edges is positive.
    const float cross = (vertices[1].x - vertices[0].x) * (vertices[2].y - vertices[0].y) -
                        (vertices[1].y - vertices[0].y) * (vertices[2].x - vertices[0].x);
    EXPECT_GT(cross, 0.f);
}

}  // namespace
