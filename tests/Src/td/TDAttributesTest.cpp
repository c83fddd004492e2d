/*
 * Checks how the attributes built from a small XML element read back as numbers and as text. Each
 * test passes a literal through parse() and asks the result with getFloat and getString, covering
 * malformed numbers, repeated names, missing parts and names that are absent.
 */
#include "td/data/TDAttributes.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

TDAttributes parse(const char* xml) {
    // The document is local, so the attributes are read after the XML they came from is gone.
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.Parse(xml), tinyxml2::XML_SUCCESS);
    return TDAttributes(doc.RootElement());
}

TEST(TDAttributesTest, ValuesAreReadAsNumbersAndWrittenBackAsText) {
    struct Case {
        const char* value;
        float number;
        const char* text;
    } cases[] = {
        {"1e2", 100.0f, "100"}, {"x", 0.0f, "0"},         {"2.50", 2.5f, "2.5"},
        {"-0.125", -0.125f, "-0.125"}, {"12abc", 12.0f, "12"}, {"inf", 0.0f, "0"},
        {"1234567", 1234567.0f, "1.23457e+006"},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<p><a name=\"v\" value=\"") + c.value + "\"/></p>";
        TDAttributes attributes = parse(xml.c_str());
        EXPECT_FLOAT_EQ(attributes.getFloat("v"), c.number) << c.value;
        EXPECT_EQ(attributes.getString("v"), c.text) << c.value;
    }
}

TEST(TDAttributesTest, LaterEntryWinsAndMissingPartsReadZero) {
    TDAttributes attributes = parse(
        "<p><a name=\"k\" value=\"1\"/><b name=\"k\" value=\"3\"/><c value=\"7\"/><d name=\"novalue\"/></p>");
    EXPECT_EQ(attributes.getFloat("k"), 3.0f);
    EXPECT_EQ(attributes.getFloat(""), 7.0f);  // an entry without a name
    EXPECT_EQ(attributes.getFloat("novalue"), 0.0f);
    EXPECT_EQ(attributes.getString("novalue"), "0");
}

TEST(TDAttributesTest, AskingForAMissingNumberRecordsOnlyTheNumber) {
    TDAttributes attributes = parse("<spot/>");
    EXPECT_EQ(attributes.getFloat("radius_mult"), 0.0f);
    // The text is asked after the number on purpose: had the first getFloat stored a "0" as text
    // too, it would show up here instead of the empty string.
    EXPECT_EQ(attributes.getString("radius_mult"), "");
    EXPECT_EQ(attributes.getFloat("radius_mult"), 0.0f);
}

}  // namespace
