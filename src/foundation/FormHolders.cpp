#include "foundation/FormHolders.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QStringList>

namespace pd::formholders {

Holders holdersOf(db::Connection& conn, const QString& formName, const QString& prefix) {
    Holders h;
    db::Recordset catalog;
    catalog.open(QStringLiteral("SELECT FORM_NO, FORM_DISPLAY_NAME, COE, CHARTER, SELPA FROM QTV_TRUV_FORMS WHERE "
                                "FORM_NAME = ? COLLATE NOCASE"),
                 conn, {Variant(formName)});
    if (catalog.EOF()) return h;
    const auto marked = [&](const char* column) {
        return vb::strOrEmpty(catalog.value(QString::fromLatin1(column))).trimmed() == QLatin1String("Y");
    };
    // A county office's charter school is one of a district whose id begins
    // with 10, the county offices' codes.
    const QString charter = prefix + QStringLiteral("LEA_TYPE = 4 AND ") + prefix + QStringLiteral("CHARTER_ID = 'Y' AND CAST(") +
                            prefix + QStringLiteral("SCHOOL_DISTRICT_ID AS TEXT) ");
    QStringList kinds, words;
    if (marked("COE")) kinds << charter + QStringLiteral("LIKE '10%'"), words << QStringLiteral("the county office's charter schools");
    if (marked("CHARTER")) kinds << charter + QStringLiteral("NOT LIKE '10%'"), words << QStringLiteral("the districts' charter schools");
    const bool selpa = marked("SELPA");
    if (selpa) kinds << prefix + QStringLiteral("LEA_TYPE = 5"), words << QStringLiteral("the SELPAs");
    h.known = true;
    h.kinds = kinds.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + kinds.join(QStringLiteral(") OR (")) + QLatin1Char(')');
    h.words = words.isEmpty() ? QStringLiteral("no LEA") : words.join(QStringLiteral(" and "));
    h.form = vb::strOrEmpty(catalog.value(QStringLiteral("FORM_DISPLAY_NAME"))).trimmed() + QStringLiteral(" (form ") +
             vb::strOrEmpty(catalog.value(QStringLiteral("FORM_NO"))) + QLatin1Char(')');
    h.ownRows = marked("COE") && !marked("CHARTER") && !selpa;
    return h;
}

QString noSuchFormText(const Holders& holders, const QString& county, const QString& district, const QString& school,
                       const QString& name) {
    return QStringLiteral("the LEA ") + county + QLatin1Char('-') + district + QLatin1Char('-') + school +
           (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')')) + QStringLiteral(" has no ") +
           holders.form + QStringLiteral(": the form is kept for ") + holders.words + QLatin1Char('.');
}

QString notOfLeaWithoutFormSql(db::Connection& conn, const QString& formName, const QString& rowAlias) {
    const Holders h = holdersOf(conn, formName, QStringLiteral("l."));
    if (!h.known) return QStringLiteral("1");
    const QString r = rowAlias + QLatin1Char('.');
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM OVM_LEAS l WHERE l.COUNTY_ID = ") + r + QStringLiteral("COUNTY_ID AND "
           "l.SCHOOL_DISTRICT_ID = ") + r + QStringLiteral("SCHOOL_DISTRICT_ID AND l.SCHOOL_ID = ") + r +
           QStringLiteral("SCHOOL_ID AND l.FISCAL_YEAR = ") + r + QStringLiteral("FISCAL_YEAR AND NOT coalesce(") + h.kinds +
           QStringLiteral(", 0))");
}

}  // namespace pd::formholders
