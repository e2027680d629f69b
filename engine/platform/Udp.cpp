/*
 * Wraps the socket calls for datagrams around a single descriptor, with -1 standing for closed.
 * Exchange makes a complete client round on a socket of its own: resolve, connect, send, wait,
 * read. The server side works on fd_ instead, which Bind opens; while it is closed, LocalPort
 * gives 0 and ReceiveFrom and SendTo give false. Both sides wait through WaitReadable and share
 * the two helpers that turn numeric text into socket addresses and back.
 */
#include "engine/platform/Udp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Call this straight after the failing call, since a later call may overwrite errno.
std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Waits until `fd` is readable; false on time-out (error left empty) or failure or a readable
// `cancelFd` (error set).
bool WaitReadable(int fd, int timeoutMs, std::string& error, int cancelFd = -1) {
    pollfd p[2] = {{fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
    for (;;) {
        // poll takes a negative time-out as "wait forever", so -1 becomes 0 here: one look without
        // waiting.
        int n = ::poll(p, cancelFd >= 0 ? 2 : 1, timeoutMs < 0 ? 0 : timeoutMs);
        // Tested before the socket, so a cancellation wins when both are ready at the same moment.
        if (n > 0 && cancelFd >= 0 && p[1].revents != 0) {
            error = "cancelled";
            return false;
        }
        // Also reached when the socket holds a pending error, which poll reports unasked; the
        // receive that follows then fails with it.
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) {
            error = ErrnoText("poll");
            return false;
        }
    }
}

bool ToSockaddr(const std::string& address, uint16_t port, sockaddr_storage& out, socklen_t& len) {
    // Clears the fields that nothing below sets, such as the IPv6 scope and flow label.
    std::memset(&out, 0, sizeof out);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    // inet_pton takes numeric text only, so a host name fails both attempts and the result is
    // false. The length differs by family and must go with the address to connect, bind or sendto.
    if (::inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        len = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (::inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        len = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

// A family other than IPv4 or IPv6 gives an empty address and port 0.
UdpPeer FromSockaddr(const sockaddr_storage& addr) {
    UdpPeer peer;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        peer.port = ntohs(v4->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        peer.port = ntohs(v6->sin6_port);
    }
    peer.address = text;
    return peer;
}

}  // namespace

Udp::~Udp() { Close(); }

Udp::Udp(Udp&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Udp& Udp::operator=(Udp&& other) noexcept {
    if (this != &other) {
        // The socket held so far is closed first, or its descriptor would leak. Without the
        // self-check above, assigning an object to itself would close its own socket.
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void Udp::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Forgetting the number makes a second Close do nothing; the system may already have given
    // that number to another file.
    fd_ = -1;
}

std::vector<std::string> Udp::Resolve(const std::string& host, std::string& error) {
    std::vector<std::string> out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0) {
        // getaddrinfo returns codes of its own, so the text comes from gai_strerror rather than
        // errno.
        error = "cannot resolve \"" + host + "\": " + ::gai_strerror(rc);
        return out;
    }
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
        sockaddr_storage s{};
        std::memcpy(&s, a->ai_addr, a->ai_addrlen);
        std::string text = FromSockaddr(s).address;
        bool seen = false;
        // Keeps the first of equal addresses, so the resolver's order survives; Exchange relies on
        // it by using the front one.
        for (const auto& t : out) seen = seen || t == text;
        if (!seen) out.push_back(text);
    }
    ::freeaddrinfo(found);
    if (out.empty()) error = "no address for \"" + host + "\"";
    return out;
}

UdpAnswer Udp::Exchange(const std::string& host, uint16_t port, const std::vector<uint8_t>& request,
                        int timeoutMs, size_t maxAnswer, int cancelFd) {
    UdpAnswer answer;
    std::vector<std::string> addresses = Resolve(host, answer.error);
    if (addresses.empty()) return answer;
    sockaddr_storage to{};
    socklen_t toLen = 0;
    if (!ToSockaddr(addresses.front(), port, to, toLen)) {
        answer.error = "unusable address " + addresses.front();
        return answer;
    }
    int fd = ::socket(to.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        answer.error = ErrnoText("socket");
        return answer;
    }
    // Takes over the descriptor, so each return below closes it through the destructor.
    Udp owner;
    owner.fd_ = fd;
    // Connecting a datagram socket makes the kernel drop datagrams from any other sender.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), toLen) != 0) {
        answer.error = ErrnoText("connect");
        return answer;
    }
    ssize_t sent = ::send(fd, request.data(), request.size(), 0);
    if (sent != static_cast<ssize_t>(request.size())) {
        answer.error = sent < 0 ? ErrnoText("send") : "short send";
        return answer;
    }
    if (!WaitReadable(fd, timeoutMs, answer.error, cancelFd)) {
        // Empty text here means a time-out: WaitReadable sets the error in its other failures, and
        // Resolve leaves it alone when it returns addresses.
        if (answer.error.empty())
            answer.error = "no answer from " + host + " within " + std::to_string(timeoutMs) + " ms";
        return answer;
    }
    // The buffer is made as large as the cap, then shrunk to what came: with a cap of 1024 and a
    // 48-byte answer it goes from 1024 to 48.
    answer.data.resize(maxAnswer);
    ssize_t got = ::recv(fd, answer.data.data(), answer.data.size(), 0);
    if (got < 0) {
        answer.error = ErrnoText("recv");
        answer.data.clear();
        return answer;
    }
    answer.data.resize(static_cast<size_t>(got));
    // An empty datagram counts as an answer too: ok with no data.
    answer.ok = true;
    return answer;
}

bool Udp::Bind(const std::string& address, uint16_t port) {
    // The old socket goes first, so a failed Bind leaves the object closed, not on its former
    // port.
    Close();
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (!ToSockaddr(address, port, addr, len)) return false;
    fd_ = ::socket(addr.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
        Close();
        return false;
    }
    return true;
}

uint16_t Udp::LocalPort() const {
    if (fd_ < 0) return 0;
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // Asks the system instead of remembering Bind's argument, so a Bind to port 0 yields the port
    // really chosen.
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return FromSockaddr(addr).port;
}

bool Udp::ReceiveFrom(std::vector<uint8_t>& data, UdpPeer& from, int timeoutMs, size_t maxSize) {
    if (fd_ < 0) return false;
    std::string error;
    // On a time-out `data` and `from` keep their old contents; a failed receive empties `data`.
    if (!WaitReadable(fd_, timeoutMs, error)) return false;
    data.resize(maxSize);
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ssize_t got = ::recvfrom(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&addr), &len);
    if (got < 0) {
        data.clear();
        return false;
    }
    data.resize(static_cast<size_t>(got));
    from = FromSockaddr(addr);
    return true;
}

bool Udp::SendTo(const std::vector<uint8_t>& data, const UdpPeer& to) {
    if (fd_ < 0) return false;
    sockaddr_storage addr{};
    socklen_t len = 0;
    // No name lookup here: the peer needs a numeric address, such as the one ReceiveFrom filled
    // in.
    if (!ToSockaddr(to.address, to.port, addr, len)) return false;
    ssize_t sent = ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&addr), len);
    return sent == static_cast<ssize_t>(data.size());
}

}  // namespace engine
