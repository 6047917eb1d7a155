#include "batch/AB602Batch.h"

#include "edit_check/clsECheck.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QLocale>

namespace pd::batch {

namespace {

// Box (1-based) to column; nullptr for the four ADA boxes and the total.
const char* const kBoxColumns[16] = {nullptr, nullptr, nullptr, nullptr, nullptr, "A14", "A13", "A15",
                                     "A18",   "A25",   "A40",   "A50",   "A60",   "A64", "A71", "A74"};

}  // namespace

const char* AB602ColumnOfBox(int box) { return box >= 1 && box <= 16 ? kBoxColumns[box - 1] : nullptr; }

QString AB602Batch::LogText() {
    return QStringLiteral("AB602 - Batch Process.. Date & Time:  ") +
           QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MMM-dd-yyyy HH:mm:ss")) +
           QStringLiteral("\r\n\r\n\r\n\r\nOperation Completed.\r\n");
}

bool AB602Batch::StoredInputs(std::int32_t county, std::int32_t district, std::int32_t school,
                              AB602Inputs& out) const {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM AB602 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                           "AND SCHOOL_ID = ? AND COUNTY_ID = ?"),
            m_conn,
            {Variant(m_ctx.ReportYear), Variant(m_ctx.ReportPeriod), Variant(district), Variant(school),
             Variant(county)});
    if (rs.BOF() && rs.EOF()) return false;
    auto number = [&](const char* c) {
        const Variant v = rs.value(QLatin1String(c));
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    };
    out.fill(0.0);
    // The row keeps only the sum of the four ADA boxes: A-1 carries it, so that
    // what is typed into adds to it; the total A-5 shows it too.
    out[0] = number("A27");
    out[4] = out[0];
    for (int box = 6; box <= 16; ++box) out[box - 1] = number(kBoxColumns[box - 1]);
    return true;
}

void AB602Batch::AB602Process(const QString& MyTable, std::int32_t lngCountyID, std::int32_t lngdistId,
                              std::int32_t lngSchoolId, const AB602Inputs& inputs) {
    // Only the AB 602 worksheet table reaches a statement.
    if (MyTable.compare(QLatin1String("AB602"), Qt::CaseInsensitive) != 0)
        throw VbError(5, QStringLiteral("Not an AB 602 worksheet: ") + MyTable);
    db::Transaction tx(m_conn);
    db::Recordset rows;
    rows.open(QStringLiteral("SELECT * FROM AB602 WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                             "AND SCHOOL_ID = ? AND COUNTY_ID = ?"),
              m_conn,
              {Variant(m_ctx.ReportYear), Variant(m_ctx.ReportPeriod), Variant(lngdistId), Variant(lngSchoolId),
               Variant(lngCountyID)});
    if (rows.BOF() && rows.EOF()) {
        rows.addNew();
        rows.setValue("FISCAL_YEAR", Variant(m_ctx.ReportYear));
        rows.setValue("PERIOD_ID", Variant(m_ctx.ReportPeriod));
        rows.setValue("SCHOOL_DISTRICT_ID", Variant(lngdistId));
        rows.setValue("COUNTY_ID", Variant(lngCountyID));
        rows.setValue("SCHOOL_ID", Variant(lngSchoolId));
        rows.update();
    }
    rows.moveFirst();
    // The inputs in column order A13 .. A74, A27 the ADA of.
    for (const auto& [column, box] : std::initializer_list<std::pair<const char*, int>>{
             {"A13", 7}, {"A14", 6}, {"A15", 8}, {"A18", 9}, {"A25", 10}, {"A27", 0}, {"A40", 11},
             {"A50", 12}, {"A60", 13}, {"A64", 14}, {"A71", 15}, {"A74", 16}}) {
        const double v = box == 0 ? inputs[0] + inputs[1] + inputs[2] + inputs[3] : inputs[box - 1];
        rows.setValue(QLatin1String(column), Variant(v));
    }
    rows.updateBatch(&m_conn);

    // The computed columns: a private context names the SELPA and the worksheet.
    clsGlobalParam context = m_ctx;
    context.formname = QStringLiteral("AB602");
    context.FormNo = 87;
    context.DistrictID = lngdistId;
    context.SchoolId = lngSchoolId;
    context.CountyID = lngCountyID;
    clsECheck engine;
    engine.setAdoUtil(gAdoUtil());
    context.CopyTo(engine.GParam);
    engine.objDlookup.CurrentTable(QStringLiteral("AB602"));
    engine.ecCurrRS = &rows;
    engine.ecCurrTableName = QStringLiteral("AB602");
    std::unique_ptr<db::Recordset> formulas = engine.getCTFormulas(context);
    if (formulas && !(formulas->BOF() && formulas->EOF())) {
        for (formulas->moveFirst(); !formulas->EOF(); formulas->moveNext()) {
            const QString field = vb::strOrEmpty(formulas->value("Field_Name")).trimmed();
            if (field.isEmpty()) continue;
            // Each value is stored before the next formula, which may read it.
            rows.setValue(field, engine.EvaluateCTFields(vb::strOrEmpty(formulas->value("CT_Fields"))));
            rows.updateBatch(&m_conn);
        }
    }
    engine.ecCurrRS = nullptr;
    tx.commit();
}

}  // namespace pd::batch
