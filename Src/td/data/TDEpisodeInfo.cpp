/*
 * Fills the episode table from the setup sheet, one row at a time; loading the file only hands its
 * text to the same row reader.
 */
#include "td/data/TDEpisodeInfo.h"

#include "Core/File/ReadTextFile.h"
#include "td/data/TDDataSheets.h"

#include <cstdlib>

void readSetupSheet(std::string_view text, std::map<int, TDEpisodeInfo>& episodes) {
    forEachSheetLine(text, [&](const std::string& line) {
        const std::vector<std::string> fields = splitSheetFields(line);
        // Empty fields count too, so a row with a ';' after its fifth value has six fields and is
        // skipped.
        if (fields.size() != 5) {
            return;
        }
        const int episode = std::atoi(fields[0].c_str());
        if (episode == -1) {
            return;
        }
        episodes[episode] = TDEpisodeInfo{std::atoi(fields[1].c_str()), std::atoi(fields[2].c_str()),
                                          std::atoi(fields[3].c_str()), std::atoi(fields[4].c_str())};
    });
}

void loadSetupSheet(std::map<int, TDEpisodeInfo>& episodes) {
    readSetupSheet(file::ReadTextFile(u"td/setup_sheet.csv"), episodes);
}
