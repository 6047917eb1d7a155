#pragma once
// A watch of the rows of the forms and their status rows: every row of a
// form's table (or child table) or of LEA_FORMS_STATUS in a working database
// (Data/OVMLEA.db, or its reconciliation copy) that the program writes outside the one change of a form's rows
// (applyFormChange and its kin) is a fault, named with the test that wrote it.
// Inside a change the path's own statements may write the rows of the form's
// table and child tables, of the LEA (its school where the form keeps its rows
// per school), year and period the change was given (formchange::writeGrant;
// a row's LEA as it was and as it is written); a pass over many LEAs' rows
// (applyFormChanges) only rows of the LEAs it then gives a change, each row
// held to them at the pass's end; and only the service itself the status rows. The forms' tables are read from
// the catalog of a working database built as the program's is, so a form
// added to the catalog is watched without a word here; the forms the catalog
// declares to keep no status row (formstatus::keepsNoStatusRowSql) are not.

#include <QSet>
#include <QString>
#include <QStringList>

namespace pd::test {

// Installs the watch as a gtest environment of the test program, with a
// listener that collects each test's stray writes; the program fails at its
// end when any was seen. Call once, from a static initializer.
bool installFormWriteWatch();

// The test's own fixture writes (rows set up before what the program does)
// are not the program's: a write the test program's own code makes through
// the db layer is not counted, nor one made while one of these lives on the
// thread (a fixture that sets rows up through the program's libraries).
class FixtureWrites {
public:
    FixtureWrites();
    ~FixtureWrites();
    FixtureWrites(const FixtureWrites&) = delete;
    FixtureWrites& operator=(const FixtureWrites&) = delete;
};

// The watch's own test: a write made while one of these lives on the thread
// is the program's, though the test program's code makes it.
class ProgramWrites {
public:
    ProgramWrites();
    ~ProgramWrites();
    ProgramWrites(const ProgramWrites&) = delete;
    ProgramWrites& operator=(const ProgramWrites&) = delete;
};

// The tables the watch counts: LEA_FORMS_STATUS and every form's tables, in
// upper case, but those of the forms that keep no status row.
const QSet<QString>& watchedFormTables();
// The tables of the forms that keep no status row, in upper case.
const QSet<QString>& formTablesWithoutStatusRow();

// The stray writes seen since the last call ("TABLE" once each), cleared.
QStringList takeStrayFormWrites();

}  // namespace pd::test
