// Lists what the schema scripts make in a working database, for the program to
// check a database it opens against: runs the scripts given, in their order, on
// a database in memory and writes one line for each table (its name and its
// columns), each view and each trigger they make, fields separated by tabs:
//   T <table> <column> <column> ...
//   V <view>
//   R <trigger> <table>
// Usage: pd_schemalist <list file> <script.sql>...
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "pd_schemalist: %s\n", message.c_str());
    return 1;
}

// Runs sql, handing each row's first columns as text to row.
template <typename Row>
bool eachRow(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        row(text);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pd_schemalist <list file> <script.sql>...\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return fail("cannot open a database in memory");
    }
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            sqlite3_close(db);
            return fail(std::string("cannot read ") + argv[i]);
        }
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char* error = nullptr;
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = std::string(argv[i]) + ": " + (error ? error : "failed");
            sqlite3_free(error);
            sqlite3_close(db);
            return fail(why);
        }
    }
    std::ostringstream out;
    bool read = eachRow(db,
                        "SELECT m.name, p.name FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
                        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid",
                        [&, last = std::string()](const auto& text) mutable {
                            if (text(0) != last) {
                                if (!last.empty()) out << '\n';
                                last = text(0);
                                out << "T\t" << last;
                            }
                            out << '\t' << text(1);
                        });
    out << '\n';
    read = read && eachRow(db, "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name",
                           [&](const auto& text) { out << "V\t" << text(0) << '\n'; });
    read = read && eachRow(db, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name",
                           [&](const auto& text) { out << "R\t" << text(0) << '\t' << text(1) << '\n'; });
    if (!read) {
        const std::string why = sqlite3_errmsg(db);
        sqlite3_close(db);
        return fail("cannot list the schema: " + why);
    }
    sqlite3_close(db);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) return fail(std::string("cannot write ") + argv[1]);
    return 0;
}
