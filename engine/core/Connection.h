// Handle to one receiver of a Signal; stays safe to use after the signal itself is gone.
#pragma once

#include <cstdint>
#include <memory>

namespace zk {

class Connection {
public:
    // What a signal exposes to its handles, so a handle need not know the signal's argument types.
    class Source {
    public:
        virtual ~Source() = default;
        virtual void disconnect(std::uint64_t id) = 0;
        virtual bool is_connected(std::uint64_t id) const = 0;
    };

    Connection() = default;
    Connection(std::weak_ptr<Source> source, std::uint64_t id);

    // Harmless when already disconnected or when the signal was destroyed.
    void disconnect();
    // False once disconnected, once the receiver's owner is freed, or once the signal is gone.
    bool connected() const;

private:
    std::weak_ptr<Source> _source;
    std::uint64_t _id = 0;
};

}  // namespace zk
