/*
 * Implements the device by recording a line of text for each call instead of drawing. Created
 * objects take an id from one sequence, appear in later lines under that id, and write a Release
 * line when destroyed. Textures also keep the bytes of their last unlock, which RecordedContents
 * hands out. Reset and Present can return a failure set beforehand; the other operations here
 * succeed.
 */
#include "Platform/Gpu/RecordingDevice.h"

#include <cstdio>
#include <utility>

namespace gpu {

namespace {

using CallLog = std::vector<std::string>;

// The name of a recorded object and the line its release writes.
class Recorded {
public:
    // The log is shared, so an object destroyed after its device can still write its Release line.
    Recorded(std::shared_ptr<CallLog> calls, uint32_t id) : mCalls(std::move(calls)), mId(id) {}
    ~Recorded() { mCalls->push_back("Release " + Name()); }
    // Id 7 reads "#7".
    std::string Name() const { return std::string(1, '#').append(std::to_string(mId)); }

private:
    std::shared_ptr<CallLog> mCalls;
    uint32_t mId;
};

// Recorded is the second base, so it is built after the VertexBuffer part and destroyed before it:
// the Release line is written before the base class cleans up. The index buffer, texture and
// program classes follow the same order.
class RecordingVertexBuffer : public VertexBuffer, public Recorded {
public:
    RecordingVertexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<CallLog> calls, uint32_t id,
                          uint32_t byteSize, Pool pool)
        : VertexBuffer(std::move(bindings), byteSize, pool), Recorded(std::move(calls), id) {}
};

class RecordingIndexBuffer : public IndexBuffer, public Recorded {
public:
    RecordingIndexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<CallLog> calls, uint32_t id,
                         uint32_t count, IndexType type, Pool pool)
        : IndexBuffer(std::move(bindings), count, type, pool), Recorded(std::move(calls), id) {}
};

class RecordingTexture : public Texture, public Recorded {
public:
    RecordingTexture(std::shared_ptr<Bindings> bindings, std::shared_ptr<CallLog> calls, uint32_t id,
                     uint32_t width, uint32_t height, uint32_t levels, TextureFormat format, TextureUsage usage)
        : Texture(std::move(bindings), width, height, levels, format, usage), Recorded(std::move(calls), id) {}

    const std::vector<uint8_t>& Contents() const { return mContents; }

private:
    // Replaces the earlier bytes with a copy of the new ones, unchanged: DXT data stays encoded
    // here, unlike in the GL texture.
    bool OnUnlock(std::span<const uint8_t> level0) override {
        mContents.assign(level0.begin(), level0.end());
        return true;
    }

    // Empty until the first unlock.
    std::vector<uint8_t> mContents;
};

class RecordingProgram : public Program, public Recorded {
public:
    RecordingProgram(std::shared_ptr<Bindings> bindings, std::shared_ptr<CallLog> calls, uint32_t id,
                     const shadercompiler::CompiledShader& vertex, const shadercompiler::CompiledShader& pixel)
        : Program(std::move(bindings), vertex, pixel), Recorded(std::move(calls), id) {}
};

// The cast goes through the concrete class because Base and Recorded are unrelated types. It is
// valid only for objects this device created. Recording cannot be deduced from the argument, so
// callers name both types.
template <typename Base, typename Recording>
std::string NameOf(Base* object) {
    return object != nullptr ? static_cast<Recording*>(object)->Name() : "none";
}

// Any pool other than Dynamic reads as "Managed".
const char* NameOf(Pool pool) {
    return pool == Pool::Dynamic ? "Dynamic" : "Managed";
}

// The enum value is the index, so the names must stand in the order of the enumerators, and a new
// enumerator needs an entry here or the read runs past the table. The same goes for the tables of
// formats, usages, layouts and blend modes below.
const char* NameOf(PrimitiveType type) {
    static const char* const kNames[] = {"PointList",    "LineList",      "LineStrip",
                                         "TriangleList", "TriangleStrip", "TriangleFan"};
    return kNames[static_cast<int>(type)];
}

const char* NameOf(TextureFormat format) {
    static const char* const kNames[] = {"A8R8G8B8", "Dxt1", "Dxt3", "Dxt5"};
    return kNames[static_cast<int>(format)];
}

const char* NameOf(TextureUsage usage) {
    static const char* const kNames[] = {"Managed", "RenderTarget", "Dynamic"};
    return kNames[static_cast<int>(usage)];
}

const char* NameOf(VertexLayout layout) {
    static const char* const kNames[] = {"Vertex2D", "VertexGeom", "VertexRT"};
    return kNames[static_cast<int>(layout)];
}

const char* NameOf(BlendMode mode) {
    static const char* const kNames[] = {"Opaque", "Alpha", "Additive"};
    return kNames[static_cast<int>(mode)];
}

// Eight digits and the terminating null fill the nine bytes. Leading zeros are kept, so 255 gives
// "000000FF".
std::string Hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

}  // namespace

RecordingDevice::RecordingDevice(const PresentParameters& parameters, const Capabilities& capabilities)
    : DeviceBase(capabilities, parameters) {}

// Fixed values, so what the base class is told does not depend on the machine. Both 0x00FFFFFF
// limits are 16,777,215.
Capabilities RecordingDevice::DefaultCapabilities() {
    Capabilities caps;
    caps.maxPrimitiveCount = 0x00FFFFFF;
    caps.maxTextureWidth = 8192;
    caps.maxTextureHeight = 8192;
    caps.maxVertexIndex = 0x00FFFFFF;
    caps.maxTextureBlendStages = 8;
    caps.vertexShaderVersion = 0x300;
    caps.pixelShaderVersion = 0x300;
    caps.dxt1 = caps.dxt3 = caps.dxt5 = true;
    caps.scissorTest = true;
    return caps;
}

// The texture must come from a RecordingDevice, as the cast is unchecked. The reference lasts as
// long as the texture, and the next unlock changes what it shows.
const std::vector<uint8_t>& RecordingDevice::RecordedContents(const Texture& texture) {
    return static_cast<const RecordingTexture&>(texture).Contents();
}

Status RecordingDevice::DoReset(const PresentParameters& parameters) {
    Record("Reset " + std::to_string(parameters.width) + "x" + std::to_string(parameters.height) +
           (parameters.windowed ? " windowed" : " full screen"));
    // Taking the failure also empties the slot, so one set failure spoils one reset and the next
    // returns Ok. The line is recorded first, so a failed reset shows in the log too.
    const std::optional<Status> failure = std::exchange(mNextResetFailure, std::nullopt);
    return failure.value_or(Status::Ok);
}

Status RecordingDevice::DoPresent() {
    Record("Present");
    // Works as in DoReset but with its own slot, so a failure meant for one does not hit the
    // other.
    const std::optional<Status> failure = std::exchange(mNextPresentFailure, std::nullopt);
    return failure.value_or(Status::Ok);
}

std::unique_ptr<VertexBuffer> RecordingDevice::DoCreateVertexBuffer(uint32_t byteSize, Pool pool) {
    // The object is made before the line is recorded because the line quotes its name, as in
    // "CreateVertexBuffer #3 1024 Dynamic".
    auto buffer = std::make_unique<RecordingVertexBuffer>(SharedBindings(), mCalls, NextId(), byteSize, pool);
    Record("CreateVertexBuffer " + buffer->Name() + " " + std::to_string(byteSize) + " " + NameOf(pool));
    return buffer;
}

std::unique_ptr<IndexBuffer> RecordingDevice::DoCreateIndexBuffer(uint32_t count, IndexType type, Pool pool) {
    auto buffer = std::make_unique<RecordingIndexBuffer>(SharedBindings(), mCalls, NextId(), count, type, pool);
    // The index type carries its own spaces: "CreateIndexBuffer #4 36 U16 Managed".
    Record("CreateIndexBuffer " + buffer->Name() + " " + std::to_string(count) +
           (type == IndexType::U16 ? " U16 " : " U32 ") + NameOf(pool));
    return buffer;
}

std::unique_ptr<Texture> RecordingDevice::DoCreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                          TextureFormat format, TextureUsage usage) {
    auto texture = std::make_unique<RecordingTexture>(SharedBindings(), mCalls, NextId(), width, height, levels,
                                                      format, usage);
    // The number after the size is the level count: "CreateTexture #5 256x128 1 Dxt1 Managed".
    Record("CreateTexture " + texture->Name() + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
           std::to_string(levels) + " " + NameOf(format) + " " + NameOf(usage));
    return texture;
}

// Nothing is compiled or linked, so creation has no failure to report and the message parameter
// stays unnamed and unwritten.
std::unique_ptr<Program> RecordingDevice::DoCreateProgram(const shadercompiler::CompiledShader& vertex,
                                                          const shadercompiler::CompiledShader& pixel,
                                                          std::string*) {
    auto program = std::make_unique<RecordingProgram>(SharedBindings(), mCalls, NextId(), vertex, pixel);
    Record("CreateProgram " + program->Name());
    return program;
}

bool RecordingDevice::DoClear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    char zText[32];
    // %g drops trailing zeros, so a depth of 1.0 reads "1" and 0.5 reads "0.5". Flags and stencil
    // are decimal, the colour is hexadecimal: "Clear 3 FF000000 1 0".
    std::snprintf(zText, sizeof zText, "%g", static_cast<double>(z));
    Record("Clear " + std::to_string(flags) + " " + Hex(argb) + " " + zText + " " + std::to_string(stencil));
    return true;
}

void RecordingDevice::DoSetRenderTarget(Texture* target) {
    // Null means the back buffer here, so it gets its own wording instead of the "none" of the
    // other setters.
    Record(target != nullptr ? "SetRenderTarget " + NameOf<Texture, RecordingTexture>(target)
                             : std::string("SetRenderTarget back buffer"));
}

void RecordingDevice::DoSetProgram(Program* program) {
    Record("SetProgram " + NameOf<Program, RecordingProgram>(program));
}

void RecordingDevice::DoSetVertexLayout(VertexLayout layout) {
    Record(std::string("SetVertexLayout ") + NameOf(layout));
}

// The stride is recorded even when the buffer is null, giving a line such as "SetVertexBuffer none
// 0".
void RecordingDevice::DoSetVertexBuffer(VertexBuffer* buffer, uint32_t stride) {
    Record("SetVertexBuffer " + NameOf<VertexBuffer, RecordingVertexBuffer>(buffer) + " " + std::to_string(stride));
}

void RecordingDevice::DoSetIndexBuffer(IndexBuffer* buffer) {
    Record("SetIndexBuffer " + NameOf<IndexBuffer, RecordingIndexBuffer>(buffer));
}

// The register comes before the name, so clearing register 2 reads "SetTexture 2 none".
void RecordingDevice::DoSetTexture(uint32_t samplerRegister, Texture* texture) {
    Record("SetTexture " + std::to_string(samplerRegister) + " " + NameOf<Texture, RecordingTexture>(texture));
}

void RecordingDevice::DoSetBlendMode(BlendMode mode) {
    Record(std::string("SetBlendMode ") + NameOf(mode));
}

void RecordingDevice::DoSetScissorEnable(bool enable) {
    Record(std::string("SetScissorEnable ") + (enable ? "1" : "0"));
}

// The numbers are edges, not a size: "SetScissorRect 10 20 110 70" covers 100 by 50 pixels.
void RecordingDevice::DoSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Record("SetScissorRect " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom));
}

// The first digit is the enable flag and the second the write flag, so "SetDepth 1 0" is depth on
// with writes off.
void RecordingDevice::DoSetDepth(bool enable, bool write) {
    Record(std::string("SetDepth ") + (enable ? "1 " : "0 ") + (write ? "1" : "0"));
}

// The count is in vertices, not primitives: two listed triangles give "Draw TriangleList start=0
// vertices=6".
bool RecordingDevice::DoDraw(PrimitiveType type, uint32_t startVertex, uint32_t vertexCount) {
    Record(std::string("Draw ") + NameOf(type) + " start=" + std::to_string(startVertex) +
           " vertices=" + std::to_string(vertexCount));
    return true;
}

// Vertices and indices are counted apart. A quad of two triangles sharing an edge gives
// "DrawIndexed TriangleList minVertex=0 vertices=4 startIndex=0 indices=6".
bool RecordingDevice::DoDrawIndexed(PrimitiveType type, uint32_t minVertex, uint32_t vertexCount,
                                    uint32_t startIndex, uint32_t indexCount) {
    Record(std::string("DrawIndexed ") + NameOf(type) + " minVertex=" + std::to_string(minVertex) +
           " vertices=" + std::to_string(vertexCount) + " startIndex=" + std::to_string(startIndex) +
           " indices=" + std::to_string(indexCount));
    return true;
}

}  // namespace gpu
