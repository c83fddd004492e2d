/*
 * Exercises the layer tree without a GPU: drawing order and failures, opacity, bounding boxes,
 * parent links, and what image and text layers hand to the renderer. The first tests use
 * RecordingLayers that write their names into a shared log, so the order of drawing can be
 * compared as a list of strings. The fixtures further down draw through a recording renderer and
 * read the vertices back from its buffer. Bounds are lazy throughout: setters mark a layer as
 * changed, UpdateSubtreeBounds recomputes what is marked and returns whether it did anything, so
 * each box has to be read after such a pass.
 */
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/RectHitLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Render/Vertices.h"
#include "SceneTestSupport.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using layer::Layer;
using test::RecordingLayer;
using Log = std::vector<std::string>;

// root { a { a1, a2 }, b }, every layer writing its draws into one log.
struct Tree {
    // The layers hold a pointer to this log; as the first member it is built before them and
    // destroyed after them.
    Log log;
    RecordingLayer root{"root", &log};
    RecordingLayer a{"a", &log};
    RecordingLayer a1{"a1", &log};
    RecordingLayer a2{"a2", &log};
    RecordingLayer b{"b", &log};

    Tree() {
        root.AddChild(&a);
        root.AddChild(&b);
        a.AddChild(&a1);
        a.AddChild(&a2);
    }

    // Sets delegates on a alone; the two results let a test make either of them fail.
    void Delegates(QVResultEnum pre = QV_OK, QVResultEnum post = QV_OK) {
        a.SetPreDraw(layer::DrawDelegatePtr(new test::RecordingDrawDelegate("pre a", &log, pre)));
        a.SetPostDraw(layer::DrawDelegatePtr(new test::RecordingDrawDelegate("post a", &log, post)));
    }
};

TEST(SceneTest, DrawsBottomFirstWithDelegatesAroundTheSubtree) {
    Tree tree;
    tree.Delegates();
    EXPECT_EQ(tree.root.Draw(nullptr), QV_OK);
    EXPECT_EQ(tree.log, (Log{"root", "pre a", "a", "a1", "a2", "post a", "b"}));

    tree.log.clear();
    // AddChild on a layer that already has a parent moves it. Afterwards a holds only a2, and a1
    // comes after b in the root's drawing order.
    tree.root.AddChild(&tree.a1);  // moved from a, now top-most under the root
    tree.a.SetVisible(false);
    EXPECT_EQ(tree.root.Draw(nullptr), QV_OK);
    EXPECT_EQ(tree.log, (Log{"root", "b", "a1"})) << "an invisible layer hides its subtree, delegates included";
    EXPECT_EQ(tree.a.GetChildren().size(), 1u);

    // Removing a layer from something other than its parent must leave its real parent link as it
    // was.
    tree.root.RemoveChild(&tree.a2);  // not a child of the root
    EXPECT_EQ(tree.a2.GetParent(), &tree.a);
}

// A failing step still appears in the log because it ran, but nothing after it does: not the
// siblings, not the post-draw delegate of the layer whose child failed, and not b. The failure is
// returned through every level up to the root.
TEST(SceneTest, TheFirstFailureStopsTheRestOfTheDrawing) {
    struct Case {
        const char* what;
        QVResultEnum pre, post;
        bool a1Fails;
        Log drawn;
    };
    const Case cases[] = {
        {"pre-draw fails", QV_FAIL, QV_OK, false, {"root", "pre a"}},
        {"a child fails", QV_OK, QV_OK, true, {"root", "pre a", "a", "a1"}},
        {"post-draw fails", QV_OK, QV_FAIL, false, {"root", "pre a", "a", "a1", "a2", "post a"}},
    };
    for (const Case& c : cases) {
        Tree tree;
        tree.Delegates(c.pre, c.post);
        if (c.a1Fails) {
            tree.a1.Fail();
        }
        EXPECT_EQ(tree.root.Draw(nullptr), QV_FAIL) << c.what;
        EXPECT_EQ(tree.log, c.drawn) << c.what;
    }
}

TEST(SceneTest, OpacityMultipliesDownTheTree) {
    Tree tree;
    tree.root.SetOpacity(0.5f);
    tree.a.SetOpacity(0.5f);
    tree.a1.SetOpacity(0.8f);
    // With this off, a2 gets 0.5 * 0.5 = 0.25 from the own opacity of a. With the product it would
    // get 0.125, just as a1 gets 0.5 * 0.5 * 0.8 = 0.2.
    tree.a2.SetOpacityFromParentEffective(false);  // takes the parent's own opacity, not its product
    tree.a2.SetOpacity(0.5f);
    ASSERT_EQ(tree.root.Draw(nullptr), QV_OK);
    EXPECT_FLOAT_EQ(tree.a1.DrawnOpacity(), 0.2f);
    EXPECT_FLOAT_EQ(tree.a2.DrawnOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(tree.b.DrawnOpacity(), 0.5f);
}

math::BoundingBox Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0, 0.f}, {x1, y1, 0.f}};
}

// On a mismatch the message shows the box that was found, so a failing case can be read without a
// debugger.
testing::AssertionResult SameBox(const math::BoundingBox& actual, const math::BoundingBox& expected) {
    if (actual.min == expected.min && actual.max == expected.max) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << actual.min.x << ", " << actual.min.y << ", " << actual.min.z
                                       << ") - (" << actual.max.x << ", " << actual.max.y << ", " << actual.max.z
                                       << ")";
}

// A layer is scaled and turned about its own origin and then moved. A quarter turn takes (10, 0)
// to (0, 10) and (0, 10) to (-10, 0), which is why that case's box ends up left of the origin.
TEST(SceneTest, ParentBoxFollowsScaleRotationAndPosition) {
    struct Case {
        const char* what;
        math::Point3 position, rotation, scale;
        math::BoundingBox parentBox;
    };
    // In the last case the square's corner sits at (5, 5) and is the pivot. The box then runs from
    // 5 - h to 5 + h in x, about -2.07 to 12.07, and from 5 to 5 + 2h in y, about 19.14.
    const float h = std::sqrt(2.f) * 5.f;  // half the diagonal of a 10 x 10 square
    const Case cases[] = {
        {"identity", {}, {}, {1, 1, 1}, Box(0, 0, 10, 10)},
        {"moved", {5, -5, 0}, {}, {1, 1, 1}, Box(5, -5, 15, 5)},
        {"scale 2 doubles min and max", {}, {}, {2, 1, 1}, Box(0, 0, 20, 10)},
        {"a zero scale flattens, no NaN", {}, {}, {1, 1, 0}, Box(0, 0, 10, 10)},
        {"rotation within the tolerance is none", {}, {0, 0, 0.0001f}, {1, 1, 1}, Box(0, 0, 10, 10)},
        {"a quarter turn", {}, {0, 0, static_cast<float>(M_PI / 2)}, {1, 1, 1}, Box(-10, 0, 0, 10)},
        {"an eighth turn about the centre", {5, 5, 0}, {0, 0, static_cast<float>(M_PI / 4)}, {1, 1, 1},
         Box(5 - h, 5 - h + h, 5 + h, 5 + h + h)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        RecordingLayer layer("l", &log);
        layer.SetBox(0, 0, 10, 10);
        layer.SetPosition(c.position);
        layer.SetRotation(c.rotation);
        layer.SetScale(c.scale);
        EXPECT_TRUE(layer.UpdateSubtreeBounds()) << c.what;
        EXPECT_TRUE(SameBox(layer.GetParentBox(), c.parentBox)) << c.what;
    }

    std::vector<std::string> log;
    RecordingLayer small("s", &log);
    small.SetBox(0, 0, 1, 1);
    // Together with the 0.0001 case above this brackets the tolerance. Here the corner (0, 1)
    // moves to about x = -0.001, which must show in the box.
    small.SetRotationZ(0.001f);
    small.UpdateSubtreeBounds();
    EXPECT_LT(small.GetParentBox().min.x, -0.0009f) << "0.001 rad counts: the box grows to the rotated corners";

    // An empty box must be passed over by the transform; moving or scaling its corners could turn
    // it into one that looks real.
    Layer empty;
    empty.SetPosition({3, 4, 0});
    empty.SetScale({2, 2, 2});
    empty.SetRotationZ(1.f);
    empty.UpdateSubtreeBounds();
    EXPECT_TRUE(layer::IsEmptyBox(empty.GetParentBox())) << "an empty subtree stays empty whatever its transform";
}

TEST(SceneTest, BoundsAreRecomputedAlongChangedPathsOnly) {
    Tree tree;
    tree.a1.SetBox(0, 0, 10, 10);
    tree.a2.SetBox(20, 0, 10, 10);
    tree.b.SetBox(0, 50, 5, 5);
    // In the coordinates of a its children span (0, 0) to (30, 10). Shifted by 100 and joined with
    // b, which ends at y = 55, they give the root (0, 0) to (130, 55).
    tree.a.SetX(100);
    ASSERT_TRUE(tree.root.UpdateSubtreeBounds());
    EXPECT_TRUE(SameBox(tree.root.GetSubtreeBox(), Box(0, 0, 130, 55)));

    // The counters are shared by all layers, so they are cleared here and the later numbers count
    // from this point. The two passes without a change add nothing, which is why 3 is still the
    // right count further down.
    layer::Counters() = {};
    EXPECT_FALSE(tree.root.UpdateSubtreeBounds());
    EXPECT_EQ(layer::Counters().parentBoxes, 0u) << "a frame with no change recomputes nothing";

    tree.a1.SetX(0);  // the value it has
    tree.b.SetPosition(tree.b.GetPosition());
    EXPECT_FALSE(tree.root.UpdateSubtreeBounds()) << "setting the current value marks nothing";

    // Only the path from a2 to the root is recomputed; a1 and b contribute the boxes they already
    // had.
    tree.a2.SetY(-10);
    EXPECT_TRUE(tree.root.UpdateSubtreeBounds());
    EXPECT_EQ(layer::Counters().parentBoxes, 3u) << "a2, a and the root";
    EXPECT_TRUE(SameBox(tree.root.GetSubtreeBox(), Box(0, -10, 130, 55)));

    // The pass over a alone brings a up to date, but must not lose the fact that the root is still
    // stale. If it did, the root's next pass would return false and keep the old top of -10.
    tree.a1.SetY(-20);
    EXPECT_TRUE(tree.a.UpdateSubtreeBounds()) << "a pass over a subtree alone";
    EXPECT_TRUE(tree.root.UpdateSubtreeBounds());
    EXPECT_TRUE(SameBox(tree.root.GetSubtreeBox(), Box(0, -20, 130, 55))) << "still reaches the ancestors later";
    tree.a1.SetY(0);

    tree.a.RemoveChild(&tree.a2);
    EXPECT_TRUE(tree.root.UpdateSubtreeBounds());
    EXPECT_TRUE(SameBox(tree.a.GetSubtreeBox(), Box(0, 0, 10, 10))) << "a removed child leaves its parent's box";
    // The moved layer keeps its own position of y = -10, so it adds (20, -10) to (30, 0) to the
    // box of b, which was (0, 50) to (5, 55).
    tree.b.AddChild(&tree.a2);
    EXPECT_TRUE(tree.root.UpdateSubtreeBounds());
    EXPECT_TRUE(SameBox(tree.b.GetSubtreeBox(), Box(0, -10, 30, 55))) << "an added child joins its new parent's box";
}

TEST(SceneTest, DestroyedLayersLeaveNoPointersBehind) {
    Layer parent;
    auto middle = std::make_unique<Layer>();
    Layer child;
    parent.AddChild(middle.get());
    middle->AddChild(&child);
    // Layers link to each other by plain pointers and a parent does not own its children.
    // Destroying the middle layer must therefore cut both links, or the parent would later draw
    // freed memory and the child would refer to it.
    middle.reset();
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(child.GetParent(), nullptr);
}

TEST(SceneTest, ZeroScaleNeverDivides) {
    Layer layer;
    layer.SetPosition({10, 20, 0});
    layer.SetScale({0.5f, 0.f, 0.f});
    // ParentToLocal subtracts the position and then divides by the scale: (20 - 10) / 0.5 = 20 in
    // x. In y the scale is 0, so the difference 25 - 20 = 5 is returned undivided.
    const math::Point3 local = layer.ParentToLocal({20, 25, 0});
    EXPECT_FLOAT_EQ(local.x, 20.f);
    EXPECT_FLOAT_EQ(local.y, 5.f) << "an axis of zero scale keeps the offset";
    EXPECT_FLOAT_EQ(local.z, 0.f);
}

// Image layers on the recording renderer: what reaches the vertices and the context.
class ImageSceneTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        ASSERT_EQ(mRecording.Render().BeginScene(), QV_OK);
        mGraphics = std::make_unique<render::Graphics>(&mRecording.Render());
    }

    // The last quad drawn, its positions with the half-pixel offset taken back.
    std::vector<math::Point3> LastQuad(uint32_t* color = nullptr) {
        const render::Buffer* buffer = mRecording.Render().GetVertexCache<render::SVertex2D>()->GetMain();
        const auto* vertices = reinterpret_cast<const render::SVertex2D*>(test::BufferBytes(buffer));
        // Needs at least four vertices in the buffer; with fewer the pointer would land before its
        // start. Call it only after a draw that is known to add a quad.
        const render::SVertex2D* quad = vertices + buffer->GetUsed() - 4;
        if (color != nullptr) {
            *color = quad[0].diff;
        }
        std::vector<math::Point3> corners;
        for (int i = 0; i < 4; ++i) {
            corners.push_back({quad[i].x + 0.5f, quad[i].y + 0.5f, 0.f});
        }
        return corners;
    }

    // The fixture owns the layer through mImages, so it outlives the parents declared inside a
    // test.
    layer::ImageLayer* NewImage(int w, int h) {
        mImages.push_back(std::make_unique<layer::ImageLayer>(
            new render::Image(test::ImageOf(mRecording.Render(), w, h, std::vector<uint32_t>(w * h, 0xFFFFFFFF))),
            true));
        return mImages.back().get();
    }

    test::RecordingRender mRecording;
    std::unique_ptr<render::Graphics> mGraphics;
    std::vector<std::unique_ptr<layer::ImageLayer>> mImages;
};

TEST_F(ImageSceneTest, ImagesDrawUnderTheirAncestorsTransforms) {
    Layer root;
    Layer group;
    layer::ImageLayer* image = NewImage(4, 2);
    root.AddChild(&group);
    group.AddChild(image);
    group.SetPosition({100, 0, 0});
    group.SetScale({2, 2, 1});
    image->SetPosition({10, 20, 0});
    ASSERT_EQ(root.Draw(mGraphics.get()), QV_OK);
    // The group's scale applies to the image's offset as well as its size: x is 100 + 2 * 10 = 120
    // and y is 2 * 20 = 40, and the 4 x 2 image covers 8 x 4.
    EXPECT_EQ(LastQuad(), (std::vector<math::Point3>{{120, 40, 0}, {128, 40, 0}, {128, 44, 0}, {120, 44, 0}}));

    group.SetX(0);  // an ancestor moved after the first draw
    ASSERT_EQ(root.Draw(mGraphics.get()), QV_OK);
    EXPECT_EQ(LastQuad()[0], (math::Point3{20, 40, 0}));

    Layer other;
    other.SetPosition({7, 7, 0});
    // Drawn once while empty, so this layer's own transform is already up to date when the image
    // arrives. The image must still pick up the new parent, giving 7 + 10 and 7 + 20, without the
    // scale of its old group.
    ASSERT_EQ(other.Draw(mGraphics.get()), QV_OK);
    other.AddChild(image);  // under a parent built long ago
    ASSERT_EQ(other.Draw(mGraphics.get()), QV_OK);
    EXPECT_EQ(LastQuad()[0], (math::Point3{17, 27, 0}));
}

TEST_F(ImageSceneTest, ColourAndOpacityReachTheVerticesAndTheContextIsPutBack) {
    Layer root;
    layer::ImageLayer* image = NewImage(2, 2);
    root.AddChild(image);
    root.SetOpacity(0.5f);
    image->SetColor({1.f, 0.f, 1.f, 0.25f});  // its alpha is not the one drawn with
    image->SetTinted(true);
    image->SetTintAmount(0.5f);
    image->SetAdditive(true);

    // The context gets values that differ from the layer's, so the checks after the draw can tell
    // restored state from state left behind. Colour, world transform and tint amount come back;
    // the additive blend mode stays set.
    const math::Transform3D outer;
    mGraphics->SetWorldTransform(&outer);
    mGraphics->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    ASSERT_EQ(root.Draw(mGraphics.get()), QV_OK);
    uint32_t color = 0;
    LastQuad(&color);
    // Red, green and blue come from the image's colour, but alpha is the effective opacity of 0.5
    // and not the colour's own 0.25.
    EXPECT_EQ(color, math::Point4(1.f, 0.f, 1.f, 0.5f).ToARGB());
    EXPECT_EQ(mGraphics->GetState().mBlendMode, render::BLEND_ADDITIVE);
    EXPECT_EQ(mGraphics->GetShaderMode(), render::SHADER_MODE_MULTIPLY);
    EXPECT_FLOAT_EQ(mGraphics->GetTintAmount(), 0.f);
    EXPECT_FLOAT_EQ(mGraphics->GetColor().a, 0.4f);
    EXPECT_EQ(mGraphics->GetWorldTransform(), &outer);
}

TEST_F(ImageSceneTest, OwnBoxesComeFromTheContent) {
    layer::ImageLayer* image = NewImage(4, 2);
    EXPECT_TRUE(image->UpdateSubtreeBounds()) << "an image layer starts with a stale own box";
    EXPECT_TRUE(SameBox(image->GetOwnBox(), Box(0, 0, 4, 2)));

    // An image layer without an image is valid: its box stays empty and drawing it succeeds.
    layer::ImageLayer none;
    none.UpdateSubtreeBounds();
    EXPECT_TRUE(layer::IsEmptyBox(none.GetOwnBox()));
    EXPECT_EQ(none.Draw(mGraphics.get()), QV_OK);

    layer::RectHitLayer rect;
    // The rectangle is x, y, width and height, so the far corner is (5 + 7, 6 + 8) = (12, 14).
    rect.SetRect({5, 6, 7, 8});
    rect.UpdateSubtreeBounds();
    EXPECT_TRUE(SameBox(rect.GetOwnBox(), Box(5, 6, 12, 14)));
}

// Text layers in one of the sample fonts.
class TextSceneTest : public ImageSceneTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the font is given its renderer before it is loaded.
        ImageSceneTest::SetUp();
        test::ScopedCurrentDirectory sample(QV_SAMPLE);
        mFont.Init(u"td/data/fonts/main_32_1");
        mFont.SetRender(&mRecording.Render());
        ASSERT_EQ(mFont.Load(), QV_OK);
    }

    // The layers get an uncounted pointer, so the font has to outlive them; as a member of the
    // fixture it does.
    resource::ResourcePtr Font() { return resource::ResourcePtr::Uncounted(&mFont); }

    render::BMFont mFont;
};

// Unlike an image layer, a text layer does not start with a stale box, so code that needs its
// bounds has to call InvalidateOwnBox first.
TEST_F(TextSceneTest, ATextIsMeasuredOnlyOnceItsBoxIsMarkedStale) {
    layer::TextLayer text(Font(), u"Play");
    text.UpdateSubtreeBounds();
    EXPECT_TRUE(layer::IsEmptyBox(text.GetOwnBox())) << "a new text layer keeps its empty box";
    text.InvalidateOwnBox();
    EXPECT_TRUE(text.UpdateSubtreeBounds());
    const math::BoundingBox box = text.GetOwnBox();
    EXPECT_TRUE(SameBox(box, text.MeasureBox()));
    EXPECT_NEAR(box.max.y - box.min.y, mFont.GetLineHeight(), 1.f);
    EXPECT_GT(box.max.x - box.min.x, 30.f);

    layer::TextLayer empty(Font(), u"");
    empty.InvalidateOwnBox();
    empty.UpdateSubtreeBounds();
    EXPECT_TRUE(layer::IsEmptyBox(empty.GetOwnBox()));
    // The count is compared before and after the draw, so the check does not depend on what the
    // buffer already holds.
    const uint32_t used = mRecording.Render().GetVertexCache<render::SVertex2D>()->GetMain()->GetUsed();
    EXPECT_EQ(empty.Draw(mGraphics.get()), QV_OK);
    EXPECT_EQ(mRecording.Render().GetVertexCache<render::SVertex2D>()->GetMain()->GetUsed(), used)
        << "an empty text draws nothing";
}

TEST_F(TextSceneTest, SnappingPutsTheBoxCornerOnWholePixels) {
    layer::TextLayer text(Font(), u"Options");
    text.SetAlignment(render::ALIGN_CENTER, render::ALIGN_CENTER);
    text.SetPosition({10.3f, 20.7f, 0});
    text.SnapToPixels();
    const math::BoundingBox box = text.MeasureBox();
    // MeasureBox is relative to the layer's origin, so the box is the same before and after
    // snapping. A box starting at -40.5 would put the corner at 10.3 - 40.5 = -30.2; snapping
    // takes it down to -31 and the position to 9.5.
    EXPECT_FLOAT_EQ(text.GetPosition().x + box.min.x, std::floor(10.3f + box.min.x));
    EXPECT_FLOAT_EQ(text.GetPosition().y + box.min.y, std::floor(20.7f + box.min.y));
    EXPECT_LT(box.min.x, 0.f) << "centred on the origin";

    // This pass clears the mark left by the first snap, so the following one reports only what the
    // second snap changed.
    text.UpdateSubtreeBounds();
    text.SnapToPixels();
    EXPECT_FALSE(text.UpdateSubtreeBounds()) << "snapping what is snapped changes nothing";
}

TEST_F(TextSceneTest, ATextDrawsInItsFontAndPutsTheContextsFontBack) {
    layer::TextLayer text(Font(), u"Hi");
    ASSERT_EQ(text.Draw(mGraphics.get()), QV_OK);
    EXPECT_EQ(mGraphics->GetFont(), &mFont) << "with no font before, the layer's stays";
    const uint32_t used = mRecording.Render().GetVertexCache<render::SVertex2D>()->GetMain()->GetUsed();

    // This font is never loaded; only its address matters, since the text draws with its own font
    // and then has to put this one back.
    render::BMFont other;
    mGraphics->SetFont(&other);
    ASSERT_EQ(text.Draw(mGraphics.get()), QV_OK);
    EXPECT_EQ(mGraphics->GetFont(), &other);
    // Each glyph is a quad of four vertices, so the two letters add 8.
    EXPECT_EQ(mRecording.Render().GetVertexCache<render::SVertex2D>()->GetMain()->GetUsed(), used + 8)
        << "two glyphs drawn";
}

}  // namespace
