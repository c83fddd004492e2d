/*
 * Checks that one owner at a time can hold the claim for a pair of names, and that a later attempt
 * brings the running instance's window back. Acquire returns an outcome and, for the first claim,
 * an owner whose lifetime is the claim. The requests of later attempts arrive through a socket in
 * the runtime folder and are acted on while the owner's process peeks for messages. The last tests
 * cover claims held in a lock folder, which works without a usable runtime folder and between
 * processes that see different ones.
 */
#include "Platform/Desktop/MessageQueue.h"
#include "Platform/Desktop/SingleInstance.h"
#include "Platform/Desktop/VideoSession.h"
#include "Platform/Desktop/Window.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

using Outcome = desktop::SingleInstance::Outcome;

// Every test runs with a runtime folder of its own.
class SingleInstanceTest : public ::testing::Test {
protected:
    test::TempDir mRuntime;
    // Has to stay below mRuntime: members are initialized in order, and this one reads the
    // folder's path.
    test::ScopedEnvironment mEnvironment{"XDG_RUNTIME_DIR", mRuntime.Path().c_str()};

    // Returns the first socket file it meets, or an empty path if there is none. The result is
    // clear only while at most one claim has a socket in the folder.
    std::filesystem::path SocketFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(mRuntime.Path())) {
            if (entry.path().extension() == ".sock") {
                return entry.path();
            }
        }
        return {};
    }
};

TEST_F(SingleInstanceTest, OnlyTheFirstClaimOfAPairHoldsItUntilItGoes) {
    desktop::SingleInstance::Claim first = desktop::SingleInstance::Acquire("ApplicationWindow", "Glimmerholt", "");
    ASSERT_EQ(first.outcome, Outcome::First);
    ASSERT_NE(first.owner, nullptr);

    const desktop::SingleInstance::Claim second = desktop::SingleInstance::Acquire("ApplicationWindow", "Glimmerholt", "");
    EXPECT_EQ(second.outcome, Outcome::Another);
    EXPECT_EQ(second.owner, nullptr);
    // Both names count: changing either one gives a separate claim. These two claims are
    // temporaries and are released at the end of their statements, so they leave no socket for the
    // check below.
    EXPECT_EQ(desktop::SingleInstance::Acquire("ApplicationWindow", "Other", "").outcome, Outcome::First);
    EXPECT_EQ(desktop::SingleInstance::Acquire("OtherClass", "Glimmerholt", "").outcome, Outcome::First);

    // Destroying the owner is what gives the claim up; the pair can then be claimed again.
    first.owner.reset();
    EXPECT_TRUE(SocketFile().empty()) << "the owner takes its socket away";
    EXPECT_EQ(desktop::SingleInstance::Acquire("ApplicationWindow", "Glimmerholt", "").outcome, Outcome::First);
}

TEST_F(SingleInstanceTest, ALaterStartRestoresTheRunningInstancesWindow) {
    desktop::VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.GetError();
    desktop::SingleInstance::Claim first = desktop::SingleInstance::Acquire("ApplicationWindow", "Glimmerholt", "");
    ASSERT_EQ(first.outcome, Outcome::First);
    desktop::WindowOptions options;
    options.width = 64;
    options.height = 64;
    std::string error;
    std::unique_ptr<desktop::Window> window = desktop::Window::Create(options, nullptr, &error);
    ASSERT_NE(window, nullptr) << error;
    window->Hide();

    desktop::Message message;
    // Lets the instance look for requests before one has been sent, which shows that peeking alone
    // does not bring the window back.
    desktop::PeekMessage(0, &message);
    EXPECT_FALSE(SDL_GetWindowFlags(window->GetNative()) & SDL_WINDOW_SHOWN) << "nobody asked yet";
    EXPECT_EQ(desktop::SingleInstance::Acquire("ApplicationWindow", "Glimmerholt", "").outcome, Outcome::Another);
    // The request waits at the socket until the owner peeks. The loop runs until no message is
    // left, so the request has been handled before the flags are read.
    while (desktop::PeekMessage(0, &message)) {
    }
    EXPECT_TRUE(SDL_GetWindowFlags(window->GetNative()) & SDL_WINDOW_SHOWN) << "the running window is shown again";
}

TEST_F(SingleInstanceTest, LeftoversOfACrashedInstanceAndStrangeRequestsAreHarmless) {
    desktop::SingleInstance::Claim crashed = desktop::SingleInstance::Acquire("ApplicationWindow", "Glimmerholt", "");
    ASSERT_EQ(crashed.outcome, Outcome::First);
    // The path is noted while the owner lives, because the owner removes its socket file when it
    // goes.
    const std::filesystem::path socketFile = SocketFile();
    ASSERT_FALSE(socketFile.empty());
    crashed.owner.reset();
    // What a killed process leaves behind: the lock file and a socket file nobody listens on.
    mRuntime.Write(socketFile.filename().string(), "");

    // Files alone do not hold the claim: it is First here although both leftovers exist, so the
    // stale socket file has to be replaced by a working one.
    desktop::SingleInstance::Claim next = desktop::SingleInstance::Acquire("ApplicationWindow", "Glimmerholt", "");
    ASSERT_EQ(next.outcome, Outcome::First);

    desktop::VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.GetError();
    desktop::WindowOptions options;
    std::string error;
    std::unique_ptr<desktop::Window> window = desktop::Window::Create(options, nullptr, &error);
    ASSERT_NE(window, nullptr) << error;
    window->Hide();
    const int sender = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the field holds, into a zeroed address, keeps the path
    // terminated.
    std::strncpy(address.sun_path, socketFile.c_str(), sizeof address.sun_path - 1);
    // Requests that are cut short, one character too long or in capitals must not show the window,
    // so neither the beginning of a request nor its letters in another case are enough.
    for (const char* request : {"", "restor", "restore!", "RESTORE"}) {
        // sendto gives the number of bytes sent, or -1 if there is no socket to receive them.
        EXPECT_GE(sendto(sender, request, std::strlen(request), 0, reinterpret_cast<sockaddr*>(&address),
                         sizeof address),
                  0)
            << "the new owner listens on a fresh socket";
    }
    close(sender);
    desktop::Message message;
    // Reads all the waiting requests, so the hidden window below means that they were ignored and
    // not that they are still waiting.
    while (desktop::PeekMessage(0, &message)) {
    }
    EXPECT_FALSE(SDL_GetWindowFlags(window->GetNative()) & SDL_WINDOW_SHOWN);
}

TEST(SingleInstance, TheLockFolderHoldsTheClaimWhereTheRuntimeFolderCannot) {
    test::TempDir userData;
    const std::string lockFolder = userData.Path().string() + "/";
    // The cast gives all entries one type; a plain nullptr beside string literals would leave the
    // element type of the list undecided. A null entry leaves the variable unset.
    for (const char* folder : {static_cast<const char*>(nullptr), "", "relative/run", "/no/such/folder"}) {
        SCOPED_TRACE(folder != nullptr ? folder : "(unset)");
        test::ScopedEnvironment environment("XDG_RUNTIME_DIR", folder);
        const desktop::SingleInstance::Claim unchecked = desktop::SingleInstance::Acquire("ApplicationWindow", "Glim", "");
        // Unchecked differs from Another: there is no owner, but no running instance was found
        // either.
        EXPECT_EQ(unchecked.outcome, Outcome::Unchecked);
        EXPECT_EQ(unchecked.owner, nullptr);

        // With the same runtime setting, the lock folder is enough to tell the first claim from
        // the second and to free the pair again.
        desktop::SingleInstance::Claim first = desktop::SingleInstance::Acquire("ApplicationWindow", "Glim", lockFolder);
        ASSERT_EQ(first.outcome, Outcome::First);
        EXPECT_EQ(desktop::SingleInstance::Acquire("ApplicationWindow", "Glim", lockFolder).outcome, Outcome::Another);
        first.owner.reset();
        EXPECT_EQ(desktop::SingleInstance::Acquire("ApplicationWindow", "Glim", lockFolder).outcome, Outcome::First);
    }
}

TEST(SingleInstance, StartsThatSeeDifferentRuntimeFoldersStillMeetInTheLockFolder) {
    test::TempDir userData;
    test::TempDir runtime;
    // No "/" at the end here, while the test above adds one; both forms work.
    const std::string lockFolder = userData.Path().string();
    // Both orders are tried, since the claim must meet in the lock folder whichever of the two
    // starts has the runtime folder. The first claim ends with each round, so the second round
    // begins with the pair free.
    for (const bool firstSeesRuntime : {true, false}) {
        desktop::SingleInstance::Claim first;
        {
            test::ScopedEnvironment environment("XDG_RUNTIME_DIR", firstSeesRuntime ? runtime.Path().c_str() : nullptr);
            // Assigned to a variable outside the block, so the claim is still held after its
            // environment setting has ended and the other one is in place.
            first = desktop::SingleInstance::Acquire("ApplicationWindow", "Glim", lockFolder);
        }
        ASSERT_EQ(first.outcome, Outcome::First);
        test::ScopedEnvironment environment("XDG_RUNTIME_DIR", firstSeesRuntime ? nullptr : runtime.Path().c_str());
        EXPECT_EQ(desktop::SingleInstance::Acquire("ApplicationWindow", "Glim", lockFolder).outcome, Outcome::Another)
            << "first sees the runtime folder: " << firstSeesRuntime;
    }
}

}  // namespace
