#pragma once
// A database held in this process's memory under a name of its own, which
// any connection of the process reaches by its URI (SQLite's memdb VFS): a
// VACUUM INTO uri() writes a database into it, and bytes() are its pages as
// SQLite holds them. Nothing of it reaches a disk; it is freed with the
// object.

#include <QString>

#include <cstddef>
#include <memory>

struct sqlite3;
struct sqlite3_file;

namespace pd::db {

class MemoryDatabase {
public:
    // An empty database of a fresh name. Raises VbError when SQLite cannot
    // make one.
    MemoryDatabase();
    ~MemoryDatabase();
    MemoryDatabase(const MemoryDatabase&) = delete;
    MemoryDatabase& operator=(const MemoryDatabase&) = delete;

    // The URI that names it, for a statement's file name argument.
    QString uri() const { return m_uri; }
    // The size of the database it holds, in bytes (0 while it holds none),
    // and n of those bytes from offset at, read into into; raises VbError
    // when they cannot be read. (SQLite lends no view of the bytes of a
    // database that several connections share: they are read as its file's.)
    std::size_t size() const;
    void read(std::size_t at, unsigned char* into, std::size_t n) const;

private:
    QString m_uri;
    sqlite3* m_db = nullptr;
    sqlite3_file* m_file = nullptr;   // the database's file, as m_db holds it open
};

// The URI of the database file at path, for ATTACH on a connection opened on
// a MemoryDatabase: such a connection takes the memory VFS for every file
// it names by a plain path.
QString fileUri(const QString& path);

}  // namespace pd::db
