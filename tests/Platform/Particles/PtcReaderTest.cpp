/*
 * Checks how the XML effect format is read: defaults for attributes left out, merging of folders,
 * and refusal of bad input. The tests build small documents as strings and pass them to the reader
 * as bytes. A refused document gives a null file and an error text, and the tests match part of
 * that text to make sure the refusal came from the intended rule.
 */
#include "Platform/Particles/PtcReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using particles::ReadEffectFile;

std::unique_ptr<particles::EffectFile> Read(const std::string& text, std::string& error) {
    return ReadEffectFile({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}

const std::string kAtlas = R"(<atlas file="a.png" width="64" height="64"><frame name="dot" x="0" y="0" w="16" h="16"/></atlas>)";

// A file with the atlas above and one emitter holding the given stream attributes (and children).
std::string WithStream(const std::string& attributes, const std::string& children = "") {
    // The stream already names its frame and the emitter ends at 1000 ms, so a test adds just the
    // attribute it is about.
    return "<effects>" + kAtlas + "<emitter name=\"e\" interval2=\"1000\"><stream frame=\"dot\" " + attributes +
           ">" + children + "</stream></emitter></effects>";
}

TEST(PtcReaderTest, AStreamWithOnlyItsFrameTakesTheDefaults) {
    std::string error;
    const auto file = Read(WithStream(""), error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(file->emitters.size(), 1u);
    const particles::StreamDef& stream = file->emitters[0]->streams[0];
    EXPECT_EQ(stream.to, 1000.f) << "births run over the whole timeline";
    EXPECT_FALSE(stream.intense);
    EXPECT_EQ(stream.colorCount, 1u);
    // The frame is 16 wide at x = 0 in an atlas 64 wide, so its right edge is 16 / 64 = 0.25.
    EXPECT_EQ(stream.u1, 0.25f);
    EXPECT_EQ(file->emitters[0]->longestLife, 1000.f);
}

TEST(PtcReaderTest, FoldersOfOneNameInOneFolderAreOne) {
    std::string error;
    const auto file = Read("<effects>" + kAtlas +
                               "<folder name=\"a\"><emitter name=\"x\"/></folder><emitter name=\"y\"/>"
                               "<folder name=\"a\"><emitter name=\"z\"/></folder></effects>",
                           error);
    ASSERT_NE(file, nullptr) << error;
    // Index 0 is the top folder and index 1 the merged "a". The second "a" adds its emitter to the
    // first instead of adding an entry, which leaves two entries in each.
    ASSERT_EQ(file->folders.size(), 2u);
    EXPECT_EQ(file->folders[0].entries.size(), 2u) << "a and y";
    EXPECT_EQ(file->folders[1].entries.size(), 2u) << "x and z";
}

TEST(PtcReaderTest, BadInputIsRefusedWithItsReason) {
    // Twenty nested folders, each properly closed, so that depth is the sole reason to refuse the
    // text.
    const std::string deep = [] {
        std::string text = "<effects>";
        for (int i = 0; i < 20; ++i) {
            text += "<folder name=\"f\">";
        }
        for (int i = 0; i < 20; ++i) {
            text += "</folder>";
        }
        return text + "</effects>";
    }();
    // Each stream asks for 4096 particles, but seventeen of them add up to 69632, which is refused
    // for the file as a whole.
    const std::string many = [] {
        std::string text = "<effects>" + kAtlas;
        for (int i = 0; i < 17; ++i) {
            text += "<emitter name=\"e\"><stream frame=\"dot\" capacity=\"4096\"/></emitter>";
        }
        return text + "</effects>";
    }();
    // Most rows break one rule in an otherwise plausible document. Equal intervals of 500 leave no
    // time to play; a frame at x = 2 with w = 4 reaches 6 in an atlas 4 wide; colour keys at 0.5
    // and then 0.2 run backwards. The substr row cuts the text off inside the atlas tag.
    const struct {
        std::string text;
        const char* reason;  // a part of the message
    } cases[] = {
        {"", "not XML"},
        {"<effects><emitter", "not XML"},
        {"<particles/>", "root"},
        {WithStream("", "").substr(0, 40), "not XML"},
        {"<effects><emitter name=\"e\"><stream frame=\"nope\"/></emitter></effects>", "nope"},
        {"<effects><emitter/></effects>", "'name' is missing"},
        {"<effects><emitter name=\"e\" interval1=\"500\" interval2=\"500\"/></effects>", "interval2"},
        {WithStream("life=\"nan\""), "'life'"},
        {WithStream("life=\"0\""), "'life'"},
        {WithStream("rate=\"1e30\""), "'rate'"},
        {WithStream("speed=\"10 x\""), "'speed'"},
        {WithStream("capacity=\"100000\""), "'capacity'"},
        {WithStream("capacity=\"0\""), "'capacity'"},
        {WithStream("burst=\"2.5\""), "whole number"},
        {WithStream("blend=\"multiply\""), "blend"},
        {WithStream("shape=\"star\""), "shape"},
        {WithStream("", "<color value=\"red\"/>"), "colour"},
        {WithStream("", "<color value=\"#12345g78\"/>"), "colour"},
        {WithStream("", "<color at=\"0.5\" value=\"#ffffff\"/><color at=\"0.2\" value=\"#ffffff\"/>"), "order"},
        {"<effects><atlas file=\"../up.png\" width=\"4\" height=\"4\"/></effects>", "outside"},
        {"<effects><atlas file=\"/abs.png\" width=\"4\" height=\"4\"/></effects>", "outside"},
        {"<effects><atlas file=\"a.png\"/></effects>", "width"},
        {"<effects><atlas file=\"a.png\" width=\"4\" height=\"4\"><frame name=\"f\" x=\"2\" w=\"4\" h=\"1\"/>"
         "</atlas></effects>",
         "'w'"},
        {deep, "deep"},
        {many, "particles"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy a later
        // one.
        std::string error;
        EXPECT_EQ(Read(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

}  // namespace
