#pragma once
// A one-shot UDP responder on 127.0.0.1 for network time tests: it answers the first datagram it
// gets with a fixed reply (or stays silent), then stops. It never waits longer than a few seconds.

#include "engine/platform/Udp.h"

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

class LoopbackTimeServer {
public:
    /// An answer whose transmit timestamp is `seconds` since 1900 with `fraction`.
    static std::vector<uint8_t> Answer(uint32_t seconds, uint32_t fraction = 0, size_t size = 48) {
        std::vector<uint8_t> a(size, 0);
        if (size >= 48) {
            for (int i = 0; i < 4; ++i) {
                a[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
                a[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
            }
            a[0] = 0x1C;  // server mode, version 3
            a[1] = 2;     // stratum: synchronised to a primary server
        }
        return a;
    }

    /// Starts answering with `reply`; nullopt makes a server that never answers.
    explicit LoopbackTimeServer(std::optional<std::vector<uint8_t>> reply) {
        socket_.Bind("127.0.0.1", 0);
        port_ = socket_.LocalPort();
        worker_ = std::thread([this, reply = std::move(reply)] {
            std::vector<uint8_t> request;
            engine::UdpPeer from;
            if (!socket_.ReceiveFrom(request, from, 3000)) return;
            received_ = request;
            if (reply) socket_.SendTo(*reply, from);
        });
    }
    ~LoopbackTimeServer() {
        if (worker_.joinable()) worker_.join();
    }
    uint16_t port() const { return port_; }
    /// The request it got (read after the exchange finished).
    const std::vector<uint8_t>& received() const { return received_; }

private:
    engine::Udp socket_;
    uint16_t port_ = 0;
    std::vector<uint8_t> received_;
    std::thread worker_;
};
