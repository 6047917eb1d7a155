// Every test of this program runs under the watch of the forms' rows: a row
// of a form or its status row that the program writes outside the one change
// of a form's rows fails the run, named with the test that wrote it.

#include "FormWriteWatch.h"

namespace {
const bool kWatched = pd::test::installFormWriteWatch();
}  // namespace
