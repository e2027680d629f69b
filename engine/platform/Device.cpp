/*
 * Answers who this device is and whether a network is there, from the machine id files and the
 * system's interface list. Both questions look first for a value pinned in State(), under its
 * mutex, and turn to the system only when there is none. The identifier is worked out once and
 * then kept, while reachability is read afresh on every call.
 */
#include "engine/platform/Device.h"

#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine::Device {
namespace {

struct Overrides {
    std::mutex mutex;
    std::optional<std::string> id;
    std::optional<bool> reachable;
};
Overrides& State() {
    static Overrides s;
    return s;
}

std::string ReadMachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string text;
        if (!FileSystem::ReadAllText(file, text)) continue;
        // The file normally ends in a line break, which would change the digest if it stayed. A
        // file with nothing but whitespace counts as missing, so the next one is tried.
        text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
                   text.end());
        if (!text.empty()) return text;
    }
    return {};
}

}  // namespace

std::string UniqueIdentifier() {
    {
        std::lock_guard lock(State().mutex);
        if (State().id) return *State().id;
    }
    // The machine id is a system secret of sorts: the same on every program. Keying the digest
    // with our own name gives an identifier that only this game sees.
    static const std::string id = [] {
        // Runs once, on the first call that finds nothing pinned; other threads wait for it. The
        // fallback is kept for the rest of the run too.
        std::string machine = ReadMachineId();
        if (machine.empty()) return std::string(kUnsupportedIdentifier);
        std::string digest = Crypto::Md5Hex("ostra-device:" + machine);
        return digest.empty() ? std::string(kUnsupportedIdentifier) : digest;
    }();
    return id;
}

bool IsInternetReachable() {
    {
        std::lock_guard lock(State().mutex);
        if (State().reachable) return *State().reachable;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: do not claim it is offline
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        int family = a->ifa_addr->sa_family;
        bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
        // An interface is listed once per address, and entries of other families prove no IP
        // address, so the search goes on past them.
        found = up && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return found;
}

void SetUniqueIdentifierOverride(std::optional<std::string> id) {
    std::lock_guard lock(State().mutex);
    State().id = std::move(id);
}

void SetInternetReachableOverride(std::optional<bool> reachable) {
    std::lock_guard lock(State().mutex);
    State().reachable = reachable;
}

}  // namespace engine::Device
