/*
 * Loads a sound in two steps: the whole file goes into memory, then the device makes a sample of
 * the bytes. Only the first step can fail the load, so callers have to expect a loaded resource
 * whose sample handle is 0.
 */
#include "Core/Sound/ResourceSound.h"

#include "Core/Base/Log.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"

#include <string_view>
#include <vector>

namespace resource {

namespace {

constexpr std::u16string_view kSoundExtensions[] = {u"", u".ogg", u".wav"};

}  // namespace

QVResultEnum ResourceSound::DoLoad() {
    const base::LogStyle error = base::MakeLogStyle(u"error");
    const auto info = file::FileManager::GetInstance()->Open(GetName(), kSoundExtensions);
    if (!info) {
        QV_LOG(u"Sound '%s' not found\n", error, GetName());
        return QV_FAIL;
    }
    const std::unique_ptr<base::Stream> stream = info->Open();
    // Without a stream the buffer is empty, and the check below tests the stream before it calls
    // Read.
    std::vector<std::uint8_t> bytes(stream ? stream->GetSize() : 0);
    if (!stream || stream->Read(bytes.data(), static_cast<base::u32>(bytes.size())) != bytes.size()) {
        QV_LOG(u"Sound '%s' cannot be read\n", error, info->mPath);
        return QV_FAIL;
    }
    mSampleHandle = mDevice ? mDevice->SampleLoad(bytes) : 0;
    // Logged only while the device runs, so a device that never started does not add a line for
    // every sound.
    if (mSampleHandle == 0 && mDevice && mDevice->IsStarted()) {
        QV_LOG(u"Sound '%s' cannot be decoded: %s\n", error, info->mPath, mDevice->GetLastError());
    }
    return QV_OK;
}

QVResultEnum ResourceSound::DoUnLoad() {
    if (mDevice) {
        mDevice->SampleFree(mSampleHandle);
    }
    mSampleHandle = 0;
    return QV_OK;
}

}  // namespace resource
