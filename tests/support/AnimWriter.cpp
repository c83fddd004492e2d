/*
 * Builds test files byte by byte: the small Bytes writer appends numbers and strings to one
 * buffer, and the functions below chain its calls in the order the fields go into the file. Lists
 * are preceded by their count, so a reader knows how far to go. AnimFileBytes reuses EnvelopeBytes
 * for each curve, and Curve and RestingLayer make records to feed it. Values are written as given,
 * without checks.
 */
#include "support/AnimWriter.h"

#include <cstring>

namespace test {

namespace {

// Each writer returns the object itself, so calls chain and append from left to right.
class Bytes {
public:
    Bytes& U32(uint32_t value) {
        // Lowest byte first whatever the host's own order: 2012 (0x7DC) becomes DC 07 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            mBytes.push_back(static_cast<char>(value >> shift & 0xFF));
        }
        return *this;
    }
    Bytes& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    Bytes& F32(float value) {
        // Copies the bit pattern, as a cast would convert the number: 1.0 goes out as 0x3F800000.
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return U32(bits);
    }
    Bytes& String(const std::string& text) {
        // A byte count and no terminator; an empty string is four zero bytes.
        U32(static_cast<uint32_t>(text.size()));
        mBytes += text;
        return *this;
    }
    Bytes& Raw(const std::string& bytes) {
        mBytes += bytes;
        return *this;
    }
    const std::string& Get() const { return mBytes; }

private:
    std::string mBytes;
};

}  // namespace

std::string EnvelopeBytes(const animation::Envelope& envelope) {
    Bytes out;
    out.U32(static_cast<uint32_t>(envelope.GetKeys().size())).I32(envelope.GetPre()).I32(envelope.GetPost());
    for (const animation::EnvelopeKey& key : envelope.GetKeys()) {
        // Value comes before time here, the reverse of the pairs Curve takes.
        out.F32(key.value).F32(key.time).I32(key.shape);
        for (float param : key.params) {
            out.F32(param);
        }
    }
    return out.Get();
}

std::string AnimFileBytes(const std::string& scene, float start, float end,
                          const std::vector<animation::AnimLayerData>& layers) {
    Bytes out;
    out.String(scene).F32(start).F32(end).U32(static_cast<uint32_t>(layers.size()));
    for (const animation::AnimLayerData& layer : layers) {
        out.String(layer.name).String(layer.library).String(layer.meshName);
        // The last word, hasColour, tells the reader whether colour curves follow; the motion
        // curves are written in either case.
        out.U32(layer.hasParent ? layer.parent + 1 : 0).U32(layer.flagA).U32(layer.flagB).U32(layer.hasColour);
        if (layer.hasColour) {
            for (const animation::Envelope& envelope : layer.colour) {
                out.Raw(EnvelopeBytes(envelope));
            }
        }
        for (const animation::Envelope& envelope : layer.motion) {
            out.Raw(EnvelopeBytes(envelope));
        }
    }
    return out.Get();
}

std::string MeshLibraryBytes(const std::vector<uint32_t>& indices, const std::vector<LibVertex>& vertices,
                             const std::vector<LibMesh>& meshes, uint32_t trailer) {
    Bytes out;
    out.U32(static_cast<uint32_t>(indices.size()));
    for (uint32_t index : indices) {
        out.U32(index);
    }
    out.U32(static_cast<uint32_t>(vertices.size()));
    for (const LibVertex& vertex : vertices) {
        out.F32(vertex.x).F32(vertex.y).F32(vertex.z).F32(vertex.u).F32(vertex.v);
    }
    out.U32(static_cast<uint32_t>(meshes.size()));
    for (const LibMesh& mesh : meshes) {
        out.String(mesh.name).String(mesh.image);
        out.U32(mesh.vertexBase).U32(mesh.vertexCount).U32(mesh.indexStart).U32(mesh.indexCount);
    }
    out.U32(trailer);
    return out.Get();
}

animation::Envelope Curve(const std::vector<std::pair<float, float>>& points, int32_t shape) {
    std::vector<animation::EnvelopeKey> keys;
    for (const auto& [time, value] : points) {
        animation::EnvelopeKey key;
        key.time = time;
        key.value = value;
        key.shape = shape;
        keys.push_back(key);
    }
    return animation::Envelope(std::move(keys), animation::Envelope::BEHAVIOUR_CONSTANT,
                               animation::Envelope::BEHAVIOUR_CONSTANT);
}

animation::AnimLayerData RestingLayer(const std::string& name) {
    animation::AnimLayerData layer;
    layer.name = name;
    layer.library = "null";
    layer.meshName = "null";
    // One key at time 0 holds each scale at 1 for all times, as Curve is constant outside its
    // keys; the other curves stay as AnimLayerData makes them.
    for (int axis : {animation::AnimLayerData::MOTION_SCALE_X, animation::AnimLayerData::MOTION_SCALE_Y,
                     animation::AnimLayerData::MOTION_SCALE_Z}) {
        layer.motion[axis] = Curve({{0.f, 1.f}});
    }
    return layer;
}

}  // namespace test
