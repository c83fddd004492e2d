#pragma once

#include "MapWorld.h"
#include "support/PngImage.h"

#include <cstdint>
#include <string>

namespace test {

inline constexpr uint32_t kBarColour = 0xFF2040A0;
inline constexpr uint32_t kMeteorColour = 0xFFE02020;
inline constexpr uint32_t kRallyColour = 0xFF20C020;
inline constexpr uint32_t kOffColour = 0xFF606060;

// The twins of each speed button share one rectangle, the plain one listed first.
inline const char* const kButtons[] = {"play_btn", "speed_btn", "pause_btn", "options_btn"};

// "td/ui": a bar picture along the bottom, the eight speed buttons, `slots` spell slots 90 apart from
// (10, 10), each 80 square, and the four status text rectangles over the bar.
inline std::string uiLayout(int slots) {
    std::string xml = R"(<Layers><Layer name="bar" x="0" y="260" width="400" height="40" ind="1"/>)";
    int index = 2;
    auto layer = [&](const std::string& name, int x, int y, int w, int h) {
        xml += "<Layer name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" ind=\"" + std::to_string(index++) + "\"/>";
    };
    int x = 200;
    for (const char* button : kButtons) {
        layer(std::string("button/") + button, x, 200, 30, 30);
        layer(std::string("button/") + button + "_ac", x, 200, 30, 30);
        x += 40;
    }
    for (int i = 0; i < slots; ++i) {
        layer("spell/slot" + std::to_string(i), 10 + 90 * i, 10, 80, 80);
    }
    int textX = 0;
    for (const char* text : {"mana", "waves", "coins", "crystals"}) {
        layer(std::string("text/") + text, textX, 260, 100, 40);
        textX += 100;
    }
    return xml + "</Layers>";
}

// A level whose spells 0 (meteor, 10 s, an icon twice as wide as high), 2 (no icon file) and 4 (rally,
// no cooldown) are unlocked and spell 1 (frost) is not; ten waves; one build spot for tower 700.
inline MapWorld::Data hudData(int slots = 5, int mode = 1) {
    MapWorld::Data d;
    d.towers = "id;cost;strength;r;speed;cooldown;fps;ammoid\n700;40;5;200;300;1;10;800\n";
    d.ammo = "id;cooldown\n800;0\n3000;10\n3001;8\n3002;5\n3004;0\n";
    d.spots = R"(<spot x="200" y="250"><p name="radius_mult" value="1"/></spot>)";
    d.waves.clear();
    for (int i = 0; i < 10; ++i) {
        d.waves += R"(<wave timeout="1000" spawn="1"><u id="1" upgrade="1" x="0" y="-65"/></wave>)";
    }
    d.unlocks = "0;0;700,3000,3002,3004\n";
    d.mode = mode;
    d.files["td/strings.csv"] = "game_wave;Wave\n";
    d.files["td/spells_sheet.csv"] =
        "#;protoId;icon;inactive icon;spellId\n"
        "meteor;3000;td/data/spells/meteor;td/data/spells/meteor_off;0\n"
        "frost;3001;td/data/spells/meteor;td/data/spells/meteor_off;1\n"
        "ghost;3002;td/data/spells/none;td/data/spells/none_off;2\n"
        "rally;3004;td/data/spells/rally;td/data/spells/rally_off;4\n";
    d.files["td/data/spells/meteor.png"] = SolidPngBytes(64, 32, kMeteorColour);
    d.files["td/data/spells/meteor_off.png"] = SolidPngBytes(64, 32, kOffColour);
    d.files["td/data/spells/rally.png"] = SolidPngBytes(64, 64, kRallyColour);
    d.files["td/data/spells/rally_off.png"] = SolidPngBytes(64, 64, kOffColour);
    d.files["td/ui/layers.xml"] = uiLayout(slots);
    d.files["td/ui/bar.png"] = SolidPngBytes(400, 40, kBarColour);
    for (const char* button : kButtons) {
        d.files[std::string("td/ui/button/") + button + ".png"] = SolidPngBytes(30, 30, 0xFF808000);
        d.files[std::string("td/ui/button/") + button + "_ac.png"] = SolidPngBytes(30, 30, 0xFFFFFF00);
    }
    return d;
}

}  // namespace test
