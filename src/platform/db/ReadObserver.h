#pragma once
// The db layer's side of Connection::setReadObserver and setWriteObserver:
// every open connection is known here, so that an observer set later reaches
// it too.

namespace pd::db {
class Connection;
namespace detail {

// A connection that has just opened (its handle set) or is about to close.
void watchReads(Connection& conn);
void unwatchReads(Connection& conn);

}  // namespace detail
}  // namespace pd::db
