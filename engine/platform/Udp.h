#pragma once
// UDP datagrams with name resolution: a one-shot request/answer exchange for clients (the
// network time query), and a bound socket for small servers (tests' loopback responders).
// Blocking calls with time-outs; the main thread reaches them through UdpWorker and the
// engine's UDP service (engine/net/UdpService).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A numeric address ("127.0.0.1", "::1") and port.
struct UdpPeer {
    std::string address;
    uint16_t port = 0;
};

/// What an exchange gave: the answer, or why there is none.
struct UdpAnswer {
    bool ok = false;
    std::vector<uint8_t> data;
    std::string error;
};

class Udp {
public:
    Udp() = default;
    ~Udp();
    Udp(Udp&& other) noexcept;
    Udp& operator=(Udp&& other) noexcept;
    Udp(const Udp&) = delete;
    Udp& operator=(const Udp&) = delete;

    /// The numeric addresses of `host` (IPv4 and IPv6, the system's preferred first); empty with
    /// `error` set when it does not resolve.
    static std::vector<std::string> Resolve(const std::string& host, std::string& error);
    /// Sends `request` to the first address of `host` at `port` and waits up to `timeoutMs` for
    /// one datagram from that address (others are ignored by the connected socket). An answer
    /// longer than `maxAnswer` bytes is cut there.
    /// A readable `cancelFd` (>= 0) ends the wait at once with the error "cancelled".
    static UdpAnswer Exchange(const std::string& host, uint16_t port, const std::vector<uint8_t>& request,
                              int timeoutMs, size_t maxAnswer = 1024, int cancelFd = -1);

    /// Opens a socket bound to a numeric `address` and `port` (0: any free port).
    bool Bind(const std::string& address, uint16_t port);
    /// The bound port, 0 when not bound.
    uint16_t LocalPort() const;
    /// Waits up to `timeoutMs` for one datagram; false on time-out or error.
    bool ReceiveFrom(std::vector<uint8_t>& data, UdpPeer& from, int timeoutMs, size_t maxSize = 2048);
    /// Sends one datagram; false when it could not be sent whole.
    bool SendTo(const std::vector<uint8_t>& data, const UdpPeer& to);
    bool isOpen() const { return fd_ >= 0; }
    void Close();

private:
    int fd_ = -1;
};

}  // namespace engine
