#pragma once
// The printed charter block grant attendance form (table ATT_CS_BG_U), one
// page set per row under the charter page header and footer:
//  - a resident (TYPE 1) or non-resident (TYPE 11) row: section A (four blocks
//    of ten lines, the totals, the enrollment A-43) and section
//    B (B-1 to B-10), titled "Elementary and High School / NPS/LCI ADA -
//    Resident" or "- Non Resident"; a column a line does not use is a dark
//    cell whatever the row holds;
//  - an hours-and-days row (TYPE 2): the ceased-operation answer (left empty
//    in the Annual period), the date instruction commenced, section C and the
//    days of operation with the five tracks side by side.
//
// Five layouts (Kind): rptATT_CS_BG_U_11 prints the resident rows it is bound
// to and then the non-resident and the hours-and-days rows it is handed
// (bindFurther), all in one report, so that preview, PDF and printer show the
// whole form with every footer filled; rptATT_CS_BG_U_22 and
// rptATT_CS_BG_U_33 print one kind each; rptATT_CS_BG_E is the blank form of
// an elementary or high school district: both parts for every row bound, its
// value boxes (named "txt" + column) there to be hidden, the question always
// shown. rptATT_CS_BG_U is the blank form of a unified district: for every
// row bound, the resident, the non-resident and the hours-and-days parts
// under the filled printouts' titles and headings, its numbered lines worded
// as the window's pages word them, the question always shown. The title
// line ("lblTitle") is bound to the row's kind of page.
//
// Bands: "Section3" (title and blocks 1 to 3) and "Section3b" (block 4, the
// totals and section B) of an ADA row, "Section3c" (the answers and section
// C) and "Section3d" (the days) of an hours-and-days row; each row starts a
// page. ADA prints as "#,##0.00;(#,##0.00)", enrollment, hours, days and the
// waiver as "#,##0;(#,##0)", Dater as stored, CEASE "Yes" or "No".

#include "printing/FormReport.h"

#include <QStringList>

namespace pd {

class rptATT_CS_BG_U : public FormReport {
public:
    enum class Kind { Resident, NonResident, Supplemental, Blank, UnifiedBlank };
    explicit rptATT_CS_BG_U(Kind kind = Kind::Resident);

    Kind kind() const { return m_kind; }

    void bind(db::Recordset& rows) override;
    void bindFurther(db::Recordset& nonResident, db::Recordset& supplemental) override;

    // Shows the ceased-operation line in P-1 and P-2, hides it in the Annual
    // period (the context's period).
    void Init();

    // The columns printed on an ADA row and on an hours-and-days row.
    static const QStringList& adaColumns();
    static const QStringList& hoursColumns();
    // The printed form of a value of a column.
    static QString printedText(const QString& column, const Variant& value);

private:
    void build();
    void rebind();
    db::Recordset* m_main = nullptr;
    db::Recordset* m_nonResident = nullptr;
    db::Recordset* m_supplemental = nullptr;
    Kind m_kind;
    db::RecordsetPtr m_pages, m_ada, m_hours;
};

}  // namespace pd
