#include "platform/db/MemoryDatabase.h"

#include "platform/runtime/VbError.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <atomic>
#include <sqlite3.h>

namespace pd::db {

namespace {

std::atomic<std::uint64_t> gMade{0};

}  // namespace

MemoryDatabase::MemoryDatabase() {
    // A name no other database of the process has: the process, a count and
    // a random number.
    m_uri = QStringLiteral("file:/pd-memory-%1-%2-%3?vfs=memdb")
                .arg(QCoreApplication::applicationPid())
                .arg(gMade.fetch_add(1))
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    // This connection keeps the database while others write it and go.
    const int rc = sqlite3_open_v2(m_uri.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw VbError(err::DatabaseError, why + QStringLiteral(" (making a database in memory)"),
                      QStringLiteral("making a database in memory"));
    }
}

MemoryDatabase::~MemoryDatabase() { sqlite3_close_v2(m_db); }

void MemoryDatabase::Free::operator()(unsigned char* bytes) const { sqlite3_free(bytes); }

MemoryDatabase::Image MemoryDatabase::image() const {
    sqlite3_int64 n = 0;
    Image image;
    image.bytes.reset(sqlite3_serialize(m_db, "main", &n, 0));
    if (image.bytes && n > 0) image.size = static_cast<std::size_t>(n);
    return image;
}

}  // namespace pd::db
