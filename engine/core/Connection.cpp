/*
 * Refers to the signal only weakly, locking it for the length of a call, so a handle does not keep
 * it alive.
 */
#include "engine/core/Connection.h"

#include <utility>

namespace zk {

Connection::Connection(std::weak_ptr<Source> source, std::uint64_t id) : _source(std::move(source)), _id(id) {}

void Connection::disconnect() {
    if (const auto source = _source.lock()) {
        source->disconnect(_id);
    }
    _source.reset();
}

bool Connection::connected() const {
    const auto source = _source.lock();
    return source && source->is_connected(_id);
}

}  // namespace zk
