#pragma once

#include "Platform/Audio/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace audio {

// The encoded bytes a decoder reads: a file in memory or a stream's user callbacks.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t Length() = 0;
    // Reads at most count bytes at the position and advances it; returns the count read.
    virtual std::size_t Read(void* destination, std::size_t count) = 0;
    // Moves to the offset from the start; false (position unknown) when that fails or lies past the end.
    virtual bool Seek(std::uint64_t offset) = 0;
    virtual std::uint64_t Tell() const = 0;
};

// Bytes the caller keeps alive while the source is in use.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    std::uint64_t Length() override { return mBytes.size(); }
    std::size_t Read(void* destination, std::size_t count) override;
    bool Seek(std::uint64_t offset) override;
    std::uint64_t Tell() const override { return mPosition; }

private:
    std::span<const std::uint8_t> mBytes;
    std::size_t mPosition = 0;
};

// A stream's file through its callbacks. The position is tracked here, since the callbacks have no tell.
class CallbackSource : public ByteSource {
public:
    CallbackSource(const FileProcs& procs, void* user) : mProcs(procs), mUser(user) {}

    std::uint64_t Length() override;
    std::size_t Read(void* destination, std::size_t count) override;
    bool Seek(std::uint64_t offset) override;
    std::uint64_t Tell() const override { return mPosition; }

private:
    FileProcs mProcs;
    void* mUser;
    std::uint64_t mPosition = 0;
};

}  // namespace audio
