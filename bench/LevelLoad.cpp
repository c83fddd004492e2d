// Loading and routing levels: every sample level (target under 6 ms each) and a generated level of 2,000
// points and 3,000 links (target under 500 ms). The baseline is parsing the same document alone, so the
// ratio shows what reading the records and routing add.
// Reading the data sheets, as every level start does: generated tower sheets of 1,000, 10,000 and
// 100,000 rows, four of five of them tiers of the row before; the time per row at 10,000 and 100,000
// rows against 1,000 shows whether loading stays linear (target: ratios near 1).

#include "Core/Base/Encoding.h"
#include "Core/Base/SingletoneBase.h"
#include "Core/File/FileManager.h"
#include "Core/File/ReadTextFile.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDEpisodeInfo.h"
#include "td/data/TDLevel.h"
#include "td/data/TDRoutes.h"
#include "td/data/TDUnitDB.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Sample {
    Sample() {
        file::FileManager::GetInstance()->SetCurrentDirectory(base::ToWideString(QV_SAMPLE));
        buildDataSheetsDocument(sheets);
        db = std::make_unique<TDUnitDB>(sheets.RootElement());
        loadSetupSheet(episodes);
    }
    tinyxml2::XMLDocument sheets;
    std::unique_ptr<TDUnitDB> db;
    std::map<int, TDEpisodeInfo> episodes;
};

Sample& sample() {
    static Sample s;
    return s;
}

// A grid of 40 x 50 points with a random jitter, joined to their right and lower neighbours (3,000 links
// after thinning), with three spawn points on the left edge, the goal on the right and three waves.
std::string generatedLevel() {
    const int columns = 50;
    const int rows = 40;
    std::string xml = "<map><li>gen/level.psd</li><budget>500</budget><points>";
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 1000) / 1000.0f;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int id = r * columns + c + 1;
            xml += "<point id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(c * 22 + next() * 8) + "\" y=\"" +
                   std::to_string(r * 19 + next() * 8) + "\">";
            if (c == 0 && r % 13 == 6) {
                xml += "<property name=\"spawn\" value=\"1\"/>";
            }
            if (c == columns - 1 && r == rows / 2) {
                xml += "<property name=\"goal\" value=\"1\"/>";
            }
            xml += "</point>";
        }
    }
    xml += "</points><links>";
    int links = 0;
    for (int r = 0; r < rows && links < 3000; ++r) {
        for (int c = 0; c < columns && links < 3000; ++c) {
            const int id = r * columns + c + 1;
            const bool right = c + 1 < columns;
            const bool down = r + 1 < rows && (c % 5 != 2);  // leave some vertical gaps
            for (int other : {right ? id + 1 : 0, down ? id + columns : 0}) {
                if (other != 0 && links < 3000) {
                    xml += "<link sid=\"" + std::to_string(id) + "\" eid=\"" + std::to_string(other) +
                           "\" anchor_x=\"" + std::to_string((c + 0.5f) * 22) + "\" anchor_y=\"" +
                           std::to_string((r + 0.5f) * 19) + "\"/>";
                    ++links;
                }
            }
        }
    }
    xml += "</links><spots/><waves>";
    for (int r = 6; r < rows; r += 13) {
        xml += "<wave spawn=\"" + std::to_string(r * columns + 1) +
               "\"><u id=\"1\" upgrade=\"1\" y=\"-130\"/><u id=\"1\" upgrade=\"1\" y=\"-65\"/>"
               "<u id=\"1\" upgrade=\"1\" y=\"0\"/></wave>";
    }
    return xml + "</waves></map>";
}

void loadAndRoute(benchmark::State& state, const std::string& xml, const base::WString& cachePath) {
    for (auto _ : state) {
        TDLevel level;
        if (level.loadFromText(xml, sample().db.get()) != QV_OK) {
            state.SkipWithError("the level does not load");
            return;
        }
        TDPathCache cache;
        buildRoutes(level, cache, cachePath);
        benchmark::DoNotOptimize(cache.records().size());
    }
}

void parseOnly(benchmark::State& state, const std::string& xml) {
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        benchmark::DoNotOptimize(doc.Parse(xml.data(), xml.size()));
    }
}

// Tower families of one base row and four tier rows, each with the columns a tower needs.
std::string generatedTowerSheet(int rows) {
    std::string text = "parent;id;levelid;strength;cooldown;r;speed;cost;ammoid;fps;psd\n";
    int base = 0;
    for (int row = 0; row < rows; ++row) {
        const int id = 100000 + row;
        const int tier = row % 5;
        if (tier == 0) {
            base = id;
        }
        text += (tier == 0 ? std::string() : std::to_string(base)) + ";" + std::to_string(id) + ";" +
                std::to_string(tier) + ";10;0,8;260;420;70;2101;12;dart_" + std::to_string(tier + 1) + "\n";
    }
    return text;
}

void loadSheet(benchmark::State& state) {
    const std::string text = generatedTowerSheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* data = doc.NewElement("data");
        doc.InsertEndChild(data);
        tinyxml2::XMLElement* towers = doc.NewElement("towers");
        data->InsertEndChild(towers);
        csvTextToXml(text, towers);
        const TDUnitDB db(data);
        benchmark::DoNotOptimize(db.find(100000 + static_cast<int>(state.range(0)) - 1));
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}

// The console report plus the sheets' growth: time per row against the smallest sheet.
class SheetGrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rows = run.counters.find("rows");
            if (rows != run.counters.end()) {
                mSecondsPerRow[static_cast<int>(rows->second)] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) / rows->second;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (mSecondsPerRow.empty()) {
            return;
        }
        const auto& [smallest, baseline] = *mSecondsPerRow.begin();
        for (const auto& [rows, seconds] : mSecondsPerRow) {
            std::printf("tower sheet of %d rows: %.2f us per row, %.2f times the time per row at %d rows\n", rows,
                        seconds * 1e6, seconds / baseline, smallest);
        }
    }

private:
    std::map<int, double> mSecondsPerRow;
};

void registerAll() {
    benchmark::RegisterBenchmark("SheetLoad/towers", loadSheet)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    for (const auto& [episode, info] : sample().episodes) {
        for (int mode : {1, 3}) {
            const int count = mode == 3 ? info.hardcoreLevelCount : info.levelCount;
            for (int level = 0; level < count; ++level) {
                const std::string name = base::ToNarrowString(levelDocumentPath(mode, episode, level));
                const std::string xml = file::ReadTextFile(levelDocumentPath(mode, episode, level));
                const base::WString cache = routeCachePath(mode, episode, level);
                benchmark::RegisterBenchmark(("Baseline_Parse/" + name).c_str(), parseOnly, xml)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("LoadAndRoute/" + name).c_str(), loadAndRoute, xml, cache)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    const std::string generated = generatedLevel();
    benchmark::RegisterBenchmark("Baseline_Parse/generated_2000_points_3000_links", parseOnly, generated)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadAndRoute/generated_2000_points_3000_links", loadAndRoute, generated,
                                 base::WString(u"no/route/cache.cache"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    SheetGrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    base::SingletoneBase::DestroyAll();
    return 0;
}
