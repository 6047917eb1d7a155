#pragma once
// The db layer's side of Connection::setReadObserver and setWriteObserver:
// every open connection is known here, so that an observer set later reaches
// it too.

#include <cstdint>
#include <functional>

namespace pd::db {
class Connection;
namespace detail {

// A connection that has just opened (its handle set) or is about to close.
void watchReads(Connection& conn);
void unwatchReads(Connection& conn);

// The first value that is not 0 which fn gives for an open connection of the
// process (0 when none gives one), asked while no connection opens or closes.
std::uint64_t firstOfOpen(const std::function<std::uint64_t(const Connection&)>& fn);

}  // namespace detail
}  // namespace pd::db
