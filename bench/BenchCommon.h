#pragma once
// What the bench programs share: a writable scratch copy of the working
// database, one way of opening it (through the program's connection layer or
// the SQLite C API), and the lines of the results table that scripts/bench.sh
// gathers from every bench.
//
// A table line starts with "@row" and holds, tab-separated: the figure, its
// value, the yardstick measured in the same run, the yardstick's value, the
// ratio of the two, the goal and whether the goal was met.

#include "entry_screen_services/FormValueRules.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace pd::bench {

// Copies the working database to <folder>/Data/OVMLEA.db (the layout of a
// program folder), writable whatever the source's mode; returns the copy's path.
inline QString copyWorkingDatabase(const QString& source, const QString& folder) {
    QDir(folder).mkpath(QStringLiteral("Data"));
    const QString path = QDir(folder).filePath(QStringLiteral("Data/OVMLEA.db"));
    QFile::remove(path);
    if (!QFile::copy(source, path)) throw std::runtime_error("cannot copy " + source.toStdString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// Opens a database file through the program's connection layer.
inline void openDatabase(db::Connection& conn, const QString& path) { conn.open(db::connectionStringFor(path)); }

// Opens a database file with the SQLite C API (the yardstick's side).
inline sqlite3* openRawDatabase(const QString& path, bool create = false) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    return db;
}

// A table line for a figure held against a ratio to its yardstick. A
// yardstick of no time or less gives no ratio: the goal is not met.
inline bool ratioRow(const char* figure, double value, const char* unit, const char* yardstick, double yardValue,
                     double goalRatio) {
    const double ratio = yardValue > 0 ? value / yardValue : 0.0;
    const bool met = yardValue > 0 && ratio <= goalRatio;
    std::printf("@row\t%s\t%.3f %s\t%s\t%.3f %s\t%.2fx\twithin %gx\t%s\n", figure, value, unit, yardstick, yardValue,
                unit, ratio, goalRatio, met ? "met" : "NOT met");
    std::fflush(stdout);
    return met;
}

// A table line for a figure held against a limit of its own; the yardstick
// (when there is one, else yardValue < 0) is shown with the ratio for reading.
inline bool limitRow(const char* figure, double value, const char* unit, const char* yardstick, double yardValue,
                     double limit) {
    const bool met = value < limit;
    char yard[64] = "-", ratio[32] = "-";
    if (yardValue >= 0) {
        std::snprintf(yard, sizeof yard, "%.3f %s", yardValue, unit);
        if (yardValue > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", value / yardValue);
    }
    std::printf("@row\t%s\t%.3f %s\t%s\t%s\t%s\tunder %g %s\t%s\n", figure, value, unit, yardstick, yard, ratio, limit,
                unit, met ? "met" : "NOT met");
    std::fflush(stdout);
    return met;
}


// A value of a form's column that its entry box takes, varying with n: one of
// the box's answers, a whole number where the box or the column takes no
// decimals, else a number with one decimal; within the box's digits.
inline Variant boxValue(const QString& table, const QString& column, int n, bool wholeColumn) {
    const std::optional<EntryBox> box = entryBoxOf(table, column);
    if (box && !box->answers.isEmpty()) {
        const QString answer = box->answers.at(n % box->answers.size());
        bool number = false;
        const double value = answer.toDouble(&number);
        return number ? Variant(value) : Variant(answer);
    }
    int limit = 99;
    // A box that differs by row may take a single digit on some rows.
    if (box && ((box->maxDigits && *box->maxDigits < 2) || box->inRow)) limit = 9;
    const int whole = n % limit + 1;
    if (wholeColumn || (box && box->maxDecimals && *box->maxDecimals == 0)) return Variant(whole);
    return Variant(whole + 0.5);
}

}  // namespace pd::bench
