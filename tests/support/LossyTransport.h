// A poor network laid over a real transport, for tests: every message is held back by a fixed
// delay in each direction (in order, so the reliable channel stays ordered), and a share of the
// unreliable channel's messages is lost on the way out and on the way in. Seeded, so a run
// repeats. Header-only so that the test programs can use it.
#pragma once

#include "engine/net/NetTransport.h"
#include "engine/os/Rng.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <utility>

namespace zk::test {

class LossyTransport final : public NetTransport {
public:
    LossyTransport(std::unique_ptr<NetTransport> inner, double loss, double delay_seconds, std::uint64_t seed = 18)
        : _inner(std::move(inner)), _loss(loss), _delay(delay_seconds), _rng(seed) {}

    int listen(int port, int max_peers) override { return _inner->listen(port, max_peers); }
    int connect(std::string_view host, int port) override { return _inner->connect(host, port); }
    void close() override {
        _outgoing.clear();
        _incoming.clear();
        _inner->close();
    }

    bool poll(NetEvent& out) override {
        _take_in();
        _send_due();
        if (_incoming.empty() || _incoming.front().due > Clock::now()) return false;
        out = std::move(_incoming.front().event);
        _incoming.pop_front();
        return true;
    }
    void wait(double seconds) override {
        // In short steps, so what falls due meanwhile leaves on time.
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        do {
            _send_due();
            _inner->wait(std::clamp(std::chrono::duration<double>(until - Clock::now()).count(), 0.0, STEP));
            _take_in();
        } while (Clock::now() < until);
    }
    void flush() override {
        _send_due();
        _inner->flush();
    }
    bool send(int peer, int channel, std::span<const std::uint8_t> data) override {
        if (channel == UNRELIABLE_CHANNEL && _lost()) return true;
        _outgoing.push_back({Clock::now() + _delay_span(), peer, channel, {data.begin(), data.end()}});
        return true;
    }
    void disconnect_later(int peer) override { _inner->disconnect_later(peer); }
    int round_trip_ms(int peer) const override { return _inner->round_trip_ms(peer); }
    bool is_listening() const override { return _inner->is_listening(); }
    bool is_connected() const override { return _inner->is_connected(); }
    int unique_id() const override { return _inner->unique_id(); }

    int lost = 0;  // messages dropped, both ways

private:
    using Clock = std::chrono::steady_clock;
    static constexpr double STEP = 0.002;  // s

    struct Held {
        Clock::time_point due;
        int peer = 0;
        int channel = 0;
        std::vector<std::uint8_t> data;
    };
    struct Arrived {
        Clock::time_point due;
        NetEvent event;
    };

    Clock::duration _delay_span() const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_delay));
    }
    bool _lost() {
        if (static_cast<double>(_rng.next_u32()) / 4294967296.0 >= _loss) return false;
        ++lost;
        return true;
    }
    void _take_in() {
        NetEvent event;
        while (_inner->poll(event)) {
            const bool unreliable = event.type == NetEvent::Type::RECEIVED && event.channel == UNRELIABLE_CHANNEL;
            if (unreliable && _lost()) continue;
            _incoming.push_back({Clock::now() + _delay_span(), std::move(event)});
        }
    }
    void _send_due() {
        bool sent = false;
        while (!_outgoing.empty() && _outgoing.front().due <= Clock::now()) {
            const Held& h = _outgoing.front();
            _inner->send(h.peer, h.channel, h.data);
            _outgoing.pop_front();
            sent = true;
        }
        if (sent) _inner->flush();
    }

    std::unique_ptr<NetTransport> _inner;
    double _loss;
    double _delay;
    Rng _rng;
    std::deque<Held> _outgoing;
    std::deque<Arrived> _incoming;
};

}  // namespace zk::test
