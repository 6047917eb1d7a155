#pragma once
// The report commands on a copy of the built working database (the demo
// county 99, P-1 of 2002-03): the printing fixture's session and program
// printer, and an output that renders every printed or previewed layout to a
// PDF of its own and keeps what it drew.
#include "ReportLayoutCheck.h"
#include "printing/printing_fixture.h"

#include "reports/ReportRun.h"

#include <QProcess>

namespace pd::test {

struct PrintedReport {
    QString name;
    QString title;
    bool landscape = false;
    QStringList texts;
    std::vector<report::DrawnText> drawn;
    int pages = 0;
    QStringList layoutFaults;   // texts printed cut off or over one another
    // The texts one control drew, in order.
    QStringList of(const QString& control) const {
        QStringList t;
        for (const auto& d : drawn)
            if (d.control.compare(control, Qt::CaseInsensitive) == 0) t << d.text;
        return t;
    }
    QString pdf;
};

class ReportsTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        // The form layouts register themselves when their library loads.
        { rptATT_SD keepFormLayoutsLinked; }
        gParam().LogonUserGroup = 2;
        gParam().UserGroup = 2;
        auto keep = [this](FormReport& r, bool preview) {
            PrintedReport p;
            p.name = r.Name;
            p.title = r.layout().title;
            p.landscape = r.layout().orientation == QPageLayout::Landscape;
            p.pdf = dir.file(QStringLiteral("out%1.pdf").arg(out.size() + 1));
            r.layout().renderToPdf(p.pdf);
            p.texts = r.layout().drawnTexts();
            p.drawn = r.layout().lastRender();
            p.pages = r.layout().pageCount();
            p.layoutFaults = printoutLayoutFaults(r.layout());
            (preview ? previewed : out).push_back(p);
        };
        printing::setReportOutput({[keep](FormReport& r) { keep(r, false); },
                                  [keep](FormReport& r) { keep(r, true); }});
    }
    void TearDown() override {
        printing::setReportOutput({});
        PrintingTest::TearDown();
    }

    reports::ReportContext reportContext() const {
        reports::ReportContext rc;
        gParam().CopyTo(rc.session);
        rc.session.LogonUserGroup = gParam().LogonUserGroup;
        gParam().CopyTo(rc.mainCtx);
        return rc;
    }

    QStringList printedNames() const {
        QStringList n;
        for (const PrintedReport& p : out) n << p.name;
        return n;
    }

    std::vector<PrintedReport> out, previewed;
};

}  // namespace pd::test
