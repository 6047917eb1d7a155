#pragma once
// A watch of the rows of the forms and their status rows: every row of a
// form's table (or child table) or of LEA_FORMS_STATUS in a working database
// (Data/OVMLEA.db, or its reconciliation copy) that the program writes outside the one change of a form's rows
// (applyFormChange and its kin) is a fault, named with the test that wrote it.
// The forms' tables are read from the catalog of a freshly built working
// database, so a form added to the catalog is watched without a word here.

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

// The tables the watch counts: LEA_FORMS_STATUS and every form's tables, in
// upper case.
const QSet<QString>& watchedFormTables();

// The stray writes seen since the last call ("TABLE" once each), cleared.
QStringList takeStrayFormWrites();

}  // namespace pd::test
