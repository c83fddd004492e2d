/*
 * Checks how sprite groups are built from a layout folder and found again by name, by path or by a
 * row of a data sheet. DataRoot writes the files into a temporary folder and makes that the
 * working directory, so the relative paths in the tests resolve there. TDResources is one shared
 * object, and its groups and renderer outlast a test unless they are cleared, which DataRoot does
 * at its end. Without a renderer the groups hold geometry alone; with one, set before loading, the
 * frames also carry images.
 */
#include "td/sprites/TDResources.h"

#include "Core/Base/Encoding.h"
#include "Core/File/FileManager.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace {

// A unit layout folder with two units, as the sprite sheets of the game ship them.
const char* kUnits = R"(<Layers>
  <Layer name="goblin/walk/w0" x="10" y="20" width="30" height="40"/>
  <Layer name="goblin/walk/w1" x="12" y="20" width="30" height="44"/>
  <Layer name="goblin/death/d0" x="5" y="30" width="50" height="20"/>
  <Layer name="goblin/s_point/pt|center" x="25" y="55" width="2" height="2"/>
  <Layer name="goblin/body" x="0" y="0" width="60" height="70"/>
  <Layer name="wolf/walk/w0" x="0" y="0" width="80" height="30"/>
</Layers>)";

// An 8 x 4 picture.
const std::string& picture() {
    // Read once and kept, as the same bytes serve for all the pictures written below.
    static const std::string bytes = test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/textures/source.png");
    return bytes;
}

// The working directory is declared after the folder, so it is restored before the folder is
// deleted. A renderer used by a test must be declared before this object, because the destructor
// still releases images that belong to it.
struct DataRoot {
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd{dir.Path()};
    DataRoot() {
        dir.Write("td/units/t1units/layers.xml", kUnits);
        // The death frame's picture is missing.
        for (const char* layer : {"goblin/walk/w0", "goblin/walk/w1", "goblin/body", "wolf/walk/w0"}) {
            dir.Write(std::string("td/units/t1units/") + layer + ".png", picture());
        }
        dir.Write("td/data/ammo/arrow.png", picture());
    }
    ~DataRoot() {
        // The groups go first, while the renderer behind their images is still set.
        TDResources::instance()->clear();
        TDResources::instance()->setRender(nullptr);
    }
};

TEST(TDResourcesTest, AFolderOfDocumentsGivesOneGroupPerSubFolderWithItsFrameGeometry) {
    DataRoot root;
    TDResources& resources = *TDResources::instance();
    resources.loadFolder(u"td/units/t1units");
    // The group is named after the top folder inside the document, with "td/" in front, and not
    // after the path that was loaded.
    TDImageGroup* goblin = resources.findGroup(u"td/goblin");
    ASSERT_NE(goblin, nullptr);
    ASSERT_NE(resources.findGroup(u"td/wolf"), nullptr);
    ASSERT_EQ(goblin->frameCount("walk"), 2u);
    EXPECT_EQ(goblin->frames("walk")[1]->height, 44.0f);
    EXPECT_EQ(goblin->frameCount("death"), 1u);
    EXPECT_EQ(goblin->frameCount(""), 1u);  // "body", directly at the group's top
    // Asking for a sequence the unit does not have gives a count of 0, so no check for its
    // presence is needed first.
    EXPECT_EQ(goblin->frameCount("special"), 0u);
    // The anchor is the corner of the "pt|center" layer as the layout gives it, not the middle of
    // its 2 x 2 box, which would be 26 and 56.
    EXPECT_EQ(goblin->anchor().x, 25.0f);
    EXPECT_EQ(goblin->anchor().y, 55.0f);
    // The extents of 60 x 70 match the body, which also encloses the rest: the death frame reaches
    // 5 + 50 = 55 across and the second walk frame 20 + 44 = 64 down. The wolf's width of 80 stays
    // out of it.
    EXPECT_EQ(goblin->extents().x, 60.0f);
    EXPECT_EQ(goblin->extents().y, 70.0f);
}

TEST(TDResourcesTest, SheetRowsShareTheGroupOfTheirDocument) {
    DataRoot root;
    TDResources& resources = *TDResources::instance();
    resources.loadFolder(u"td/units/t1units");
    tinyxml2::XMLDocument doc;
    doc.Parse(R"(<u><unit id="1" psd="goblin"/><unit id="2" psd="goblin"/><unit id="3" img="data/ammo/arrow"/>
                   <unit id="4" img="data/ammo/arrow"/><unit id="5"/><unit id="6" psd="missing"/></u>)");
    // The row pointer moves on inside the calls below, so their order must follow the order of the
    // rows in the text.
    const tinyxml2::XMLElement* row = doc.RootElement()->FirstChildElement();
    TDImageGroup* first = resources.getGroupForNode(*row);
    EXPECT_EQ(first, resources.findGroup(u"td/goblin"));
    EXPECT_EQ(resources.getGroupForNode(*(row = row->NextSiblingElement())), first);
    TDImageGroup* picture = resources.getGroupForNode(*(row = row->NextSiblingElement()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(resources.getGroupForNode(*(row = row->NextSiblingElement())), picture);
    // This row names neither a document nor a picture, so there is nothing to make a group from.
    EXPECT_EQ(resources.getGroupForNode(*(row = row->NextSiblingElement())), nullptr);
    // A document that cannot be opened still gives a group, without frames, and not the picture's group
    // (whose name "td/" + an empty "psd" says nothing).
    TDImageGroup* missing = resources.getGroupForNode(*row->NextSiblingElement());
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing, picture);
    EXPECT_EQ(missing->extents().x, 0.0f);
    EXPECT_EQ(missing->sourcePath, "td/missing");
    EXPECT_TRUE(missing->hasDocument);
    EXPECT_FALSE(picture->hasDocument);
    // Asking by name afterwards returns the existing group and does not build a second one.
    EXPECT_EQ(&resources.getGroup(u"td/goblin"), first);
}

TEST(TDResourcesTest, TheSameDocumentByFolderAndByPathMakesTwoGroups) {
    DataRoot root;
    TDResources& resources = *TDResources::instance();
    resources.loadFolder(u"td/units/t1units");
    // The path is used as the name here, so this is a group of its own beside the ones that
    // loading the folder made. Asking again returns the same object.
    TDImageGroup& whole = resources.getGroup(u"td/units/t1units");
    EXPECT_NE(&whole, resources.findGroup(u"td/goblin"));
    EXPECT_EQ(whole.name(), u"td/units/t1units");
    EXPECT_EQ(whole.frameCount("walk"), 0u);  // the document's top holds the units' folders, not a "walk"
    EXPECT_EQ(&resources.getGroup(u"td/units/t1units"), &whole);
    // The group, the layer's path and the sequence must agree. The same layer asked for under
    // "death", or in a group that does not exist, gives null.
    EXPECT_EQ(resources.findFrame(u"td/goblin", u"goblin/walk/w1", "walk"), resources.findGroup(u"td/goblin")->frames("walk")[1].get());
    EXPECT_EQ(resources.findFrame(u"td/goblin", u"goblin/walk/w1", "death"), nullptr);
    EXPECT_EQ(resources.findFrame(u"td/nobody", u"goblin/walk/w1", "walk"), nullptr);
}

TEST(TDResourcesTest, WithARendererFramesAndPicturesCarryTheirImages) {
    test::RecordingRender recording;  // outlives the groups' images
    DataRoot root;
    ASSERT_EQ(recording.Init(), QV_OK);
    TDResources& resources = *TDResources::instance();
    // The renderer has to be set before the folder is loaded for the frames to get their images.
    resources.setRender(&recording.Render());
    resources.loadFolder(u"td/units/t1units");
    const TDImageGroup& goblin = *resources.findGroup(u"td/goblin");
    for (const auto& frame : goblin.frames("walk")) {
        EXPECT_FALSE(frame->image.IsEmpty()) << base::ToNarrowString(frame->name);
        // The file is 8 wide but the layout says 30, and the image takes the layout's size.
        EXPECT_EQ(frame->image.GetWidth(), static_cast<int>(frame->width));  // as the layout lays it out
    }
    // A layer whose picture fails keeps its frame, without an image.
    ASSERT_EQ(goblin.frameCount("death"), 1u);
    EXPECT_TRUE(goblin.frames("death")[0]->image.IsEmpty());
    // Geometry comes from the layout, so a missing file costs the image but not the frame or its
    // place in the sequence.
    EXPECT_EQ(goblin.frames("death")[0]->width, 50.0f);

    tinyxml2::XMLDocument doc;
    doc.Parse(R"(<unit id="7" img="data/ammo/arrow"/>)");
    const TDImageGroup* arrow = resources.getGroupForNode(*doc.RootElement());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->id, 7);
    // A single picture has no layout to size it, so it keeps the 8 of its file.
    EXPECT_EQ(arrow->picture.GetWidth(), 8);
}

TEST(TDResourcesTest, WithoutARendererGroupsCarryTheirGeometryAlone) {
    DataRoot root;
    TDResources& resources = *TDResources::instance();
    // No renderer is set here, and this relies on an earlier DataRoot having reset it on the
    // shared object.
    resources.loadFolder(u"td/units/t1units");
    const TDImageGroup& goblin = *resources.findGroup(u"td/goblin");
    ASSERT_EQ(goblin.frameCount("walk"), 2u);
    EXPECT_TRUE(goblin.frames("walk")[0]->image.IsEmpty());
    EXPECT_EQ(goblin.frames("walk")[0]->x, 10.0f);
}

}  // namespace
