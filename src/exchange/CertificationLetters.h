#pragma once
// The certification letters: the certification page of each selected LEA and
// program whose form was exported as it was last checked, the county
// office's letter listing the county's certified LEAs, and blank letters.
// They are laid out on the report layer ("rptCertPage" and
// "rptJ7_KINDERGARTEN_BLANK") and handed, one letter at a time, to an output
// (the printer, or a PDF file for a trial). Each run returns its log text.

#include "exchange/ExportLists.h"
#include "foundation/clsGlobalParam.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace pd::db {
class Connection;
}
namespace pd::report {
class Report;
}

namespace pd::exchange {

struct LetterContext {
    clsGlobalParam session;   // UserGroup, user's contact data, ReportYear/Period, county, texts, modes
    bool correctionMode = false;
    QString modeText;         // "", "Reconciliation", "Forecasting 2002-2003", ...
    QString versionText;      // "2.05"
};

// Receives each finished letter; may throw to report a failed print.
using LetterOutput = std::function<void(report::Report& letter)>;

// The footer title of every certification letter.
QString letterFooterTitle(const LetterContext& ctx);

// The text variant of the certification page: 2 for a county office (district
// id beginning "10") with GATE, HIGHRISKYOUTH, ROCPSCHOOL or SE_SDCOE_ROCPH,
// else 1.
int certPageTextVariant(const QString& districtId, const QString& formGroup);

// Whether an LEA's form counts as certified: records, no errors, an edit check
// after the last change, an export from here, and the certificate number the
// export recorded for the form's group and LEA equal to the form's now (what
// was checked is what was exported). hasRow tells whether the status row
// exists at all.
bool formCertified(db::Connection& conn, std::int32_t year, std::int32_t period, std::int64_t county,
                   std::int64_t district, std::int64_t school, std::int64_t formNo, bool* hasRow = nullptr);

// The layouts, as designed: laid out into an empty report, or as a new one.
void layOutCertPage(report::Report& layout);
void layOutBlankLetter(report::Report& layout);
std::unique_ptr<report::Report> newCertPageLayout();
std::unique_ptr<report::Report> newBlankLetterLayout();

// File > Print > Certification: the run log shown at the end.
// A pair whose LEA may not hold the form (notHeld) is named and prints no letter.
QString runCertificationLetters(db::Connection& conn, const LetterContext& ctx, const LeaList& leas,
                                const ProgramList& programs, const QString& startTime, const LetterOutput& output,
                                const PairNotHeld& notHeld = {});
// File > Print > COE Certification.
QString runCoeCertification(db::Connection& conn, const LetterContext& ctx, const ProgramList& programs,
                            const QString& startTime, const LetterOutput& output);
// File > Print > Blank Certification; withoutLea: one letter per program with
// no LEA named (leas then holds the one entry of the session's current LEA).
// A pair whose LEA may not hold the form (notHeld) is named and prints no letter.
QString runBlankCertification(db::Connection& conn, const LetterContext& ctx, const LeaList& leas,
                              const ProgramList& programs, bool withoutLea, const QString& startTime,
                              const LetterOutput& output,
                              const PairNotHeld& notHeld = {});

// The start time text of the print runs: "Dec-16-2002 15:17:44".
QString letterStartTime(const QDateTime& now);

}  // namespace pd::exchange
