// Draws every effect of a particle file on the off-screen OpenGL device, each at a few moments of its life,
// so that a person can look at them: one contact sheet per folder of the file, written as raw RGBA
// ("<folder>.rgba", with its size in "<folder>.size") for ImageMagick to turn into PNG.
// Usage: fx_preview <data root> <effect file below it, e.g. td/fx/fx2.ptc> <output folder>
// Shots' trails are drawn moving from left to right, as a shot carries them.

#include "Core/File/FileManager.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/Gpu/GlDevice.h"
#include "Platform/Particles/PtcReader.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each effect fills one row of its sheet and each column is a later moment of it, so a sheet is
// always 4 * 192 = 768 pixels wide. The moment tables below need one entry per column.
constexpr int kTile = 192;
constexpr int kColumns = 4;
const float kMoments[kColumns] = {0.1f, 0.3f, 0.7f, 1.5f};
const float kAmbientMoments[kColumns] = {0.5f, 1.f, 1.5f, 2.f};
// Effects that fill the screen, shown shrunk at later moments.
const float kWideMoments[kColumns] = {1.f, 3.f, 6.f, 9.f};

// The folder is the flattened path built by Collect. It serves as the key that groups effects into
// sheets, as the sheet's file name, and as the test for how an effect is placed, scaled and timed.
struct Effect {
    std::string name;
    std::string folder;
};

// Walks the folder tree depth first and appends to out in file order. The starting folder's own
// name is never used, so effects lying directly in it get an empty path.
void Collect(const particles::EffectFile& file, uint32_t folder, const std::string& path, std::vector<Effect>& out) {
    for (const particles::FolderEntry& entry : file.folders[folder].entries) {
        if (entry.isFolder) {
            const std::string& name = file.folders[entry.index].name;
            // Nested names are joined with "_" rather than "/", so "fire" inside "towers" becomes
            // "towers_fire" and can be used as a plain file name without subfolders.
            Collect(file, entry.index, path.empty() ? name : path + "_" + name, out);
        } else {
            out.push_back({file.emitters[entry.index]->name, path});
        }
    }
}

// The effects the game plays looping; the rest play once.
bool Loops(const std::string& name) {
    static const std::set<std::string> kLooping = {"t_line", "hammer", "portal_1", "portal_summon", "active",
                                                   "active_btn", "active_lvl", "fog_01", "blik_1", "blik_2",
                                                   "blik_4"};
    return kLooping.count(name) != 0;
}

// A match anywhere in the flattened path counts, so folders nested below a trail folder are
// treated as trails too.
bool IsTrail(const std::string& folder) {
    return folder.find("trail") != std::string::npos;
}

bool IsWide(const Effect& effect) {
    return effect.name == "fog_01";
}

// The wide test comes first, so fog_01 gets 0.22 whatever folder it is in. At that scale a 190
// pixel tile shows about 864 units of the effect, against about 317 at 0.6.
float ScaleOf(const Effect& effect) {
    return IsWide(effect) ? 0.22f : effect.folder == "spells" || effect.folder == "ambient" ? 0.6f : 1.f;
}

// One tile: the effect played from its start to the moment, as its owner would play it.
void DrawTile(render::Graphics& graphics, render::ParticleSystem& system, const Effect& effect, float moment,
              float x0, float y0) {
    graphics.SetColorRGBA(0.18f, 0.27f, 0.2f, 1.f);
    // Two pixels are left free at the right and bottom, where the sheet's darker clear colour
    // shows as a grid between tiles.
    graphics.FillRect({x0, y0, kTile - 2.f, kTile - 2.f});
    graphics.SetColorRGBA(1.f, 1.f, 1.f, 1.f);
    const bool trail = IsTrail(effect.folder);
    const bool ambient = effect.folder == "ambient";
    // A beam is a chain of links 30 pixels apart, here running down and to the right.
    const int links = effect.name == "t_line" ? 5 : 1;
    const float scale = ScaleOf(effect);
    graphics.SetScissorRect({x0, y0, kTile - 2.f, kTile - 2.f});
    for (int link = 0; link < links; ++link) {
        // A new emitter is made for every tile and link, so each column replays the effect from
        // zero and nothing carries over from the column before.
        std::unique_ptr<render::ParticleEmitter> emitter = system.CreateEmitter(effect.name);
        // All links share one name, so if one cannot be created the rest are not tried and the
        // tile stays plain background.
        if (!emitter) {
            break;
        }
        emitter->SetLoopMode(Loops(effect.name) ? 1 : 0);
        emitter->SetDirection(trail ? -90.f : 0.f);  // a shot flying right points its effects behind it
        emitter->SetState(render::PARTICLES_PLAYING);
        // Steps at 60 updates a second instead of one jump to the moment, so a trail is emitted
        // along its way. At 0.7 s its head has moved to about 24 + 0.68 * 220 = 174, still inside
        // the tile; at 1.5 s it is past the right edge and clipped.
        for (float t = 0; t < moment; t += 1.f / 60.f) {
            emitter->SetPosition(trail ? 24.f + t * 220.f : 0.f, 0.f, 1);
            emitter->Update(1.f / 60.f);
        }
        // Centres the chain on the tile: five links give -42.4, -21.2, 0, 21.2 and 42.4. The same
        // offset goes to x and y, and 21.2 on both axes is 30 pixels along the diagonal. A single
        // link gets 0.
        const float along = (static_cast<float>(link) - (links - 1) / 2.f) * 30.f * 0.7071f;
        const float cx = (trail ? x0 : ambient ? x0 + 12.f : x0 + kTile / 2.f) + along;
        const float cy = (ambient ? y0 + 12.f : y0 + kTile / 2.f) + along;
        math::Transform2D place;
        place.Scale(scale, scale);
        place.Translate(cx, cy);
        graphics.DrawParticles(emitter.get()).Transform(place);
    }
    // The next tile fills its background before setting its own scissor, so this one must not stay
    // active.
    graphics.DisableScissor();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fx_preview <data root> <effect file> <output folder>\n";
        return 2;
    }
    // Must be resolved before the working directory changes, or a relative output folder would be
    // looked up below the data root. The effect file is meant to be relative to that root, so it
    // is opened afterwards.
    const std::filesystem::path output = std::filesystem::absolute(argv[3]);
    std::filesystem::current_path(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    // This parse only supplies the names and folders; the particle system loads the same file
    // again below for drawing.
    const std::unique_ptr<particles::EffectFile> file = particles::ReadEffectFile(bytes, error);
    if (!file) {
        std::cerr << argv[2] << ": " << error << "\n";
        return 1;
    }
    std::vector<Effect> effects;
    Collect(*file, 0, "", effects);
    std::map<std::string, std::vector<Effect>> sheets;
    for (const Effect& effect : effects) {
        sheets[effect.folder].push_back(effect);
    }

    // All sheets share one render target, sized for the folder with the most effects. With lists
    // of 3 and 7 effects both sheets are 7 * 192 = 1344 pixels high, and the shorter one ends in
    // empty rows.
    int rows = 0;
    for (const auto& [folder, list] : sheets) {
        rows = std::max(rows, static_cast<int>(list.size()));
    }
    const auto width = static_cast<uint32_t>(kColumns * kTile);
    const auto height = static_cast<uint32_t>(rows * kTile);
    // A non-owning pointer, kept because ReadPixels is called on the device itself. Ownership
    // moves to the renderer through the callback, so the pointer must not be used after the
    // renderer is gone.
    gpu::GlDevice* device = nullptr;
    render::RenderDX9 renderer([&device](app::Window*, const gpu::PresentParameters& parameters, std::string* why) {
        std::unique_ptr<gpu::GlDevice> made = gpu::GlDevice::CreateOffscreen(parameters, why);
        device = made.get();
        return std::unique_ptr<gpu::Device>(std::move(made));
    });
    render::RenderInitParam param;
    param.mWidth = param.mWindowWidth = width;
    param.mHeight = param.mWindowHeight = height;
    param.mWindowed = true;
    param.mMakeOrthoProjection = true;
    if (renderer.InitRender(nullptr, param) != QV_OK) {
        std::cerr << "no OpenGL device\n";
        return 1;
    }
    {
        // Lives in an inner block so that it is destroyed before the renderer it loads with.
        render::ParticleSystem system;
        const std::string path = argv[2];
        const size_t slash = path.rfind('/');
        system.SetFolder(slash == std::string::npos ? "" : path.substr(0, slash + 1));
        // Without a slash, npos + 1 wraps to 0 and the whole path is taken as the file name.
        // "td/fx/fx2.ptc" splits into "td/fx/" and "fx2.ptc".
        if (system.Load(path.substr(slash + 1), &renderer) != QV_OK) {
            return 1;
        }
        for (const auto& [folder, list] : sheets) {
            renderer.BeginScene();
            {
                // Scoped so that the graphics object is gone before the scene ends.
                render::Graphics graphics(&renderer);
                graphics.Clear(render::CLEAR_TARGET, {0.05f, 0.05f, 0.07f, 1.f}, 1.f, 0);
                for (size_t row = 0; row < list.size(); ++row) {
                    for (int column = 0; column < kColumns; ++column) {
                        // Wide is tested before the folder, so fog_01 keeps its late moments even
                        // in the ambient folder.
                        const float moment = IsWide(list[row])                ? kWideMoments[column]
                                             : list[row].folder == "ambient" ? kAmbientMoments[column]
                                                                             : kMoments[column];
                        DrawTile(graphics, system, list[row], moment, static_cast<float>(column * kTile),
                                 static_cast<float>(row * kTile));
                    }
                }
            }
            renderer.EndScene();
            renderer.Present();
            renderer.ReplayCommandBuffer();
            std::vector<uint32_t> argb;
            if (!device->ReadPixels(nullptr, &argb)) {
                return 1;
            }
            std::ofstream rgba(output / (folder + ".rgba"), std::ios::binary);
            for (const uint32_t pixel : argb) {
                // Pixels arrive as packed ARGB, and shifting out single bytes gives RGBA order
                // whatever the machine's byte order: 0xFF102030 is written as 10 20 30 FF.
                const char bytesOut[4] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                                          static_cast<char>(pixel), static_cast<char>(pixel >> 24)};
                rgba.write(bytesOut, 4);
            }
            // Raw RGBA has no header, so the size is stored beside it in the form ImageMagick's
            // -size option takes, such as 768x1344.
            std::ofstream(output / (folder + ".size")) << width << "x" << height << "\n";
            std::cout << folder << ":";
            for (const Effect& effect : list) {
                std::cout << " " << effect.name;
            }
            std::cout << "\n";
        }
        system.ReleaseAtlasImages();
    }
    return 0;
}
