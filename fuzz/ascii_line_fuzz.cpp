// Fuzz target: the delimited-text reader, the form file's section checks and
// the reference file's layout
// take any bytes without crashing, and agree with the plain splitter on lines
// that hold no quotes.
#include "exchange/AsciiLine.h"
#include "platform/runtime/VbError.h"

#include <cstddef>
#include <cstdint>

using namespace pd;
using namespace pd::exchange;

namespace {

// Ends the process on a false condition, so the fuzzer keeps the input; unlike assert, it still
// works with NDEBUG defined.
void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DelimitedText text = splitDelimitedText(bytes);
    for (const DelimitedLine& l : text.lines) {
        check(!l.fields.isEmpty());
        // A quoted field may hold commas, so the two ways of splitting are compared only on lines
        // without quotes.
        if (l.raw.contains(QLatin1Char('"')) || isBlankLine(l.raw)) continue;
        try {
            const int n = CountColumns(l.raw, QStringLiteral(","));
            check(n == l.fields.size());
            // Columns count from 1, and one position past each end is tried too: for "a,b", n is
            // 2, k = 1 must give fields[0], and k = 0 and k = 3 must give an empty string.
            for (int k = 0; k <= n + 1; ++k) {
                const QString v = GetColValue(l.raw, QStringLiteral(","), k);
                check(k >= 1 && k <= n ? v == l.fields[k - 1] : v.isEmpty());
            }
            (void)CountColumns(l.raw, QStringLiteral(";;"));
            (void)GetColValue(l.raw, QStringLiteral(" "), 2);
        } catch (const VbError& e) {
            // Only an overflow on a line of at least 32766 characters is accepted; any other
            // VbError traps.
            check(e.number() == err::Overflow && l.raw.size() >= 32766);
        }
    }
    const FormFileLayout layout = readFormFileLayout(bytes);
    if (layout.ok()) {
        check(!layout.sections.empty());
        for (const FormFileSection& s : layout.sections)
            for (const FormFileRow& r : s.rows) check(!r.values.isEmpty());
    }
    (void)checkFirstSectionShape(layout, [](const QString& table) { return static_cast<int>(table.size() % 5); });
    const ReferenceLayout reference = readReferenceLayout(bytes);
    // Exactly one must hold: a fault reported, or at least one section returned.
    check((reference.fault == ReferenceLayout::Fault::None) != reference.sections.empty());
    for (const ReferenceSection& s : reference.sections)
        for (const DelimitedLine& l : s.rows) check(l.raw.contains(QLatin1Char(',')));
    return 0;
}
