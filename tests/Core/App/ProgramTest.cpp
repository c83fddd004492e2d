#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int exitCode;
    std::string errors;
};

ProgramRun RunProgram(const std::string& environment, const std::string& arguments) {
    const std::string command = environment + " '" QV_PROGRAM "' " + arguments + " 2>&1 >/dev/null";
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
    EXPECT_EQ(run.errors.rfind("log initialized\n", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("log terminated\n"), std::string::npos) << run.errors;
    const std::string log = test::TempDir::ReadFile(home.Path() / "Brisko/Glimmerholt-KV/log.html");
    EXPECT_EQ(log.rfind("<html><head>", 0), 0u);
    EXPECT_EQ(log.substr(log.size() - 14), "</body></html>");
}

TEST(Program, MalformedArgumentsEndWithAFailureCode) {
    test::TempDir home;
    const std::string environment = "XDG_DATA_HOME='" + home.Path().string() + "'";
    EXPECT_EQ(RunProgram(environment, "--data_path").exitCode, 1);
    EXPECT_EQ(RunProgram(environment, "--data_path a b").exitCode, 1);
}

}  // namespace
