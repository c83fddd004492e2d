#pragma once

#include "Core/Gui/AnimLayerData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Bytes of the animation and mesh library formats, little-endian, from the engine's own records.

std::string EnvelopeBytes(const animation::Envelope& envelope);
// A layer's parent is written as index + 1 when it has one, else 0.
std::string AnimFileBytes(const std::string& scene, float start, float end,
                          const std::vector<animation::AnimLayerData>& layers);

struct LibVertex {
    float x, y, z, u, v;
};
struct LibMesh {
    std::string name;
    std::string image;
    uint32_t vertexBase, vertexCount, indexStart, indexCount;
};
// Indices as stored: vertex base + 1 + local index.
std::string MeshLibraryBytes(const std::vector<uint32_t>& indices, const std::vector<LibVertex>& vertices,
                             const std::vector<LibMesh>& meshes, uint32_t trailer = 2012);

// A curve through (time, value) points joined by the shape, constant before and after.
animation::Envelope Curve(const std::vector<std::pair<float, float>>& points,
                          int32_t shape = animation::Envelope::SHAPE_LINEAR);
// A layer that stays at rest (scale 1, nothing dissolved) unless its curves are replaced.
animation::AnimLayerData RestingLayer(const std::string& name);

}  // namespace test
