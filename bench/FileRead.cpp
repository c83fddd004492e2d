// Reading a data tree loose against reading it from its pack, and pack lookups against the pack's size.
// Prints the ratios pack/loose (at most about 1 expected), lookups in 50,000/500 entries (far below 100: not
// linear) and directory writes of 20,000/2,500 entries (about 8: linear).
#include "Core/Base/FileStream.h"
#include "Core/Base/MemoryStream.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/File/PackBuilder.h"
#include "Core/File/PackFormat.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// The tree is built from this count, and ReadTree multiplies it by the iterations, so the reported
// rate is files per second.
constexpr int kTreeFiles = 5000;

// 5,000 files of 100 to 2,000 bytes in 50 folders under "td/", and their pack "data.dat".
struct Tree {
    test::TempDir dir;
    std::vector<base::WString> paths;

    // The fixed seed gives the same sizes on every run. Sizes are 100 + 0..1,899, so the largest
    // file has 1,999 bytes. File 123 becomes td/folder_23/file_0123.xml, and each folder gets
    // 5,000 / 50 = 100 files.
    Tree() {
        std::mt19937 random(7);
        for (int i = 0; i < kTreeFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), "td/folder_%02d/file_%04d.xml", i % 50, i);
            dir.Write(name, std::string(100 + random() % 1900, static_cast<char>('a' + i % 26)));
            paths.push_back(base::WString(name, name + std::char_traits<char>::length(name)));
        }
        // Both names given to BuildPack are relative, so the working directory has to be the
        // tree's before the call.
        test::ScopedCurrentDirectory cwd(dir.Path());
        file::FileManagerWin32 files;
        if (file::BuildPack(files, u"td/", u"data.dat") != QV_OK) {
            std::abort();
        }
    }
};

// Built on the first call, which ReadTree makes ahead of its timed loop. Both read benchmarks
// share the one tree, so they read identical files.
Tree& GetTree() {
    static Tree tree;
    return tree;
}

// Resolves, opens and reads every path, and returns the byte total so that the caller can keep the
// work from being optimised away. A path that does not open aborts the run, since a skipped file
// would make its side look faster. The static buffer rules out calls from several threads.
size_t ReadAll(file::FileManagerWin32& files, const std::vector<base::WString>& paths) {
    static unsigned char buffer[4096];
    size_t total = 0;
    for (const base::WString& path : paths) {
        const auto info = files.Open(path);
        const auto stream = info ? info->Open() : nullptr;
        if (!stream) {
            std::abort();
        }
        // One call is enough because 1,999 bytes fit in 4,096. Larger files in the tree would need
        // a loop here, or their tails would go unread.
        total += stream->Read(buffer, sizeof(buffer));
    }
    return total;
}

void ReadTree(benchmark::State& state, bool packed) {
    Tree& tree = GetTree();
    test::ScopedCurrentDirectory cwd(tree.dir.Path());
    file::FileManagerWin32 files;
    if (packed) {
        // The loose files stay on disk beside the pack, so this mount is the only difference
        // between the two runs. The manager is local, which keeps the mount out of the loose run.
        files.GetMounts()[u"td/"] = u"data.dat";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadAll(files, tree.paths));
    }
    state.SetItemsProcessed(state.iterations() * kTreeFiles);
}

void BM_ReadTreeLoose(benchmark::State& state) {
    ReadTree(state, false);
}
void BM_ReadTreePack(benchmark::State& state) {
    ReadTree(state, true);
}
BENCHMARK(BM_ReadTreeLoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTreePack)->Unit(benchmark::kMillisecond);

// The index alone decides the name, so different indices never collide in the map: 1234 gives
// levels_034/level_001234.xml.
base::WString EntryName(int i) {
    char name[64];
    std::snprintf(name, sizeof(name), "levels_%03d/level_%06d.xml", i % 100, i);
    return base::WString(name, name + std::char_traits<char>::length(name));
}

// 500 lookups (half of them misses) in a pack of state.range(0) entries with empty bodies.
void BM_PackLookup(benchmark::State& state) {
    const int entryCount = static_cast<int>(state.range(0));
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd(dir.Path());
    file::PackEntries entries;
    for (int i = 0; i < entryCount; ++i) {
        entries[EntryName(i)] = {};
    }
    // The size is taken once all names are in the map. With empty bodies every entry can share one
    // offset, the one just past the header.
    const base::u32 header = static_cast<base::u32>(file::GetPackHeaderSize(entries));
    for (auto& [name, entry] : entries) {
        entry.offset = header;
    }
    {
        // The inner block ends the write stream's life before the archiver opens the same file.
        base::FileStream pack;
        pack.Open(u"data.dat", file::FILE_ACCESS_WRITE, file::FILE_CREATE_ALWAYS);
        base::MemoryStream directory;
        file::WritePackDirectory(directory, entries);
        pack.CopyFrom(directory, base::Stream::kWholeSource);
    }
    file::FileManagerWin32 files;
    file::Archiver archiver(u"td/", u"data.dat", files);
    // Stops the run if the directory did not load in full, as lookups in a smaller pack would give
    // a flattering ratio.
    if (archiver.GetEntries().size() != static_cast<size_t>(entryCount)) {
        std::abort();
    }
    std::mt19937 random(11);
    std::vector<base::WString> wanted;
    for (int i = 0; i < 500; ++i) {
        // Even i get a trailing x, as in level_000042.xmlx, which no entry has; odd i are hits.
        // The names are made ahead of the loop, so building strings is not timed.
        wanted.push_back(EntryName(static_cast<int>(random() % entryCount)) + (i % 2 ? u"" : u"x"));
    }
    for (auto _ : state) {
        int found = 0;
        for (const base::WString& name : wanted) {
            found += archiver.Exists(name);
        }
        benchmark::DoNotOptimize(found);
    }
}
// Both sizes do the same 500 lookups per iteration, so their times can be divided directly.
BENCHMARK(BM_PackLookup)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Writing the directory of a pack of state.range(0) entries into memory, as a pack build does.
void BM_WritePackDirectory(benchmark::State& state) {
    file::PackEntries entries;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        entries[EntryName(i)] = {};
    }
    for (auto _ : state) {
        // A new stream per iteration starts empty, so the growth of its memory is part of the
        // measured time.
        base::MemoryStream directory;
        file::WritePackDirectory(directory, entries);
        benchmark::DoNotOptimize(directory.GetData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WritePackDirectory)->Arg(2500)->Arg(20000)->Unit(benchmark::kMillisecond);

// Keeps the real time of each run by name, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The stored time is per iteration in the benchmark's own unit, so two benchmarks compared by
    // PrintRatio must share a unit. A later run with the same name replaces the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints nothing if either benchmark did not run, for example because of a filter, or if the
    // denominator is zero.
    void PrintRatio(const char* what, const std::string& numerator, const std::string& denominator) const {
        const auto top = mTimes.find(numerator);
        const auto bottom = mTimes.find(denominator);
        if (top != mTimes.end() && bottom != mTimes.end() && bottom->second > 0) {
            std::printf("%s: %.3f\n", what, top->second / bottom->second);
        }
    }

private:
    std::map<std::string, double> mTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered ones exactly, including the argument suffix such as
    // /50000; a mismatch only makes the line disappear.
    reporter.PrintRatio("pack/loose read time", "BM_ReadTreePack", "BM_ReadTreeLoose");
    reporter.PrintRatio("lookup time 50,000/500 entries", "BM_PackLookup/50000", "BM_PackLookup/500");
    reporter.PrintRatio("directory write time 20,000/2,500 entries (linear: about 8)", "BM_WritePackDirectory/20000",
                        "BM_WritePackDirectory/2500");
    benchmark::Shutdown();
    return 0;
}
