#pragma once

#include <memory>
#include <string>

namespace desktop {

// One running instance per window class and title and user: a lock in the user's runtime folder
// ($XDG_RUNTIME_DIR), and beside it a local socket on which later starts ask the running one to restore
// its windows. The kernel drops the lock with the process, so a crashed instance never blocks a start.
class SingleInstance {
public:
    enum class Outcome {
        First,      // this process holds the claim
        Another,    // another process holds it and was asked to restore its windows
        Unchecked,  // there is no usable runtime folder; nothing can be told
    };

    struct Claim {
        Outcome outcome = Outcome::Unchecked;
        std::unique_ptr<SingleInstance> owner;  // with First: held for as long as the claim should last
    };

    static Claim Acquire(const std::string& className, const std::string& title);

    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Restores this process's windows when a later start asked since the last call. The message queue calls
    // it whenever it reads events.
    static void ServeRequests();

private:
    SingleInstance(int lock, int socket, std::string socketPath);
    bool TakeRequest();

    int mLock;
    int mSocket;
    std::string mSocketPath;
};

}  // namespace desktop
