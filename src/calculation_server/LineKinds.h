#pragma once
// How each computed line of a worksheet is held, declared once for every
// column of every worksheet table the server computes (LineKinds.cpp), and
// applied where a calculation sets the line (ws::set): a formula gives the
// figure, the declaration its rounding. A calculation that sets a column its
// table does not declare fails by name.

#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pd::srv::calculation {

enum class Held {
    // Money: in cents, a half away from zero on the figure's decimal form,
    // as its mask prints it (vb::roundAsShown).
    Amount,
    // An ADA, a count of pupils, hours or classes, a rate per unit or a
    // factor, a text, or a line that takes, adds or chooses lines already
    // held as their own kinds say: kept as computed.
    AsComputed,
    // A rounding the calculation states of its own: to `places` decimals, an
    // exact half to the even neighbour, on the figure's decimal form
    // (vb::roundEvenAsShown).
    Rounded,
    // A line whose printed caption says it is rounded to a whole number while
    // its formula rounds nothing: held as the mask prints it, a half away
    // from zero on the figure's decimal form.
    WholeAsPrinted,
};

struct LineKind {
    Held held = Held::AsComputed;
    int places = 0;   // Rounded only
    bool operator==(const LineKind&) const = default;
};

// The value as a line of that kind holds it; Null, Empty and text stay as
// they are.
Variant holdAs(const LineKind& kind, const Variant& v);

// The declared kinds of one worksheet table's computed columns.
class TableKinds;

// The declaration of a table (compared in upper case); null for a table
// that declares none (a form's totals, which hold their sums as added).
const TableKinds* declaredKinds(const QString& table);
// The declared kind of a column of the table; none when undeclared.
std::optional<LineKind> declaredKind(const TableKinds& table, QLatin1String column);
// The tables with a declaration, as written, and the columns each declares.
QStringList tablesWithDeclaredKinds();
QStringList declaredColumns(const TableKinds& table);

// While one is alive on a thread, ws::set holds each column it sets as the
// table's declaration says (the dispatcher opens one around the table's
// calculation); a column the table does not declare raises by name. Without
// one, or for a table without a declaration, ws::set stores as given.
class HoldingLines {
public:
    explicit HoldingLines(const QString& table);
    ~HoldingLines();
    HoldingLines(const HoldingLines&) = delete;
    HoldingLines& operator=(const HoldingLines&) = delete;

    // The value the column is to hold on this thread now.
    static Variant held(QLatin1String column, const Variant& v);

private:
    const TableKinds* m_previous;
    QString m_previousName;
};

}  // namespace pd::srv::calculation
