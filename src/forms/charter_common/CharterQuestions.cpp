/*
 * Builds the options of the two charter questions on an entry page, keeps the date box in step
 * with the first-year answer and checks typed dates. A newly chosen option comes in through its
 * toggled signal, which opens or closes the date box first and then emits the class's own signal
 * for the window. Answers and dates written by code pass through the page's setQuietly, yet still
 * take that same signal path. The date checks are free functions over plain text, and
 * firstYearDateRefusal combines them with the current answer when a record is saved.
 */
#include "forms/charter_common/CharterQuestions.h"

#include "foundation/Utilities.h"
#include "platform/ui/MaskedDateBox.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pd {

namespace {

// Month, day and year of a month/day/year text, each part a whole number
// with blanks around it at most; false when the text is no real date.
bool parseMdy(const QString& text, QDate* out) {
    // Empty parts are kept by the split, so a trailing slash as in "7/1/2003/" gives four parts
    // and is refused.
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3) return false;
    int n[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString p = parts.at(i).trimmed();
        if (p.isEmpty()) return false;
        // Blanks inside a part fail here, since only the outer ones were trimmed: " 7" passes, "1
        // 2" does not.
        for (QChar c : p)
            if (!c.isDigit()) return false;
        // A run of digits too long for an int converts to 0, which the year check or QDate then
        // refuses.
        n[i] = p.toInt();
    }
    // A two-digit year would be read as another year than the one typed.
    if (n[2] < 100) return false;
    // The text runs month, day, year while QDate takes year, month, day: "07/01/2003" gives n =
    // {7, 1, 2003} and QDate(2003, 7, 1).
    const QDate d(n[2], n[0], n[1]);
    if (!d.isValid()) return false;
    // Written only on success; a caller that needs just the verdict passes nullptr.
    if (out) *out = d;
    return true;
}

}  // namespace

bool IsDaterValid(const QString& dater, QString* cleaned) {
    QString s = dater;
    s.replace(u'_', u' ');
    // The mask "__/__/____" has become blanks around two slashes and trims to "/  /". This return
    // leaves *cleaned untouched, which DaterHoldsDate relies on. A wholly empty text is not the
    // mask and fails in parseMdy.
    if (s.trimmed() == QLatin1String("/  /")) return true;
    if (!parseMdy(s, nullptr)) return false;
    if (cleaned) {
        QString c = s;
        // Takes out the blanks left by unfilled places of the mask: "7_/1_/2003" ends as
        // "7/1/2003".
        c.remove(u' ');
        *cleaned = c;
    }
    return true;
}

// Both ends count: for 2003 the range runs from 07/01/2003 through 06/30/2004. The untouched mask
// is false here although IsDaterValid accepts it.
bool IsDateInFiscalYearOf(const QString& text, int fiscalYear) {
    QString s = text;
    s.replace(u'_', u' ');
    QDate d;
    if (!parseMdy(s, &d)) return false;
    return d >= QDate(fiscalYear, 7, 1) && d <= QDate(fiscalYear + 1, 6, 30);
}

CharterQuestions::CharterQuestions(EntryPage* page, int firstYearRow, int optionsColumn, bool ceaseQuestion)
    : QObject(page), m_page(page) {
    // Null when the page has no such box or it is of another type; the later uses of txtDater test
    // for that.
    txtDater = qobject_cast<ui::MaskedDateBox*>(page->box(QStringLiteral("Dater")));

    // The ceased-operation question: above the scrolled lines, never scrolled.
    if (ceaseQuestion) {
        Frame1 = new QFrame(page);
        Frame1->setObjectName(QStringLiteral("Frame1"));
        auto* row = new QHBoxLayout(Frame1);
        row->setContentsMargins(6, 2, 6, 2);
        lblCease = new QLabel(QStringLiteral("Did the charter school cease operation during the current fiscal year?"),
                              Frame1);
        lblCease->setObjectName(QStringLiteral("lblFieldsH2"));
        // The order of ceasedAnswers matters: entry 0 must be Yes and entry 1 No, because text and
        // value are taken by position.
        const std::vector<BoxChoice> answers = ceasedAnswers();
        OpDayYes = new OptionButton(answers[0].text, Frame1);
        OpDayYes->setObjectName(QStringLiteral("OpDayYes"));
        bindAnswers(OpDayYes, QStringLiteral("OptionDay"), answers[0].value);
        OpDayNo = new OptionButton(answers[1].text, Frame1);
        OpDayNo->setObjectName(QStringLiteral("OpDayNo"));
        bindAnswers(OpDayNo, QStringLiteral("OptionDay"), answers[1].value);
        row->addWidget(lblCease);
        row->addStretch(1);
        row->addWidget(OpDayYes);
        row->addSpacing(24);
        row->addWidget(OpDayNo);
        row->addSpacing(60);
        if (auto* v = qobject_cast<QVBoxLayout*>(page->layout())) v->insertWidget(0, Frame1);
    }

    // The first-year question: its options in the cell beside the question.
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("picFirstYear"));
    auto* o = new QHBoxLayout(options);
    o->setContentsMargins(0, 0, 0, 0);
    Opt1 = new OptionButton(QStringLiteral("Yes"), options);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt2 = new OptionButton(QStringLiteral("No"), options);
    Opt2->setObjectName(QStringLiteral("Opt2"));
    // No wider than a box: the options never widen their column.
    o->addWidget(Opt1);
    o->addSpacing(12);
    o->addWidget(Opt2);
    o->addStretch(1);
    page->addControl(options, firstYearRow, optionsColumn);
    page->addControl(Opt1);
    page->addControl(Opt2);
    pairOptions(Opt1, Opt2);
    // Frame1 stands for the whole ceased-operation question: when it is set, OpDayYes and OpDayNo
    // exist too.
    if (Frame1) {
        page->addControl(Frame1);
        page->addControl(OpDayYes);
        page->addControl(OpDayNo);
        pairOptions(OpDayYes, OpDayNo);
        // The toggled signal also fires for setChecked from code, so written answers raise the
        // event as clicks do. An option being switched off is ignored, so going from No to Yes
        // emits one event, not two.
        connect(OpDayYes, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) emit OptionDayYesClicked();
        });
        connect(OpDayNo, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) emit OptionDayNoClicked();
        });
    }
    connect(Opt1, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on) return;
        // The period is asked at the moment of the answer, so setPeriodSource may be called after
        // construction. The date box is already in its new state when OptionYesClicked goes out.
        if (m_period && m_period() == 1) {
            closeDater();
        } else {
            if (txtDater) EnableControl(txtDater);
            emit DaterEnabled();
        }
        emit OptionYesClicked();
    });
    connect(Opt2, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on) return;
        closeDater();
        emit OptionNoClicked();
    });
}

// After a user's click this runs outside setQuietly; when setOptionNo causes it, it runs inside.
// DaterDisabled is emitted even if there is no date box.
void CharterQuestions::closeDater() {
    if (txtDater) {
        DisableControl(txtDater);
        txtDater->setShownText(QString());
    }
    emit DaterDisabled();
}

QList<QWidget*> CharterQuestions::tabStops() const {
    if (!Frame1) return {Opt1, Opt2};
    return {OpDayYes, OpDayNo, Opt1, Opt2};
}

QString CharterQuestions::Dater() const { return txtDater ? txtDater->shownText() : QString(); }

void CharterQuestions::setDater(const QString& text) {
    if (!txtDater) return;
    m_page->setQuietly([&] { txtDater->setShownText(text); });
}

void CharterQuestions::setOption(OptionButton* b, bool on) {
    m_page->setQuietly([&] { b->setChecked(on); });
}

// OptionYes and OptionNo can both be false while the question is unanswered, so neither may be
// taken as the opposite of the other.
bool CharterQuestions::OptionYes() const { return Opt1->isChecked(); }
void CharterQuestions::setOptionYes(bool on) { setOption(Opt1, on); }
bool CharterQuestions::OptionNo() const { return Opt2->isChecked(); }
void CharterQuestions::setOptionNo(bool on) { setOption(Opt2, on); }
std::vector<BoxChoice> CharterQuestions::ceasedAnswers() {
    return {{QStringLiteral("Yes"), QStringLiteral("1")}, {QStringLiteral("No"), QStringLiteral("0")}};
}

// Without the ceased-operation question both OptionDayYes and OptionDayNo answer false, and their
// setters do nothing.
bool CharterQuestions::OptionDayYes() const { return OpDayYes && OpDayYes->isChecked(); }
void CharterQuestions::setOptionDayYes(bool on) {
    if (OpDayYes) setOption(OpDayYes, on);
}
bool CharterQuestions::OptionDayNo() const { return OpDayNo && OpDayNo->isChecked(); }
void CharterQuestions::setOptionDayNo(bool on) {
    if (OpDayNo) setOption(OpDayNo, on);
}

// With neither first-year option chosen the date box keeps its state. Its text is left alone here,
// unlike in closeDater, so a refresh does not lose a date.
void CharterQuestions::SetLEAType(const clsGlobalParam& ctx) {
    if (txtDater) {
        if (Opt1->isChecked()) EnableControl(txtDater);
        else if (Opt2->isChecked()) DisableControl(txtDater);
    }
    if (ctx.ReportPeriod == 3 && OpDayYes) {
        OpDayYes->setEnabled(false);
        OpDayNo->setEnabled(false);
    }
}

// The untouched mask is valid but leaves cleaned empty, and that alone tells it from a real date:
// "__/__/____" gives false, "07/01/2003" gives true.
bool DaterHoldsDate(const QString& dater) {
    QString cleaned;
    return IsDaterValid(dater, &cleaned) && !cleaned.isEmpty();
}

namespace chartersave {

QString selectTrack() { return QStringLiteral("Please select a track"); }
QString daysMustBeReported() { return QStringLiteral("Days of Operation must be reported"); }
QString answerFirstYear() {
    return QStringLiteral("Please respond to the question  Is this Charter School in its First Year of Operation?");
}
QString invalidDate() { return QStringLiteral("Invalid date provided"); }
QString dateRange() {
    return QStringLiteral("Date Range should be between July 1st and June 30th of the current fiscal year.");
}

// The order decides the message: a malformed date is reported as invalid, while Yes with the mask
// left untouched passes the first check and gets the date range text from the second.
QString firstYearDateRefusal(CharterQuestions& q, EntryPage& /*page*/, int fiscalYear) {
    if (!q.OptionYes()) return QString();
    if (!IsDaterValid(q.Dater())) return invalidDate();
    if (!IsDateInFiscalYearOf(q.Dater(), fiscalYear)) return dateRange();
    return QString();
}

}  // namespace chartersave

}  // namespace pd
