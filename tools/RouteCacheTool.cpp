// route_cache <data root> <level document>...
//
// Writes the route cache of each level (its path with ".cache" for ".xml"), sampled by the same code that
// computes the routes when a level has no cache. Paths of the levels are relative to the data root.

#include "Core/Base/Encoding.h"
#include "Core/Base/FileStream.h"
#include "Core/Base/SingletoneBase.h"
#include "Core/File/FileManager.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDLevel.h"
#include "td/data/TDRouteCacheFile.h"
#include "td/data/TDRoutes.h"
#include "td/data/TDUnitDB.h"

#include <tinyxml2.h>

#include <cstdio>
#include <string>

namespace {

// Through a temporary file and a rename, so a cache is never left half-written.
QVResultEnum writeFile(const base::WString& path, const std::string& bytes) {
    const base::WString temporary = path + u".tmp";
    {
        base::FileStream out;
        if (out.Open(temporary, file::FILE_ACCESS_WRITE, file::FILE_CREATE_ALWAYS) != QV_OK) {
            return QV_FAIL;
        }
        const auto size = static_cast<base::u32>(bytes.size());
        if (out.Write(bytes.data(), size) != size || out.GetHandle().Flush() != QV_OK) {
            return QV_FAIL;
        }
    }
    return file::RenameFile(temporary, path);
}

QVResultEnum writeCache(const std::string& levelPath, const TDUnitDB& db) {
    const base::WString path = base::ToWideString(levelPath);
    TDLevel level;
    if (level.load(path, &db) != QV_OK) {
        std::fprintf(stderr, "route_cache: %s cannot be loaded\n", levelPath.c_str());
        return QV_FAIL;
    }
    TDPathCache cache;
    computeRoutes(level, cache);
    const std::string stem = levelPath.size() > 4 && levelPath.ends_with(".xml")
                                 ? levelPath.substr(0, levelPath.size() - 4)
                                 : levelPath;
    const std::string cachePath = stem + ".cache";
    if (writeFile(base::ToWideString(cachePath), writeRouteCache(level, cache)) != QV_OK) {
        std::fprintf(stderr, "route_cache: %s cannot be written\n", cachePath.c_str());
        return QV_FAIL;
    }
    std::printf("%s: %zu links\n", cachePath.c_str(), cache.records().size());
    return QV_OK;
}

int run(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: route_cache <data root> <level document>...\n");
        return 2;
    }
    if (file::FileManager::GetInstance()->SetCurrentDirectory(base::ToWideString(argv[1])) != QV_OK) {
        std::fprintf(stderr, "route_cache: no data root %s\n", argv[1]);
        return 1;
    }
    tinyxml2::XMLDocument sheets;
    buildDataSheetsDocument(sheets);
    const TDUnitDB db(sheets.RootElement());
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        failures += writeCache(argv[i], db) != QV_OK;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int result = run(argc, argv);
    base::SingletoneBase::DestroyAll();
    return result;
}
