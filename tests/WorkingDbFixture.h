#pragma once
// A base for tests that read the working database as pd_makedb builds it from
// db/schema and db/data: built once per test suite in a private folder, with a
// connection of its own opened for each case.

#include "TestSupport.h"

#include "platform/db/Connection.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace pd::test {

class WorkingDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        s_path = s_dir->file("OVMLEA.db");
        buildWorkingDb(s_path, true);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { conn.open(connectionStringFor(s_path)); }
    void TearDown() override { conn.close(); }

    long count(const QString& sql, const db::Params& params = {}) { return conn.scalar(sql, params).toLong(); }

    db::Connection conn;
    inline static std::unique_ptr<TempDir> s_dir;
    inline static QString s_path;
};

}  // namespace pd::test
