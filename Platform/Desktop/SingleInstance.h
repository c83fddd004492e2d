#pragma once

#include <memory>
#include <string>
#include <vector>

namespace desktop {

// One running instance per window class and title and user: a lock in the user's runtime folder
// ($XDG_RUNTIME_DIR) and one in a folder of the caller's (the user-data folder), so that the claim holds
// whether or not a start sees the runtime folder; beside the first lock, a local socket on which later
// starts ask the running one to restore its windows. The kernel drops the locks with the process, so a
// crashed instance never blocks a start.
class SingleInstance {
public:
    enum class Outcome {
        First,      // this process holds the claim
        Another,    // another process holds it and was asked to restore its windows
        Unchecked,  // neither folder can hold a lock; nothing can be told
    };

    struct Claim {
        Outcome outcome = Outcome::Unchecked;
        std::unique_ptr<SingleInstance> owner;  // with First: held for as long as the claim should last
    };

    // lockFolder: an existing folder of the user's, used beside the runtime folder (or alone without one).
    static Claim Acquire(const std::string& className, const std::string& title, const std::string& lockFolder);

    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Restores this process's windows when a later start asked since the last call. The message queue calls
    // it whenever it reads events.
    static void ServeRequests();

private:
    SingleInstance(std::vector<int> locks, int socket, std::string socketPath);
    bool TakeRequest();

    std::vector<int> mLocks;
    int mSocket;
    std::string mSocketPath;
};

}  // namespace desktop
