/*
 * Decides which unit ids the player may use, from a sheet read once at construction into two maps
 * keyed by episode and level. One map holds the ids gathered up to each line, the other the ids of
 * that line alone. Both availability queries end in the same lookup in the gathered map and differ
 * in the campaign position they ask for, while the list of new items comes from the per-line map.
 * Mode, position and profile are asked of the map context on each call, so it must outlive this
 * object.
 */
#include "td/data/TDUnlocks.h"

#include "Core/Base/CsvTokenizer.h"
#include "Core/Base/Log.h"
#include "Core/Base/TextHelpers.h"
#include "Core/File/ReadTextFile.h"
#include "td/PlayerProfile.h"
#include "td/TDMapContext.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char16_t* kUnlocksPath = u"td/unlocks.csv";
constexpr int kEveryItem = -1;

// A -1 in the list accepts any id, and as the lists accumulate, one -1 opens everything from its
// line on.
bool holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end() ||
           std::find(ids.begin(), ids.end(), kEveryItem) != ids.end();
}

// The line without spaces, trimmed of tabs and of the carriage return of CRLF files.
std::string cleanLine(const std::string& text) {
    std::string line;
    stripChar(text, ' ', line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\t')) {
        line.pop_back();
    }
    trimSpaces(line);
    return line;
}

}  // namespace

TDUnlocks::TDUnlocks(TDMapContext* map) : mMap(map) {
    const std::string text = file::ReadTextFile(kUnlocksPath);
    if (text.empty()) {
        QV_LOG(u"Unlocks: \"%s\" is missing or empty; nothing is unlocked outside hardcore mode\n",
               base::MakeLogStyle(u"error"), base::WString(kUnlocksPath));
        return;
    }
    std::vector<int> cumulative;
    int number = 1;
    for (size_t start = 0; start <= text.size(); ++number) {
        // On the last line find returns npos, which min turns into the text size, so start becomes
        // size + 1 and the loop ends: "a\nb" gives starts 0, 2 and 4.
        const size_t end = std::min(text.find('\n', start), text.size());
        readLine(text.substr(start, end - start), number, cumulative);
        start = end + 1;
    }
}

void TDUnlocks::readLine(const std::string& text, int number, std::vector<int>& cumulative) {
    const std::string line = cleanLine(text);
    if (line.empty()) {
        return;  // a blank line, or the end after the last line break
    }
    CsvTokenizer fields(line, ';', false);
    if (fields.count() < 2) {
        QV_LOG(u"Unlocks: line %d \"%s\" names no level; it is skipped\n", base::MakeLogStyle(u"error"), number, line);
        return;
    }
    int episode = 0;
    int level = 0;
    std::string list;
    fields.readInt(episode).readInt(level).next(&list);

    std::vector<int> own;
    CsvTokenizer ids(list, ',', true);
    for (std::string id; ids.next(&id);) {
        own.push_back(std::atoi(id.c_str()));
    }
    // Lines "0;0;1,2" and "0;1;3" store {1,2} and then {1,2,3}. Gathering follows file order but
    // lookup follows key order, so the sheet must stay in campaign order. The copy comes before
    // own is moved away below.
    cumulative.insert(cumulative.end(), own.begin(), own.end());
    mCumulative[{episode, level}] = cumulative;
    mPerLine[{episode, level}] = std::move(own);
}

bool TDUnlocks::isUnlockedAt(int episode, int level, int id) const {
    // A level without a line of its own has what the latest line before it in campaign order gave.
    const auto after = mCumulative.upper_bound({episode, level});
    // With lines for (0,2) and (0,5) only, level (0,4) uses the line of (0,2), and (0,1) finds
    // nothing before it, so nothing is unlocked.
    return after != mCumulative.begin() && holds(std::prev(after)->second, id);
}

bool TDUnlocks::isUnlockedByProgress(int id) const {
    int episode = 0;
    int level = 0;
    // Without a profile the position stays at episode 0, level 0.
    if (const PlayerProfile* profile = mMap->getProfile()) {
        profile->getBestProgress(episode, level);
    }
    return isUnlockedAt(episode, level, id);
}

bool TDUnlocks::isUnlockedInLevel(int id) const {
    return mMap->getMode() == TDMapContext::kHardcoreMode || isUnlockedAt(mMap->getEpisode(), mMap->getLevel(), id);
}

std::vector<int> TDUnlocks::getNewUnlocks() const {
    const int episode = mMap->getEpisode();
    const int level = mMap->getLevel();
    if (mMap->getMode() == TDMapContext::kHardcoreMode) {
        return episode == 0 && level == 0 ? std::vector<int>{36, 37, 38} : std::vector<int>{};
    }
    const auto found = mPerLine.find({episode, level});
    return found != mPerLine.end() ? found->second : std::vector<int>{};
}
