/*
 * Turns a resource's name into a stream and the callback's verdict into a result, so a kind of
 * resource brings only its parsing code.
 */
#include "Core/Resource/ReadResourceFile.h"

#include "Core/Base/Log.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Resource/Resource.h"

namespace resource {

QVResultEnum ReadResourceFile(const Resource& resource, const char16_t* kind,
                              const std::function<QVResultEnum(base::Stream&)>& read) {
    const base::LogStyle error = base::MakeLogStyle(u"error");
    const auto info = file::FileManager::GetInstance()->Open(resource.GetName());
    // A name that is not found and an entry that yields no stream both end as null, so one check
    // covers them.
    const std::unique_ptr<base::Stream> stream = info ? info->Open() : nullptr;
    if (!stream) {
        QV_LOG(u"%s '%s' not found\n", error, base::WString(kind), resource.GetName());
        return QV_FAIL;
    }
    if (read(*stream) != QV_OK) {
        QV_LOG(u"%s '%s' is corrupt\n", error, base::WString(kind), resource.GetName());
        return QV_FAIL;
    }
    return QV_OK;
}

}  // namespace resource
