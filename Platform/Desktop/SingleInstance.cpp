#include "Platform/Desktop/SingleInstance.h"

#include "Platform/Desktop/Window.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace desktop {

namespace {

constexpr char kRestoreRequest[] = "restore";

std::vector<SingleInstance*>& Owners() {
    static std::vector<SingleInstance*> owners;
    return owners;
}

// Class and title may hold any characters, so the files are named by a hash of the pair.
std::string KeyOf(const std::string& className, const std::string& title) {
    uint64_t hash = 14695981039346656037ull;
    const std::string pair = className + '\0' + title;
    for (const char c : pair) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("quorvane-") + hex;
}

bool ToAddress(const std::string& path, sockaddr_un* address) {
    if (path.size() >= sizeof address->sun_path) {
        return false;
    }
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A request that finds no listener (the running instance is still starting) is simply lost.
void SendRestoreRequest(const std::string& socketPath) {
    sockaddr_un address;
    if (!ToAddress(socketPath, &address)) {
        return;
    }
    const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sender < 0) {
        return;
    }
    sendto(sender, kRestoreRequest, sizeof kRestoreRequest - 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
           sizeof address);
    close(sender);
}

// The socket the holder of the lock listens on; any older one is a leftover, since its owner held the lock.
int Listen(const std::string& socketPath) {
    sockaddr_un address;
    if (!ToAddress(socketPath, &address)) {
        return -1;
    }
    unlink(socketPath.c_str());
    const int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return -1;
    }
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(listener);
        return -1;
    }
    return listener;
}

// The folders that may hold the claim's files: the runtime folder when it is set and absolute, and the
// caller's.
std::vector<std::string> ClaimFolders(const std::string& lockFolder) {
    std::vector<std::string> folders;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        folders.emplace_back(runtime);
    }
    if (!lockFolder.empty()) {
        folders.push_back(lockFolder.back() == '/' ? lockFolder.substr(0, lockFolder.size() - 1) : lockFolder);
    }
    return folders;
}

void CloseAll(const std::vector<int>& descriptors) {
    for (const int descriptor : descriptors) {
        close(descriptor);
    }
}

}  // namespace

SingleInstance::Claim SingleInstance::Acquire(const std::string& className, const std::string& title,
                                              const std::string& lockFolder) {
    Claim claim;
    const std::string key = KeyOf(className, title);
    std::vector<int> locks;
    std::vector<std::string> bases;  // of the folders whose lock this process holds
    for (const std::string& folder : ClaimFolders(lockFolder)) {
        const std::string base = folder + "/" + key;
        const int lock = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0) {
            continue;  // a folder that cannot be used; the other one may
        }
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
            locks.push_back(lock);
            bases.push_back(base);
            continue;
        }
        const bool held = errno == EWOULDBLOCK;
        close(lock);
        if (held) {
            CloseAll(locks);
            SendRestoreRequest(base + ".sock");
            claim.outcome = Outcome::Another;
            return claim;
        }
    }
    if (locks.empty()) {
        return claim;
    }
    // The first folder whose socket path fits serves the requests; without one they are lost.
    int listener = -1;
    std::string socketPath;
    for (const std::string& base : bases) {
        listener = Listen(base + ".sock");
        if (listener >= 0) {
            socketPath = base + ".sock";
            break;
        }
    }
    claim.outcome = Outcome::First;
    claim.owner.reset(new SingleInstance(std::move(locks), listener, std::move(socketPath)));
    return claim;
}

SingleInstance::SingleInstance(std::vector<int> locks, int socket, std::string socketPath)
    : mLocks(std::move(locks)), mSocket(socket), mSocketPath(std::move(socketPath)) {
    Owners().push_back(this);
}

SingleInstance::~SingleInstance() {
    std::vector<SingleInstance*>& owners = Owners();
    owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
    if (mSocket >= 0) {
        close(mSocket);
        unlink(mSocketPath.c_str());  // still ours: the locks go only below
    }
    CloseAll(mLocks);
}

bool SingleInstance::TakeRequest() {
    // A bounded number per call, so that a flood of datagrams cannot hold up the caller.
    constexpr int kMostPerCall = 16;
    bool requested = false;
    char buffer[32];
    for (int i = 0; i < kMostPerCall && mSocket >= 0; ++i) {
        const ssize_t got = recv(mSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0) {
            break;
        }
        if (static_cast<size_t>(got) == sizeof kRestoreRequest - 1 &&
            std::memcmp(buffer, kRestoreRequest, sizeof kRestoreRequest - 1) == 0) {
            requested = true;
        }
    }
    return requested;
}

void SingleInstance::ServeRequests() {
    for (SingleInstance* owner : Owners()) {
        if (owner->TakeRequest()) {
            for (Window* window : Window::All()) {
                window->Restore();
            }
        }
    }
}

}  // namespace desktop
