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

}  // namespace

SingleInstance::Claim SingleInstance::Acquire(const std::string& className, const std::string& title) {
    Claim claim;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') {
        return claim;
    }
    const std::string base = std::string(runtime) + "/" + KeyOf(className, title);
    const int lock = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        return claim;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(lock);
        if (held) {
            SendRestoreRequest(base + ".sock");
            claim.outcome = Outcome::Another;
        }
        return claim;
    }
    claim.outcome = Outcome::First;
    claim.owner.reset(new SingleInstance(lock, Listen(base + ".sock"), base + ".sock"));
    return claim;
}

SingleInstance::SingleInstance(int lock, int socket, std::string socketPath)
    : mLock(lock), mSocket(socket), mSocketPath(std::move(socketPath)) {
    Owners().push_back(this);
}

SingleInstance::~SingleInstance() {
    std::vector<SingleInstance*>& owners = Owners();
    owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
    if (mSocket >= 0) {
        close(mSocket);
        unlink(mSocketPath.c_str());  // still ours: the lock goes only below
    }
    close(mLock);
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
