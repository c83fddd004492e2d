// The program's start: from the spawn of a new process to the first frame of the main menu, on an empty
// user folder, with the sample's data loose and packed (target: under 1 s). The logos are skipped with a
// click each, as a player skips them, from the first frame on: their fade and hold times are design, not
// loading. Every run is a process of its own (the game claims its single instance and keeps process-wide
// state); the baseline is a bare process that opens the same kind of window with its OpenGL context and
// presents one frame. Reports the median, the fastest and the slowest of the measured runs.
#include "DrivenGame.h"
#include "Platform/Desktop/Window.h"
#include "Platform/Gpu/GlDevice.h"
#include "Spread.h"
#include "support/TempDir.h"
#include "ui/HUDMainMenu.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 9;
// The report goes to the parent on this descriptor of the child.
constexpr int kReportFd = 3;
// A start that shows no main menu in this many frames has failed.
constexpr int kFrameLimit = 1200;

using bench::MonotonicNs;
using bench::Spread;
using bench::SpreadOf;

// What a child reports, as monotonic times: its entry into main, its first frame on screen, the click that
// dropped the last logo and the first frame of the main menu.
struct Report {
    int64_t entered = 0;
    int64_t firstFrame = 0;
    int64_t lastSkip = 0;
    int64_t menu = 0;
    int frames = 0;
};

void WriteReport(const Report& report) {
    const std::string line = std::to_string(report.entered) + " " + std::to_string(report.firstFrame) + " " +
                             std::to_string(report.lastSkip) + " " + std::to_string(report.menu) + " " +
                             std::to_string(report.frames) + "\n";
    if (write(kReportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        std::perror("report");
    }
}

// The game started as a player starts it, its logos clicked away until the main menu shows.
class StartedGame : public bench::DrivenGame {
public:
    explicit StartedGame(int64_t entered) { mReport.entered = entered; }

protected:
    void act() override {
        if (skipLogo()) {
            mReport.lastSkip = MonotonicNs();
        }
    }

    void drawn() override {
        const int64_t now = MonotonicNs();
        if (mReport.firstFrame == 0) {
            mReport.firstFrame = now;
        }
        const bool menuShown = dynamic_cast<HUDMainMenu*>(topWindow()) != nullptr;
        // The window closes after the frame that asks it to: one more may come.
        if (mReport.frames == 0 && (menuShown || frames() >= kFrameLimit)) {
            mReport.menu = menuShown ? now : 0;
            mReport.frames = frames();
            WriteReport(mReport);
            quit();
        }
    }

private:
    Report mReport;
};

// The baseline's child: the game's kind of window, full screen, with its OpenGL device, and one frame.
int RunBareWindow(int64_t entered) {
    std::string error;
    desktop::WindowOptions options;
    options.title = "Glimmerholt";
    options.width = 1024;
    options.height = 768;
    options.fullScreen = true;
    options.nativeFlags = gpu::GlDevice::WindowFlags();
    std::unique_ptr<desktop::Window> window = desktop::Window::Create(options, nullptr, &error);
    std::unique_ptr<gpu::GlDevice> device =
        window != nullptr ? gpu::GlDevice::CreateForWindow(window->GetNative(), {1024, 768, false}, &error) : nullptr;
    if (device == nullptr) {
        std::fprintf(stderr, "bare window: %s\n", error.c_str());
        return 1;
    }
    device->OverrideWindowState(bench::kFocusedFullScreen);
    device->Clear(gpu::kClearTarget, 0xff000000u, 1.0f, 0);
    if (device->Present() != gpu::Status::Ok) {
        std::fprintf(stderr, "bare window: the frame is not presented\n");
        return 1;
    }
    const int64_t now = MonotonicNs();
    WriteReport({entered, now, 0, now, 1});
    return 0;
}

// The environment of a child: the off-screen video, the silent audio and its own user folder.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& userFolder) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("SDL_VIDEODRIVER=", 0) != 0 && variable.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
            variable.rfind("XDG_DATA_HOME=", 0) != 0) {
            environment.push_back(variable);
        }
    }
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("XDG_DATA_HOME=" + userFolder.string());
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the program with the arguments in the environment, its output dropped and its descriptor 3 on the
// pipe given; its exit code, or -1 when it cannot be started or does not end by itself.
int Spawn(const std::string& program, std::vector<std::string> arguments, const std::filesystem::path& userFolder,
          int reportFd) {
    arguments.insert(arguments.begin(), program);
    std::vector<std::string> environment = ChildEnvironment(userFolder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (reportFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, reportFd, kReportFd);
    }
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, Pointers(arguments).data(),
                                    Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Everything the child wrote to the pipe until it closed.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof(buffer))) > 0) {
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

std::string SelfPath() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// One measured start of this program in a child mode, as milliseconds after the spawn; nothing when the child
// failed or reported no main menu.
struct Run {
    double entered = 0.0;
    double firstFrame = 0.0;
    double menu = 0.0;
    double skipToMenu = 0.0;
    int frames = 0;
};

// The game's log names what it could not find; a start that lacks its art or texts would be fast for nothing.
bool LogNamesSomethingMissing(const std::filesystem::path& userFolder) {
    const std::string log = test::TempDir::ReadFile(userFolder / "Brisko" / "Glimmerholt-KV" / "log.html");
    for (const char* missing :
         {"no layout", "no layer", "no picture", "no frame", "no button", "no icon", "no sound", "No image", "No font",
          "is missing", "cannot be loaded", "cannot be read", "not found", "???"}) {
        if (log.find(missing) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::optional<Run> MeasureOnce(const std::vector<std::string>& arguments) {
    const test::TempDir user;
    std::array<int, 2> pipe{};
    if (pipe2(pipe.data(), O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const int64_t start = MonotonicNs();
    // The child has ended: with the write end closed here too, the read ends at the end of its report.
    const int exitCode = Spawn(SelfPath(), arguments, user.Path(), pipe[1]);
    close(pipe[1]);
    const std::string text = ReadAll(pipe[0]);
    close(pipe[0]);
    Report report;
    if (exitCode != 0 ||
        std::sscanf(text.c_str(), "%" SCNd64 " %" SCNd64 " %" SCNd64 " %" SCNd64 " %d", &report.entered,
                    &report.firstFrame, &report.lastSkip, &report.menu, &report.frames) != 5 ||
        report.menu == 0) {
        std::fprintf(stderr, "a start failed (exit code %d, report \"%s\")\n", exitCode, text.c_str());
        return std::nullopt;
    }
    if (arguments.front() == "--start-game" && LogNamesSomethingMissing(user.Path())) {
        std::fprintf(stderr, "the start on %s logged missing data\n", arguments.back().c_str());
        return std::nullopt;
    }
    const auto ms = [start](int64_t at) { return static_cast<double>(at - start) * 1e-6; };
    return Run{ms(report.entered), ms(report.firstFrame), ms(report.menu),
               report.lastSkip != 0 ? static_cast<double>(report.menu - report.lastSkip) * 1e-6 : 0.0, report.frames};
}

// A warm-up start, then the measured ones; empty when any failed.
std::vector<Run> Measure(const std::vector<std::string>& arguments) {
    std::vector<Run> runs;
    for (int i = 0; i <= kRuns; ++i) {
        const std::optional<Run> run = MeasureOnce(arguments);
        if (!run) {
            return {};
        }
        if (i > 0) {
            runs.push_back(*run);
        }
    }
    return runs;
}

void PrintRow(const char* name, const char* what, const Spread& spread, double baseline) {
    std::printf("%-8s %-40s %9.1f %9.1f %9.1f %8.2f\n", name, what, spread.median, spread.fastest, spread.slowest,
                spread.median / baseline);
}

// The sample copied to a temporary data root with the pack built by the game's own pack mode, and the loose
// tree taken away so that only the pack serves it.
class PackedSample {
public:
    PackedSample() {
        namespace fs = std::filesystem;
        fs::copy(QV_SAMPLE, mRoot.Path(), fs::copy_options::recursive);
        const fs::path program = mRoot.Path() / "glimmerholt";
        fs::copy_file(QV_PROGRAM, program);
        const test::TempDir user;
        mBuilt =
            Spawn(program.string(), {"--pack", "all"}, user.Path(), -1) == 0 && fs::exists(mRoot.Path() / "data.dat");
        fs::remove(program);
        fs::remove_all(mRoot.Path() / "td");
    }

    bool built() const { return mBuilt; }
    std::string path() const { return mRoot.Path().string(); }

private:
    test::TempDir mRoot;
    bool mBuilt = false;
};

int RunParent() {
    const PackedSample packed;
    if (!packed.built()) {
        std::fprintf(stderr, "the pack of the sample cannot be built\n");
        return 1;
    }
    const std::vector<Run> bare = Measure({"--bare-window"});
    const std::vector<Run> loose = Measure({"--start-game", QV_SAMPLE});
    const std::vector<Run> pack = Measure({"--start-game", packed.path()});
    if (bare.empty() || loose.empty() || pack.empty()) {
        return 1;
    }
    const auto column = [](const std::vector<Run>& runs, double Run::*field) {
        std::vector<double> values;
        for (const Run& run : runs) {
            values.push_back(run.*field);
        }
        return SpreadOf(values);
    };
    const double baseline = column(bare, &Run::menu).median;
    std::printf("%d starts each, milliseconds after the spawn; ratio: median against the bare window's frame\n", kRuns);
    std::printf("%-8s %-40s %9s %9s %9s %8s\n", "data", "moment", "median", "fastest", "slowest", "ratio");
    PrintRow("none", "bare window: main entered", column(bare, &Run::entered), baseline);
    PrintRow("none", "bare window: one frame presented", column(bare, &Run::menu), baseline);
    for (const auto& [name, runs] : {std::pair{"loose", &loose}, std::pair{"packed", &pack}}) {
        PrintRow(name, "main entered", column(*runs, &Run::entered), baseline);
        PrintRow(name, "first frame (a logo)", column(*runs, &Run::firstFrame), baseline);
        PrintRow(name, "first main-menu frame (logos skipped)", column(*runs, &Run::menu), baseline);
        PrintRow(name, "last logo's click to the main menu", column(*runs, &Run::skipToMenu), baseline);
        std::printf("%-8s frames up to the main menu: %d\n", name, runs->front().frames);
    }
    const double worst = std::max(column(loose, &Run::menu).median, column(pack, &Run::menu).median);
    std::printf("start to the main menu: %.1f ms at most (median; target under 1000 ms)\n", worst);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t entered = MonotonicNs();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--bare-window") {
        return RunBareWindow(entered);
    }
    if (arguments.size() == 2 && arguments[0] == "--start-game") {
        return bench::DrivenGame::Run(new StartedGame(entered), arguments[1].c_str()) ? 0 : 1;
    }
    if (!arguments.empty()) {
        std::fprintf(stderr, "usage: %s\n", argv[0]);
        return 1;
    }
    return RunParent();
}
