#pragma once
// A working database built once per test suite from db/schema and db/data
// (schema and demo rows), with a connection to it for each test.
#include "TestSupport.h"

#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <memory>

namespace pd::test {

class WorkingDbSuite : public ::testing::Test {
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
    static inline std::unique_ptr<TempDir> s_dir;
    static inline QString s_path;
};

}  // namespace pd::test
