/*
 * Runs the built program as a child process and judges it from outside, by its exit code, its
 * error output and the files it leaves behind. RunProgram starts it through a shell and collects
 * the result for each test. The tests point XDG_DATA_HOME at a temporary folder, which keeps the
 * runs away from the user's own data and lets a test read the log or plant files there. Covered
 * are a normal start, malformed arguments, broken dialog effects and a start while another process
 * holds the lock.
 */
#include "support/LeakSuppressions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <unistd.h>
#include <string>
#include <sys/wait.h>

namespace {

// exitCode is the shell's, which reports a program killed by a signal as 128 plus its number, so
// an unhandled SIGTERM shows as 143; -1 means the shell itself did not exit normally.
struct ProgramRun {
    int exitCode;
    std::string errors;
};

// The game runs until its window is closed; a terminate signal, as from the desktop's session end, closes it
// six seconds in, long enough for a start that fails by itself to have ended on a loaded machine. A run that
// ends by itself ends as soon.
ProgramRun RunProgram(const std::string& environment, const std::string& arguments) {
    // The order of the redirections matters: errors go to the pipe first, then standard output
    // alone is discarded. The timer's own output is discarded too, as otherwise it would hold the
    // pipe open and every run would take the full six seconds.
    const std::string command = test::LeakSuppressionsEnvironment() + " " + environment + " '" QV_PROGRAM "' " + arguments +
                                " 2>&1 >/dev/null & p=$!; (sleep 6; kill -TERM $p) >/dev/null 2>&1 & wait $p";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof(buffer), pipe)) {
        output.append(buffer, got);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Program, StartsAndEndsCleanlyOnTheSampleData) {
    test::TempDir home;
    const ProgramRun run =
        RunProgram("XDG_DATA_HOME='" + home.Path().string() + "'", "--data_path '" QV_SAMPLE "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // rfind with position 0 matches only at the very start, so no other message may come before
    // this one.
    EXPECT_EQ(run.errors.rfind("log initialized\n", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("log terminated\n"), std::string::npos) << run.errors;
    const std::string log = test::TempDir::ReadFile(home.Path() / "Brisko/Glimmerholt-KV/log.html");
    EXPECT_EQ(log.rfind("<html><head>", 0), 0u);
    // The closing tags are 14 characters long; finding them last shows that the log was finished
    // properly.
    EXPECT_EQ(log.substr(log.size() - 14), "</body></html>");
}

TEST(Program, MalformedArgumentsEndWithAFailureCode) {
    test::TempDir home;
    const std::string environment = "XDG_DATA_HOME='" + home.Path().string() + "'";
    EXPECT_EQ(RunProgram(environment, "--data_path").exitCode, 1);
    EXPECT_EQ(RunProgram(environment, "--data_path a b").exitCode, 1);
}

TEST(Program, BrokenDialogEffectsEndTheStartUp) {
    test::TempDir home;
    const std::string environment = "XDG_DATA_HOME='" + home.Path().string() + "'";
    // Malformed effect definitions stop the start with 1, while a dialog naming an undefined
    // effect, or no effects at all, still gives 0.
    const struct {
        const char* game;
        int exitCode;
    } cases[] = {
        {"<Game><DialogEffects><Data><Fade name='x'/></Data></DialogEffects></Game>", 1},
        {"<Game><DialogEffects><Data><Anim name='x' show_anim_data='none' hide_anim_data='none' preload=''/>"
         "</Data></DialogEffects></Game>",
         1},
        {"<Game><DialogEffects><Dialogs><Options effects='undefined'/></Dialogs></DialogEffects></Game>", 0},
        {"<Game/>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        test::TempDir root;
        root.Write("data/game.xml", c.game);
        EXPECT_EQ(RunProgram(environment, "--data_path '" + root.Path().string() + "'").exitCode, c.exitCode);
    }
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = test::TempDir::ReadFile(entry.path());
    }
    return files;
}

TEST(Program, ASecondStartWithoutARuntimeFolderLeavesTheRunningGamesFilesAlone) {
    test::TempDir home;
    const std::string dataHome = "XDG_DATA_HOME='" + home.Path().string() + "'";
    const std::filesystem::path userData = home.Path() / "Brisko/Glimmerholt-KV";
    // This first run creates the user-data folder and the lock file that the test takes over
    // below.
    ASSERT_EQ(RunProgram("env -u XDG_RUNTIME_DIR " + dataHome, "--data_path '" QV_SAMPLE "'").exitCode, 0);

    // This process stands for the running game: it holds the lock the first start left in the user-data folder.
    std::filesystem::path lockFile;
    for (const auto& entry : std::filesystem::directory_iterator(userData)) {
        if (entry.path().extension() == ".lock") {
            lockFile = entry.path();
        }
    }
    ASSERT_FALSE(lockFile.empty()) << "no lock in the user-data folder";
    // Close-on-exec keeps the programs started below from inheriting the descriptor, and with it
    // the lock.
    const int lock = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // Without waiting, a lock still held by the first run fails the test instead of hanging it.
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    home.Write("Brisko/Glimmerholt-KV/log.html", "the running game's log");
    home.Write("Brisko/Glimmerholt-KV/profiles.xml", "the running game's profiles");
    // Taken after the planted files are written, so that any write by a later start shows as a
    // difference.
    const std::map<std::string, std::string> before = Contents(userData);

    // An unset runtime folder and one that does not exist must both lead to the lock in the
    // user-data folder.
    for (const std::string runtime : {"env -u XDG_RUNTIME_DIR", "XDG_RUNTIME_DIR=/no/such/folder"}) {
        const ProgramRun run = RunProgram(runtime + " " + dataHome, "--data_path '" QV_SAMPLE "'");
        EXPECT_EQ(run.exitCode, 0) << runtime << ": " << run.errors;
        EXPECT_EQ(Contents(userData), before) << runtime;
    }
    // Closing the descriptor releases the lock, so it has to stay open until both runs are over.
    close(lock);
}

}  // namespace
