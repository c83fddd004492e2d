/*
 * Loads the sample's own effect file through ParticleSystem and checks that the effects asked for
 * by name exist and run for a sensible time. The names come from the fixed list below and from the
 * effect columns of the ammunition sheet, merged in a set so that a name found in both is tested
 * once. The tests enter the sample directory first, because the effect folder they set is a
 * relative path.
 */
#include "Core/Render/ParticleSystem.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every effect the game's code asks for by name.
const char* const kNamedByTheGame[] = {
    "active",   "active_btn", "active_lvl", "build",  "upgrade", "mg_00",  "t_line", "hammer", "portal_1",
    "blow_bub", "fog_01",     "blik_1",     "blik_2", "blik_4",  "blik_6", "tr1",    "bird",   "damage_h",
};

// A row is cut at each semicolon, with no handling of quotes, and empty cells in the middle are
// kept so that cells stay under their header. An empty cell at the very end is lost: "a;;b" gives
// three fields, "a;b;" only two.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ';')) {
        // In a file with CRLF line ends the last header cell would otherwise carry the return and
        // match no column name.
        if (!field.empty() && field.back() == '\r') {
            field.pop_back();
        }
        fields.push_back(field);
    }
    return fields;
}

// The effects the sample's ammunition sheet names in its effect columns (spells included).
std::set<std::string> NamedByTheSheets() {
    // A sheet that does not open gives an empty set and no error, so a caller has to check the
    // size where it matters.
    std::ifstream sheet(std::string(QV_SAMPLE) + "/td/ammo_sheet.csv");
    std::string line;
    std::getline(sheet, line);
    const std::vector<std::string> header = Split(line);
    std::set<std::string> names;
    while (std::getline(sheet, line)) {
        const std::vector<std::string> row = Split(line);
        for (size_t column = 0; column < header.size() && column < row.size(); ++column) {
            if ((header[column] == "onFire" || header[column] == "onAmmo" || header[column] == "onHit") &&
                !row[column].empty()) {
                names.insert(row[column]);
            }
        }
    }
    return names;
}

TEST(ParticleSampleTest, TheSampleEffectsLoadCleanAndHoldEveryNameAskedFor) {
    test::ScopedCurrentDirectory current{QV_SAMPLE};
    test::RecordingRender recording;
    ASSERT_EQ(recording.Init(), QV_OK);
    test::LogLines& log = test::CaptureMainLog();
    log.Clear();
    render::ParticleSystem system;
    system.SetFolder("td/fx/");
    ASSERT_EQ(system.Load("fx2", &recording.Render()), QV_OK) << "found with the extension added";
    EXPECT_EQ(log.text, std::vector<std::string>{}) << "no error line";
    ASSERT_EQ(system.GetAtlasImages().size(), 1u);
    EXPECT_FALSE(system.GetAtlasImages()[0].IsEmpty());

    std::set<std::string> wanted(std::begin(kNamedByTheGame), std::end(kNamedByTheGame));
    const std::set<std::string> sheets = NamedByTheSheets();
    // Without this a missing sheet would leave just the fixed list to check, and the test would
    // still pass.
    EXPECT_GT(sheets.size(), 20u);
    wanted.insert(sheets.begin(), sheets.end());
    for (const std::string& name : wanted) {
        EXPECT_TRUE(system.HasPrototype(name)) << name;
    }
    system.ReleaseAtlasImages();
}

// Seconds until an emitter playing once stops, stepped at 60 Hz; -1 when it still plays after the limit.
float SecondsToEnd(render::ParticleEmitter& emitter, float limit) {
    constexpr float kStep = 1.f / 60.f;
    for (float t = 0; t < limit; t += kStep) {
        if (emitter.Update(kStep) == render::PARTICLES_STOPPED) {
            // This is the time at the start of the step that ended the emitter, so one that ends
            // in its first step gives 0 and stays distinct from -1.
            return t;
        }
    }
    return -1;
}

TEST(ParticleSampleTest, OneShotEffectsEndSoAndTrailsLastAWholeFlight) {
    test::ScopedCurrentDirectory current{QV_SAMPLE};
    render::ParticleSystem system;
    system.SetFolder("td/fx/");
    ASSERT_EQ(system.Load("fx2.ptc", nullptr), QV_OK);
    // Their owners play these looping and end them themselves.
    const std::set<std::string> looping = {"t_line",     "hammer", "portal_1", "portal_summon", "active", "active_btn",
                                           "active_lvl", "fog_01", "blik_1",   "blik_2",        "blik_4"};
    std::set<std::string> names(std::begin(kNamedByTheGame), std::end(kNamedByTheGame));
    const std::set<std::string> sheets = NamedByTheSheets();
    names.insert(sheets.begin(), sheets.end());
    for (const std::string& name : names) {
        std::unique_ptr<render::ParticleEmitter> emitter = system.CreateEmitter(name);
        ASSERT_NE(emitter, nullptr) << name;
        emitter->SetState(render::PARTICLES_PLAYING);
        // The length is tested first, as it keeps size() - 6 from wrapping on a short name.
        const bool trail = name.size() > 6 && name.compare(name.size() - 6, 6, "_trail") == 0;
        if (looping.count(name) != 0 || trail) {
            // A trail is played once and still has to outlast 8 seconds by its own length; the
            // others get there by looping.
            emitter->SetLoopMode(looping.count(name) != 0 ? 1 : 0);
            EXPECT_EQ(SecondsToEnd(*emitter, 8.f), -1.f) << name << " goes on";
            emitter->SetState(render::PARTICLES_INTERRUPTED);
            const float fading = SecondsToEnd(*emitter, 15.f);
            EXPECT_GE(fading, 0.f) << name << " ends once interrupted";
        } else {
            const float end = SecondsToEnd(*emitter, 15.f);
            EXPECT_GE(end, 0.f) << name << " ends";
            // The search limit of 15 seconds lies above both bounds, so a slow effect is reported
            // with its time. The check above is needed too, since -1 would pass this one.
            EXPECT_LE(end, name == "tr1" || name == "bird" ? 14.f : 3.f) << name;
        }
    }
}

TEST(ParticleSampleTest, AMissingFileIsLoggedAndLoadsNothing) {
    test::ScopedCurrentDirectory current{QV_SAMPLE};
    test::LogLines& log = test::CaptureMainLog();
    log.Clear();
    render::ParticleSystem system;
    system.SetFolder("td/fx/");
    EXPECT_EQ(system.Load("nothing.ptc", nullptr), QV_FAIL);
    ASSERT_EQ(log.text.size(), 1u);
    EXPECT_NE(log.text[0].find("td/fx/nothing.ptc"), std::string::npos) << log.text[0];
    EXPECT_EQ(system.GetPrototypeCount(), 0u);
}

}  // namespace
