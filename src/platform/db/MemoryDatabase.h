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
    // A copy of its bytes, in SQLite's memory, freed with the image; empty
    // while it holds no database. (SQLite lends no view of the bytes of a
    // database that several connections share.)
    struct Free {
        void operator()(unsigned char* bytes) const;
    };
    struct Image {
        std::unique_ptr<unsigned char, Free> bytes;
        std::size_t size = 0;
    };
    Image image() const;

private:
    QString m_uri;
    sqlite3* m_db = nullptr;
};

}  // namespace pd::db
