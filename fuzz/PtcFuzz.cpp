// Effect files from arbitrary bytes: the reader refuses them or yields emitters that simulate, however long
// the step, into finite quads within their streams' room.
#include "Platform/Particles/Simulator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Bounds the work per input: each emitter gets five updates, so at most 4 * 5 = 20 are simulated
// and checked.
constexpr int kMaxEmitters = 4;

// Goes through the emitter's rendered lists until one comes back empty, and counts the quads of
// each against the particleCount it announced.
void Check(particles::Simulator& simulator, particles::EmitterHandle emitter) {
    particles::RenderedList list;
    for (simulator.CreateFirstRenderedParticlesList(emitter, list); list.particleCount > 0;
         simulator.CreateNextRenderedParticlesList(list)) {
        uint32_t seen = 0;
        particles::ParticleVertexes quad;
        while (simulator.GetNextParticleVertexes(list, quad)) {
            for (int i = 0; i < 4; ++i) {
                if (!std::isfinite(quad.x[i]) || !std::isfinite(quad.y[i])) {
                    __builtin_trap();
                }
            }
            ++seen;
        }
        // Too few quads are as wrong as too many, and the count must also fit the stream that this
        // list belongs to.
        if (seen != list.particleCount || list.particleCount > simulator.Find(emitter)->GetStream(list.list).capacity) {
            __builtin_trap();
        }
    }
}

// Collects emitters depth first. All levels of the recursion append to the same vector, so the
// limit holds for the whole tree and not per folder.
void Walk(particles::Simulator& simulator, particles::FileHandle file, std::vector<particles::EmitterHandle>& out) {
    particles::FindRecord entry;
    for (bool found = simulator.FindFirst(file, entry); found && out.size() < kMaxEmitters;
         found = simulator.FindNext(file, entry)) {
        if (entry.isFolder) {
            if (simulator.SetCurrentFolder(file, entry.name)) {
                Walk(simulator, file, out);
                // The current folder is state kept in the simulator, so it must be set back before
                // FindNext goes on with this folder's entries.
                simulator.SetCurrentFolder(file, "..");
            }
        } else if (const particles::EmitterHandle emitter = simulator.LoadEmitter(file, entry.name)) {
            // An emitter that fails to load gives a zero handle and is left out; the walk goes on
            // with the next entry.
            out.push_back(emitter);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    particles::Simulator simulator(7);
    const particles::FileHandle file = simulator.OpenFileInMemory({data, size});
    if (file <= 0) {
        return 0;
    }
    std::vector<particles::EmitterHandle> emitters;
    Walk(simulator, file, emitters);
    const float direction = 135.f;
    for (const particles::EmitterHandle emitter : emitters) {
        simulator.SetInterpolationMode(emitter, true);
        simulator.SetLoopMode(emitter, particles::LOOP_REPEAT);
        simulator.SetEmitterDirection(emitter, &direction);
        simulator.EmitterToInterval1(emitter, 1.f);
        simulator.SetEmitterPositionMode(emitter, particles::POSITION_MOVES_SOURCE);
        // A usual step, none at all, a very long one, then the usual one again to show that the
        // state survived the long one. The step also sets the position, so 3500 moves the emitter
        // to (3500, -3500) within that update.
        for (const float step : {16.f, 0.f, 3500.f, 16.f}) {
            simulator.SetEmitterPosition(emitter, step, -step);
            simulator.Update(emitter, step);
            Check(simulator, emitter);
        }
        simulator.SetInterrupt(emitter, true);
        // After the interrupt, a single step far longer than the four before it together (3532)
        // must still leave valid quads.
        simulator.Update(emitter, 30000.f);
        Check(simulator, emitter);
    }
    return 0;
}
