#pragma once

#include <cstdint>

namespace gpu {

// The sampler registers a device offers.
inline constexpr uint32_t kSamplerCount = 16;

// Answers of the device calls that can report more than success.
enum class Status {
    Ok,
    DeviceLost,
    DeviceNotReset,
    DriverInternalError,
    OutOfVideoMemory,
    OutOfMemory,
    InvalidCall,
};

enum class PrimitiveType {
    PointList,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan,
};

enum class BlendMode {
    Opaque,    // no blending
    Alpha,     // source alpha, inverse source alpha
    Additive,  // source alpha, one
};

// Dynamic resources are refilled every frame and are the caller's to release and recreate around a reset;
// managed ones survive it.
enum class Pool {
    Dynamic,
    Managed,
};

enum class IndexType {
    U16,
    U32,
};

enum class TextureFormat {
    A8R8G8B8,  // 32-bit ARGB values, alpha in the top byte
    Dxt1,
    Dxt3,
    Dxt5,
};

enum class TextureUsage {
    Managed,       // filled through a lock of level 0
    RenderTarget,  // drawn into; one level, A8R8G8B8
    Dynamic,       // rewritten through locks with discard; one level, A8R8G8B8
};

// The vertex layouts the engine draws with; their attributes are in VertexLayouts.h.
enum class VertexLayout {
    Vertex2D,    // float4 position, ARGB diffuse, ARGB specular, float2 uv: 32 bytes
    VertexGeom,  // float3 position, ARGB diffuse: 16 bytes
    VertexRT,    // float4 position, float2 uv: 24 bytes
};

enum ClearFlags : uint32_t {
    kClearTarget = 1,
    kClearDepth = 2,
    kClearStencil = 4,
};

struct Capabilities {
    uint32_t maxPrimitiveCount = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxVertexIndex = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t vertexShaderVersion = 0;  // major * 0x100 + minor: 0x200 is 2.0
    uint32_t pixelShaderVersion = 0;
    bool dxt1 = false;
    bool dxt2 = false;
    bool dxt3 = false;
    bool dxt4 = false;
    bool dxt5 = false;
    bool scissorTest = false;
    bool anisotropicMinification = false;
    bool anisotropicMagnification = false;
};

// The back buffer a device presents.
struct PresentParameters {
    uint32_t width = 0;
    uint32_t height = 0;
    bool windowed = true;
};

// What the cooperative level is derived from: a full-screen window that is inactive or minimised loses the device.
struct WindowState {
    bool fullScreen = false;
    bool active = true;
    bool minimised = false;
};

// Level 0 of a locked texture: rows pitch bytes apart (a row of 4 x 4 blocks for DXT formats).
struct LockedRect {
    uint32_t pitch = 0;
    uint32_t rows = 0;
    void* bits = nullptr;
};

}  // namespace gpu
