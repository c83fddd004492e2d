#pragma once

#include "Platform/Particles/EffectFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace particles {

// Reads an effect file (".ptc", XML; the format is described in PtcReader.cpp). Null, with the reason in
// error, for a file that is not one: every count and number is checked, so what loads can be simulated.
std::unique_ptr<EffectFile> ReadEffectFile(std::span<const uint8_t> bytes, std::string& error);

}  // namespace particles
