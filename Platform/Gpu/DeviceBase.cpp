/*
 * Checks device calls against the capabilities, the ownership of their objects and the bound
 * ranges, then hands them to the matching Do operation. Setters record the target, program,
 * buffers and layout, and the draws read those records back to decide whether vertices and indices
 * lie inside their buffers. The window state is observed before Present, Reset and the level test,
 * and a current loss stops the first two.
 */
#include "Platform/Gpu/DeviceBase.h"

#include "Platform/Gpu/Primitives.h"
#include "Platform/Gpu/TextureLayout.h"
#include "Platform/Gpu/VertexLayouts.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace gpu {

namespace {

struct IndexRange {
    uint64_t lowest;
    uint64_t highest;
};

// The lowest and highest of count indices of type T; a branch-free pass the compiler vectorizes.
template <class T>
IndexRange RangeOf(const uint8_t* bytes, uint64_t count) {
    // Starting from the opposite extremes lets the first index replace both; with no indices they
    // stay inverted, for U16 as 65535 and 0, which the caller must allow for.
    T lowest = std::numeric_limits<T>::max();
    T highest = 0;
    for (uint64_t i = 0; i < count; ++i) {
        T index;
        std::memcpy(&index, bytes + i * sizeof(T), sizeof(T));
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }
    return {lowest, highest};
}

}  // namespace

DeviceBase::DeviceBase(const Capabilities& capabilities, const PresentParameters& parameters)
    : mCapabilities(capabilities), mParameters(parameters) {}

template <typename T>
T* DeviceBase::Own(T* object) const {
    // Each device has its own Bindings object, so its address identifies the maker. Null and
    // foreign objects both come out as null.
    return object != nullptr && object->Owner() == mBindings.get() ? object : nullptr;
}

uint32_t DeviceBase::TargetWidth() const {
    return mBindings->renderTarget != nullptr ? mBindings->renderTarget->Width() : mParameters.width;
}

uint32_t DeviceBase::TargetHeight() const {
    return mBindings->renderTarget != nullptr ? mBindings->renderTarget->Height() : mParameters.height;
}

void DeviceBase::ObserveWindow() {
    mCooperativeLevel.Observe(GetWindowState());
}

WindowState DeviceBase::GetWindowState() const {
    return mWindowOverride.value_or(NativeWindowState());
}

Status DeviceBase::TestCooperativeLevel() {
    ObserveWindow();
    return mCooperativeLevel.Test();
}

Status DeviceBase::Reset(const PresentParameters& parameters) {
    ObserveWindow();
    if (mCooperativeLevel.Test() == Status::DeviceLost) {
        return Status::DeviceLost;
    }
    if (parameters.width == 0 || parameters.height == 0 || parameters.width > mCapabilities.maxTextureWidth ||
        parameters.height > mCapabilities.maxTextureHeight) {
        return Status::InvalidCall;
    }
    // The records change only after the implementation succeeds, so a failed reset leaves them and
    // any pending reset as they were.
    const Status status = DoReset(parameters);
    if (status != Status::Ok) {
        return status;
    }
    // The bindings are overwritten in place below: objects hold the same shared pointer and
    // ownership is judged by its address, so putting a new object there would orphan them.
    mParameters = parameters;
    *mBindings = Bindings();
    mLayout.reset();
    DoApplyDefaultState();
    return mCooperativeLevel.Reset();
}

Status DeviceBase::Present() {
    ObserveWindow();
    if (mCooperativeLevel.Test() == Status::DeviceLost) {
        return Status::DeviceLost;
    }
    return DoPresent();
}

void DeviceBase::OverrideWindowState(std::optional<WindowState> state) {
    mWindowOverride = state;
    // Observing at once latches a loss even if the override is removed before the next call on the
    // device.
    ObserveWindow();
}

std::unique_ptr<VertexBuffer> DeviceBase::CreateVertexBuffer(uint32_t byteSize, Pool pool) {
    if (byteSize == 0 || byteSize > kMaxBufferBytes) {
        return nullptr;
    }
    return DoCreateVertexBuffer(byteSize, pool);
}

std::unique_ptr<IndexBuffer> DeviceBase::CreateIndexBuffer(uint32_t count, IndexType type, Pool pool) {
    // Widened before multiplying: 0x40000000 U32 indices are 4 GiB, which would wrap to 0 in 32
    // bits and pass the limit. The limit in turn keeps the 32-bit size computed by IndexBuffer
    // exact.
    const uint64_t bytes = uint64_t{count} * (type == IndexType::U16 ? 2 : 4);
    if (count == 0 || bytes > kMaxBufferBytes) {
        return nullptr;
    }
    return DoCreateIndexBuffer(count, type, pool);
}

std::unique_ptr<Texture> DeviceBase::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                   TextureFormat format, TextureUsage usage) {
    if (!IsValidTexture(width, height, levels, format, usage, mCapabilities)) {
        return nullptr;
    }
    return DoCreateTexture(width, height, levels, format, usage);
}

std::unique_ptr<Program> DeviceBase::CreateProgram(const shadercompiler::CompiledShader& vertex,
                                                   const shadercompiler::CompiledShader& pixel,
                                                   std::string* message) {
    // Refusals write their reason through message, so it must not be null.
    if (vertex.stage != Stage::Vertex || pixel.stage != Stage::Pixel) {
        *message = "a program takes a vertex stage and a pixel stage";
        return nullptr;
    }
    // Only the pixel inputs need a match; a vertex output the pixel stage ignores is accepted.
    for (const shadercompiler::StageVariable& input : pixel.inputs) {
        bool written = false;
        for (const shadercompiler::StageVariable& output : vertex.outputs) {
            written = written || output.semantic == input.semantic;
        }
        if (!written) {
            *message = "the pixel stage reads " + input.semantic + ", which the vertex stage does not write";
            return nullptr;
        }
    }
    for (const shadercompiler::CompiledShader* stage : {&vertex, &pixel}) {
        for (const shadercompiler::Constant& constant : stage->constants.Constants()) {
            if (constant.kind == shadercompiler::ConstantKind::Sampler && constant.samplerRegister >= kSamplerCount) {
                *message = "sampler \"" + constant.name + "\" uses a register beyond s" +
                           std::to_string(kSamplerCount - 1);
                return nullptr;
            }
        }
    }
    return DoCreateProgram(vertex, pixel, message);
}

bool DeviceBase::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    if ((flags & (kClearTarget | kClearDepth | kClearStencil)) == 0) {
        return false;
    }
    return DoClear(flags, argb, z, stencil);
}

bool DeviceBase::SetRenderTarget(Texture* target) {
    // A refused target leaves the former one bound. Null goes through and selects the back buffer.
    if (target != nullptr && (Own(target) == nullptr || target->Usage() != TextureUsage::RenderTarget)) {
        return false;
    }
    mBindings->renderTarget = target;
    DoSetRenderTarget(target);
    return true;
}

void DeviceBase::SetProgram(Program* program) {
    // A program of another device counts as none, which unbinds the current one and makes draws
    // fail until a program is set.
    mBindings->program = Own(program);
    DoSetProgram(mBindings->program);
}

void DeviceBase::SetVertexLayout(VertexLayout layout) {
    mLayout = layout;
    DoSetVertexLayout(layout);
}

void DeviceBase::SetVertexBuffer(VertexBuffer* buffer, uint32_t stride) {
    mBindings->vertexBuffer = Own(buffer);
    mBindings->vertexStride = stride;
    DoSetVertexBuffer(mBindings->vertexBuffer, stride);
}

void DeviceBase::SetIndexBuffer(IndexBuffer* buffer) {
    mBindings->indexBuffer = Own(buffer);
    DoSetIndexBuffer(mBindings->indexBuffer);
}

bool DeviceBase::SetTexture(uint32_t samplerRegister, Texture* texture) {
    // Unlike a foreign program or buffer, a foreign texture is refused and the register keeps what
    // it had.
    if (samplerRegister >= kSamplerCount || (texture != nullptr && Own(texture) == nullptr)) {
        return false;
    }
    DoSetTexture(samplerRegister, texture);
    return true;
}

void DeviceBase::SetBlendMode(BlendMode mode) {
    DoSetBlendMode(mode);
}

void DeviceBase::SetScissorEnable(bool enable) {
    DoSetScissorEnable(enable);
}

bool DeviceBase::SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Equal edges pass, giving an empty rectangle.
    if (right < left || bottom < top) {
        return false;
    }
    DoSetScissorRect(left, top, right, bottom);
    return true;
}

void DeviceBase::SetDepth(bool enable, bool write) {
    DoSetDepth(enable, write);
}

bool DeviceBase::VerticesFit(uint64_t first, uint64_t count) const {
    const VertexBuffer* buffer = mBindings->vertexBuffer;
    const uint64_t stride = mBindings->vertexStride;
    // The end of the range must fit: first 10, count 3 and stride 20 need 260 bytes. The stride
    // may exceed the layout's, but with a smaller one a vertex would run past its slot.
    return buffer != nullptr && mLayout && stride >= LayoutInfo(*mLayout).stride &&
           (first + count) * stride <= buffer->ByteSize();
}

bool DeviceBase::IndicesFit(uint64_t first, uint64_t count, uint64_t minVertex, uint64_t vertexCount) const {
    const IndexBuffer* buffer = mBindings->indexBuffer;
    if (buffer == nullptr || first + count > buffer->Count()) {
        return false;
    }
    // Every index must name a vertex of the declared range, or the draw would read outside the buffer.
    const uint8_t* bytes = buffer->Bytes() + first * buffer->IndexSize();
    const IndexRange range =
        buffer->GetIndexType() == IndexType::U16 ? RangeOf<uint16_t>(bytes, count) : RangeOf<uint32_t>(bytes, count);
    // With minVertex 4 and vertexCount 4, indices 4 to 7 pass and 8 fails. Zero indices are
    // accepted first, since the limits then describe no index.
    return count == 0 || (range.lowest >= minVertex && range.highest < minVertex + vertexCount);
}

bool DeviceBase::Draw(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    const uint64_t count = VertexCountOf(type, primitiveCount);
    if (mBindings->program == nullptr || !VerticesFit(startVertex, count)) {
        return false;
    }
    // Zero primitives succeed without reaching the implementation, but only after the checks
    // above, so a missing program still fails.
    return primitiveCount == 0 || DoDraw(type, startVertex, static_cast<uint32_t>(count));
}

bool DeviceBase::DrawIndexed(PrimitiveType type, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                             uint32_t primitiveCount) {
    const uint64_t count = VertexCountOf(type, primitiveCount);
    // The declared vertex range is fitted to the vertex buffer first, then the indices to that
    // range; together they keep each index inside the vertex buffer.
    if (mBindings->program == nullptr || !VerticesFit(minVertex, vertexCount) ||
        !IndicesFit(startIndex, count, minVertex, vertexCount)) {
        return false;
    }
    // The cast loses nothing, as IndicesFit has bounded count by the buffer's 32-bit Count.
    return primitiveCount == 0 ||
           DoDrawIndexed(type, minVertex, vertexCount, startIndex, static_cast<uint32_t>(count));
}

}  // namespace gpu
