#pragma once
// The summary layouts, built from a declaration: landscape; the page header
// "Section1" with the identity labels, "CDS CODE" and one caption per column;
// group headers and footers over the rows (named as the program's layouts name
// them), each showing fields of the group's first row and, where asked, the
// group's sums; the detail "Section3" either as a grid of three rows
// "E", "H" and "T" under each column or as one line per row; the report
// footer "Sect65" with the column totals; the page footer "Sec45" with the
// part's page numbering, date and time, lblVersion, the agency and the title
// line label13.

#include "printing/FormReport.h"

#include <QString>
#include <memory>
#include <vector>

namespace pd::reports {

extern const QString kAdaFormat;      // "#,##0.00;(#,##0.00)"
extern const QString kWholeFormat;    // "#,##0;(#,##0)"

struct SummaryColumn {
    QString caption;          // "A-1"
    QString e, h, t;          // the elementary, high school and total fields (a line layout binds t only)
    QString format;           // empty: the layout's value format
    QString totalFormat;      // empty: the column's format
};

struct SummaryField {
    QString control;          // the control's name ("Text17"); empty: made from the field
    QString field;
    QString format;
    double x = 0, width = 60;
    double y = 2;             // from the section's top
    bool sum = false;         // the sum of the field over the section's group
};

struct SummaryGroup {
    QString header, footer;   // section names ("Section6", "Section7")
    QString key;              // the column the group breaks on
    std::vector<SummaryField> headerFields;
    QString footerCaption;    // "Sub Total", "Total ADA and Classroom based ADA", ...
    std::vector<SummaryField> footerFields;   // fields of the group's rows shown in its footer line
    bool footerSums = false;  // the column sums of the group under the caption
    bool headerSums = false;  // the column sums of the group in the header line
};

struct SummaryLayoutDecl {
    QString name;             // "rptATT_SDSUMMARY_11"
    QString table;            // the form table whose rows it prints: its money boxes print cents ("" none)
    QString pageCaption;      // "Section 1 Page %p of %P" or "Page %p of %P"
    bool grid = true;         // E/H/T grid per row; false: one line per row
    bool detailVisible = true;
    QString valueFormat = kAdaFormat;
    std::vector<SummaryColumn> columns;
    std::vector<SummaryGroup> groups;
    std::vector<SummaryField> detailFields;   // besides the columns (names, ids)
    QString totalCaption;     // report footer caption ("Grand Total"; empty: none)
    bool grandTotals = true;
    QStringList legend;       // report footer lines under the totals
    bool ehtLegend = true;    // "E - Elementary   H - High  T - Total" in the page footer
};

std::unique_ptr<FormReport> makeSummaryLayout(const SummaryLayoutDecl& decl);

// The sections named as the program's form layouts name them (report header
// "Section2", page header "Section1", detail "Section3", page footer "Sec45",
// report footer "Sect65"), landscape.
void nameFormSections(report::Report& r);
// The page footer of those layouts: a rule, the agency "Ostrevane", the title
// line (titleLabel, designed "Quorvane Software"), the page numbering,
// lblVersion and "%d  %T".
void addStandardFooter(report::Section& pf, const QString& titleLabel, const QString& pageCaption);

// Columns from a compact text: "A-1 STEM pattern; A-2 ..." where the pattern
// names the fields: ELEM_ (ELEM_x, HIGH_x, x), RES_, NRES_ (the same with
// that mark in front), Elem (xElem, xHigh, x), AdaClass, AdaResClass,
// AdaNonResClass (AdaClassEx, AdaClassHx, AdaClassx). Four words
// ("A-1 E H T") give the fields themselves.
std::vector<SummaryColumn> columnsFrom(const QString& text);

}  // namespace pd::reports
