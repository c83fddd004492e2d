/*
 * Runs the PSD reader over fixture files, over documents built in memory, and over copies of good
 * bytes that have been damaged or cut short. Good input goes through LoadOrFail or LoadFile; then
 * the layer records are compared with a table and the decoded pixels with PNG exports or known
 * fill colours. For the refusal tests, FindOffsets walks a well-formed file to find the fields
 * worth falsifying, and each altered copy must give a null document with an error text. The byte
 * damage test is looser: a load may succeed, but then each layer must decode to its stated size.
 */
#include "Platform/Psd/Document.h"

#include "support/PngImage.h"
#include "support/PsdBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using psd::Document;
using psd::LayerKind;

// QV_FIXTURES must be defined by the build as a string literal. The trailing slash lets tests
// append bare file names.
const std::string kFixtures = std::string(QV_FIXTURES) + "/psd/";

// A file that cannot be opened gives an empty vector, so a missing fixture shows up later as a
// failed load. Binary mode keeps the bytes free of newline translation.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The check is non-fatal and a null document is still returned, so callers have to assert on the
// result before they dereference it.
std::unique_ptr<Document> LoadOrFail(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto document = Document::Load(bytes, &error);
    EXPECT_NE(document, nullptr) << error;
    return document;
}

struct ExpectedLayer {
    const char* name;
    int left, top, width, height, opacity;
};

// Layers are compared by index, in stored order from the bottom up. The count is asserted first
// because GetLayer is then called for each expected entry. That assert leaves just this function,
// so the calling test carries on. Group markers fail here, since each layer has to be Normal.
void ExpectLayers(const Document& document, const std::vector<ExpectedLayer>& expected) {
    ASSERT_EQ(document.LayerCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const psd::Layer& layer = document.GetLayer(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(layer.name, expected[i].name);
        EXPECT_EQ(layer.left, expected[i].left);
        EXPECT_EQ(layer.top, expected[i].top);
        EXPECT_EQ(layer.width, expected[i].width);
        EXPECT_EQ(layer.height, expected[i].height);
        EXPECT_EQ(layer.opacity, expected[i].opacity);
        EXPECT_EQ(layer.kind, LayerKind::Normal);
    }
}

// Compares every layer with ImageMagick's own PNG export of it ("<doc>.<n>.png", n from 1 bottom up).
// ImageMagick applies the layer opacity to the transparency it exports; the reader leaves it apart.
void ExpectPixelsMatchExports(const Document& document, const std::string& doc) {
    for (std::size_t i = 0; i < document.LayerCount(); ++i) {
        const psd::Layer& layer = document.GetLayer(i);
        // Exports count from 1 and layers from 0, so layer 0 of "opacity" is compared with
        // "opacity.1.png".
        const auto png = test::ReadRgbaImage(kFixtures + doc + "." + std::to_string(i + 1) + ".png");
        ASSERT_TRUE(png.has_value());
        ASSERT_EQ(png->width, layer.width);
        ASSERT_EQ(png->height, layer.height);
        const std::vector<std::uint32_t> argb = document.DecodeArgb(i);
        ASSERT_EQ(argb.size(), static_cast<std::size_t>(layer.width * layer.height));
        int mismatches = 0;
        for (std::size_t p = 0; p < argb.size(); ++p) {
            const std::uint8_t* rgba = &png->rgba[p * 4];
            // Brings the decoded alpha to the exporter's terms. With opacity 64, a pixel alpha of
            // 200 becomes 200 * 64 / 255 = 50, the fraction being cut off. That rounding is why
            // alpha may differ by 1 below while the colours must match exactly.
            const int alpha = static_cast<int>(argb[p] >> 24) * layer.opacity / 255;
            const bool same = (argb[p] >> 16 & 0xFF) == rgba[0] && (argb[p] >> 8 & 0xFF) == rgba[1] &&
                              (argb[p] & 0xFF) == rgba[2] && std::abs(alpha - rgba[3]) <= 1;
            // The counter moves for each bad pixel, but only the first three are printed, so a
            // wholly wrong layer does not flood the log.
            if (!same && mismatches++ < 3) {
                // The int casts make the bytes print as numbers; a uint8_t would be streamed as a
                // character.
                ADD_FAILURE() << layer.name << " pixel " << p << ": " << std::hex << argb[p] << " against "
                              << int{rgba[0]} << " " << int{rgba[1]} << " " << int{rgba[2]} << " " << int{rgba[3]};
            }
        }
        EXPECT_EQ(mismatches, 0) << layer.name;
    }
}

// The parameter is the fixture's base name, which selects both the PSD and its exported PNGs.
class ImageMagickDocument : public testing::TestWithParam<const char*> {};

TEST_P(ImageMagickDocument, LayersAndPixelsMatchImageMagick) {
    const auto document = LoadOrFail(ReadBytes(kFixtures + GetParam() + ".psd"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Width(), 48);
    EXPECT_EQ(document->Height(), 32);
    // "edge" starts left of and above the canvas and has to keep its negative origin and full 9 x
    // 7 size instead of being clipped. The third name is expected as UTF-8, where the u umlaut
    // takes two bytes.
    ExpectLayers(*document, {{"background", 0, 0, 48, 32, 255},
                             {"red", 5, 7, 20, 10, 255},
                             {"gr\xC3\xBCn", 20, 10, 16, 12, 255},
                             {"edge", -4, -3, 9, 7, 255}});
    ExpectPixelsMatchExports(*document, GetParam());
}

// Both files face the same expectations, so the two codings have to decode to the same layers.
INSTANTIATE_TEST_SUITE_P(RawAndPackBits, ImageMagickDocument, testing::Values("layers_raw", "layers_rle"));

TEST(PsdDocument, LayerOpacityIsKeptApartFromThePixels) {
    // The error argument is left out here, which also covers its being optional.
    const auto document = Document::LoadFile(kFixtures + "opacity.psd");
    ASSERT_NE(document, nullptr);
    ExpectLayers(*document, {{"half", 2, 3, 12, 8, 128}, {"quarter", 14, 4, 10, 6, 64}});
    ExpectPixelsMatchExports(*document, "opacity");
}

TEST(PsdDocument, GroupMarkersUnicodeNamesAndMissingTransparency) {
    test::PsdLayerSpec unicode = test::PsdSolidLayer("ascii", 1, 2, 3, 2, 0x80102030);
    unicode.unicodeName = u"\u00DCber \U0001F600";
    test::PsdLayerSpec broken = test::PsdSolidLayer("x", 0, 0, 1, 1, 0);
    // An unpaired surrogate followed by a terminating NUL. The expected name below keeps the
    // surrogate and drops the NUL.
    broken.unicodeName = std::u16string(u"a") + char16_t{0xD800} + u"b" + char16_t{0};
    test::PsdLayerSpec opaque = test::PsdSolidLayer("opaque", 0, 0, 2, 1, 0x00A0B0C0);
    // Without a transparency channel the fill's alpha of 00 has nowhere to be stored, so the
    // pixels must decode as opaque: 0x00A0B0C0 comes back as 0xFFA0B0C0.
    opaque.transparency = false;
    opaque.packBits = true;
    // The group adds a closing marker below its members and a header above them. Two members
    // become four layers, and the two pushed afterwards make the six expected.
    std::vector<test::PsdLayerSpec> layers = test::PsdGroup("group", {unicode, broken});
    layers.push_back(opaque);
    layers.push_back(test::PsdSolidLayer("empty", 7, 8, 0, 0, 0));

    const auto document = LoadOrFail(Bytes(test::BuildPsd(8, 8, layers)));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->LayerCount(), 6u);
    struct Expected {
        std::string name;
        std::u16string unicodeName;
        LayerKind kind;
    };
    const std::vector<Expected> expected = {
        {"</Layer group>", u"", LayerKind::GroupEnd},
        {"ascii", u"\u00DCber \U0001F600", LayerKind::Normal},
        {"x", std::u16string(u"a") + char16_t{0xD800} + u"b", LayerKind::Normal},  // units as stored
        {"group", u"", LayerKind::GroupOpen},
        {"opaque", u"", LayerKind::Normal},
        {"empty", u"", LayerKind::Normal}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(document->GetLayer(i).name, expected[i].name) << i;
        EXPECT_EQ(document->GetLayer(i).unicodeName, expected[i].unicodeName) << i;
        EXPECT_EQ(document->GetLayer(i).kind, expected[i].kind) << i;
    }
    // Layer 1 is 3 x 2, hence six pixels, with the half-transparent colour unchanged. Layer 5 has
    // no area and must decode to an empty vector.
    EXPECT_EQ(document->DecodeArgb(1), std::vector<std::uint32_t>(6, 0x80102030));
    EXPECT_EQ(document->DecodeArgb(4), std::vector<std::uint32_t>(2, 0xFFA0B0C0));
    EXPECT_TRUE(document->DecodeArgb(5).empty());
}

TEST(PsdDocument, FlatDocumentHasNoLayers) {
    std::string bytes = test::BuildPsd(2, 2, {});
    const auto document = LoadOrFail(Bytes(bytes));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->LayerCount(), 0u);
}

TEST(PsdDocument, LoadFileReportsAMissingFile) {
    test::TempDir dir;
    std::string error;
    // The directory is fresh and nothing is written to it, so the path cannot exist.
    EXPECT_EQ(Document::LoadFile((dir.Path() / "none.psd").string(), &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// Reads a big-endian value, the byte order of PSD. There is no bounds check: at + 3 must lie
// inside the vector.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
std::uint16_t Be16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}
// Writes the highest byte first and leaves the size alone: 16384 becomes 00 00 40 00.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

// Where the fields that a corrupt document lies about sit in a well-formed one.
struct Offsets {
    // All are byte offsets from the start of the file. Those from top to nameLength belong to the
    // first layer's record, and firstRowCount to its first channel's data.
    std::size_t layerAndMaskLength, layerInfoLength, layerCount;
    std::size_t top, bottom, right, channelCount, channelLength, extraLength, nameLength, firstRowCount;
};

// Trusts the lengths it reads, so it needs a well-formed document with at least one layer, and
// firstRowCount is meaningful only if the first channel is PackBits-coded.
Offsets FindOffsets(const std::vector<std::uint8_t>& b) {
    Offsets o{};
    // The PSD header is 26 bytes long. Two length-prefixed sections follow, each skipped by its
    // 4-byte length plus its contents.
    std::size_t pos = 26;
    pos += 4 + Be32(b, pos);  // colour mode data
    pos += 4 + Be32(b, pos);  // image resources
    o.layerAndMaskLength = pos;
    o.layerInfoLength = pos + 4;
    o.layerCount = pos + 8;
    std::size_t record = pos + 10;
    // A record opens with top, left, bottom and right, 4 bytes each, then the channel count. Each
    // channel entry is a 2-byte id and a 4-byte length, which puts the first length at 18 + 2 =
    // 20.
    o.top = record;
    o.bottom = record + 8;
    o.right = record + 12;
    o.channelCount = record + 16;
    o.channelLength = record + 20;
    // The count is signed; PSD stores it negated to say that the merged image's first alpha
    // channel holds transparency.
    const int layers = std::abs(static_cast<std::int16_t>(Be16(b, o.layerCount)));
    for (int i = 0; i < layers; ++i) {
        // Skips 18 fixed bytes, 6 per channel, and 12 of blend mode, opacity and flags. With four
        // channels the extra data length sits 18 + 24 + 12 = 54 bytes into the record.
        const std::size_t extra = record + 18 + 6 * Be16(b, record + 16) + 12;
        if (i == 0) {
            o.extraLength = extra;
            // The extra data starts with the mask and the blending ranges, both length-prefixed,
            // and the name's length byte comes after them.
            const std::size_t mask = extra + 4;
            const std::size_t ranges = mask + 4 + Be32(b, mask);
            o.nameLength = ranges + 4 + Be32(b, ranges);
        }
        // After the last layer this points just past the records, where the channel data begins.
        record = extra + 4 + Be32(b, extra);
    }
    o.firstRowCount = record + 2;  // after the first channel's compression field
    return o;
}

TEST(PsdDocument, LyingLengthsAreRefused) {
    const auto good = ReadBytes(kFixtures + "layers_rle.psd");
    // The untouched file has to load, otherwise the refusals below would prove nothing.
    ASSERT_NE(LoadOrFail(good), nullptr);
    const Offsets o = FindOffsets(good);
    ASSERT_EQ(Be16(good, o.firstRowCount - 2), 1) << "the first channel is PackBits-coded";
    struct Lie {
        const char* what;
        std::size_t at;
        // Width of the patch. The value 8 matches no simple write and selects the four-field patch
        // in the last branch.
        int bytes;
        std::uint32_t value;
    };
    // Each entry falsifies one thing in an otherwise good file. For example, the layer info length
    // is set to that of its whole section, yet the info starts 4 bytes into the section and so
    // overruns it by 4. A bottom of 0xFFFFFFFF reads as -1, above the first layer's top of 0.
    const Lie lies[] = {
        {"signature", 0, 4, 0x38425053 + 1},
        {"version 2", 4, 2, 2},
        {"no channels", 12, 2, 0},
        {"height 0", 14, 4, 0},
        {"width beyond the cap", 18, 4, 100000},
        {"16-bit channels", 22, 2, 16},
        {"greyscale", 24, 2, 1},
        {"colour mode data past the end", 26, 4, 0xFFFFFFF0},
        {"layer section past the end", o.layerAndMaskLength, 4, 0x7FFFFFFF},
        {"layer info past its section", o.layerInfoLength, 4, Be32(good, o.layerAndMaskLength)},
        {"more layers than records", o.layerCount, 2, 0x7FFF},
        {"bottom above top", o.bottom, 4, 0xFFFFFFFF},
        {"huge width", o.right, 4, 0x40000000},
        {"area beyond the cap", o.bottom, 8, 0},  // patched below: a 16384 x 16384 layer
        {"too many channels", o.channelCount, 2, 57},
        {"channel length past the data", o.channelLength, 4, 0xFFFFFFFF},
        {"extra data past the record", o.extraLength, 4, 0x00FFFFFF},
        {"name past the record", o.nameLength, 1, 0xFF},
        {"row count too long", o.firstRowCount, 2, Be16(good, o.firstRowCount) + 1u},
        {"row count zero", o.firstRowCount, 2, 0},
        {"row count past the channel", o.firstRowCount, 2, 0xFFFF},
        {"zip compression", o.firstRowCount - 2, 2, 2},
    };
    for (const Lie& lie : lies) {
        std::vector<std::uint8_t> bad = good;
        if (lie.bytes == 4) {
            Put32(bad, lie.at, lie.value);
        } else if (lie.bytes == 2) {
            bad[lie.at] = static_cast<std::uint8_t>(lie.value >> 8);
            bad[lie.at + 1] = static_cast<std::uint8_t>(lie.value);
        } else if (lie.bytes == 1) {
            bad[lie.at] = static_cast<std::uint8_t>(lie.value);
        } else {
            // Neither side alone is the point here, but their product: 16384 x 16384 is 268435456
            // pixels. Top and left are zeroed so that the size comes out exactly.
            Put32(bad, o.bottom, 16384);
            Put32(bad, o.right, 16384);
            Put32(bad, o.top, 0);
            Put32(bad, o.top + 4, 0);
        }
        std::string error;
        EXPECT_EQ(Document::Load(bad, &error), nullptr) << lie.what;
        EXPECT_FALSE(error.empty()) << lie.what;
    }
}

TEST(PsdDocument, EveryTruncationIsRefused) {
    // A group, a Unicode name and packed rows put extra kinds of fields into the bytes being cut.
    test::PsdLayerSpec named = test::PsdSolidLayer("n", 0, 0, 3, 3, 0xFF00FF00);
    named.unicodeName = u"name";
    named.packBits = true;
    const std::vector<std::vector<std::uint8_t>> documents = {
        ReadBytes(kFixtures + "layers_rle.psd"), ReadBytes(kFixtures + "opacity.psd"),
        Bytes(test::BuildPsd(3, 3, test::PsdGroup("g", {named})))};
    for (const auto& bytes : documents) {
        ASSERT_NE(LoadOrFail(bytes), nullptr);
        // Tries each shorter length from 0 up to one byte less than the whole, so even the loss of
        // the last byte must be noticed. The asserts stop at the first length that fails.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            std::string error;
            ASSERT_EQ(Document::Load(std::span(bytes.data(), size), &error), nullptr) << size;
            ASSERT_FALSE(error.empty());
        }
    }
}

// Whatever a single damaged byte does, loading either refuses or gives layers that decode to their size.
TEST(PsdDocument, DamagedBytesNeverBreakTheReader) {
    const auto good = ReadBytes(kFixtures + "layers_rle.psd");
    for (std::size_t at = 0; at < good.size(); ++at) {
        // These bytes sit at the edges of signed and unsigned ranges. As PackBits headers they
        // mean different things too: 0x7F announces 128 literal bytes, 0x80 is a no-op and 0xFF
        // repeats a byte twice.
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bad = good;
            bad[at] = value;
            const auto document = Document::Load(bad);
            // A refused load leaves a null document, and the condition then skips the loop.
            for (std::size_t i = 0; document && i < document->LayerCount(); ++i) {
                const psd::Layer& layer = document->GetLayer(i);
                ASSERT_EQ(document->DecodeArgb(i).size(), static_cast<std::size_t>(layer.width * layer.height));
            }
        }
    }
}

}  // namespace
