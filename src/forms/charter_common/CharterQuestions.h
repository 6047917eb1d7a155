#pragma once
// The two questions on the first page of the charter attendance forms:
//   "Is this Charter School in its First Year of Operation?" (Opt1 "Yes",
//   Opt2 "No") with the date instruction commenced in the masked date box
//   txtDater (the page's box for the column Dater, tag "Z"), and
//   "Did the charter school cease operation during the current fiscal year?"
//   (OpDayYes, OpDayNo) in Frame1, which stands above the page's scrolled
//   area and never scrolls.
// Answering "Yes" to the first enables the date box; "No" disables it and
// empties it to "__/__/____". Each answer chosen (by a click, or by code
// writing True to a property while it was not chosen) raises its event; the
// window answers the ceased-operation events. Writing False clears an answer
// and raises nothing. Every property write keeps the page's setting flag up
// while it runs and lowers it before it returns, so a change the write causes
// raises no PropChanged while the user's next edit does.
//
// No answer has a column of its own: the window derives the first-year answer
// from Dater and stores the ceased-operation answer as OptionDay.

#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/EntryPage.h"
#include "forms/charter_common/OptionButton.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QFrame;
class QLabel;

namespace pd {

namespace ui {
class MaskedDateBox;
}

class CharterQuestions : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the page: the ceased-operation question in a
    // frame above the scrolled area (unless ceaseQuestion is false: the form
    // has none, and Frame1, OpDayYes and OpDayNo stay null), the first-year
    // options in the cell (row, column) of the page's grid. The page's box
    // txtDater must exist.
    CharterQuestions(EntryPage* page, int firstYearRow, int optionsColumn, bool ceaseQuestion = true);

    // The ceased-operation question's options and the values OptionDay holds
    // for them: Yes (1) and No (0).
    static std::vector<BoxChoice> ceasedAnswers();

    // The report period of the window that shows the page. When set, "Yes"
    // chosen in P-1 (period 1) disables the date box and empties it, as "No"
    // does; unset, "Yes" always enables it.
    void setPeriodSource(std::function<int()> period) { m_period = std::move(period); }

    QString Dater() const;
    void setDater(const QString& text);
    bool OptionYes() const;
    void setOptionYes(bool on);
    bool OptionNo() const;
    void setOptionNo(bool on);
    bool OptionDayYes() const;
    void setOptionDayYes(bool on);
    bool OptionDayNo() const;
    void setOptionDayNo(bool on);

    // Applies the answers to the page: the date box follows the first-year
    // answer (enabled for Yes, disabled without being emptied for No); in the
    // Annual period both ceased-operation options are disabled.
    void SetLEAType(const clsGlobalParam& ctx);

    // The controls, in the order they take the focus before the page's boxes.
    QList<QWidget*> tabStops() const;

    QFrame* Frame1 = nullptr;
    QLabel* lblCease = nullptr;
    OptionButton* OpDayYes = nullptr;
    OptionButton* OpDayNo = nullptr;
    QLabel* lblFirstYear = nullptr;
    OptionButton* Opt1 = nullptr;
    OptionButton* Opt2 = nullptr;
    ui::MaskedDateBox* txtDater = nullptr;

signals:
    void OptionYesClicked();
    void OptionNoClicked();
    void OptionDayYesClicked();
    void OptionDayNoClicked();
    // The date box was opened by "Yes", or emptied and closed by "No" (or
    // "Yes" in P-1).
    void DaterEnabled();
    void DaterDisabled();

private:
    void setOption(OptionButton* b, bool on);
    void closeDater();
    EntryPage* m_page;
    std::function<int()> m_period;
};

// The empty date of the masked date box.
inline const QString kNoDate = QStringLiteral("__/__/____");

// Checks the typed date instruction commenced: with every "_" read as a blank,
// the untouched mask passes; otherwise the text must be a real month/day/year
// date whose month, day and year are the numbers typed (so 02/30/2003 and
// 13/05/2003 fail). On success *cleaned (when given) receives the text without
// blanks, as the box should show it.
bool IsDaterValid(const QString& dater, QString* cleaned = nullptr);

// True for a date text from July 1 of fiscalYear to June 30 of the next year.
bool IsDateInFiscalYearOf(const QString& text, int fiscalYear);

// True when the date box holds a real date (the first-year answer is Yes).
bool DaterHoldsDate(const QString& dater);

// The refusals of a charter record's save, as the charter windows show them.
namespace chartersave {
QString selectTrack();
QString daysMustBeReported();
QString answerFirstYear();
QString invalidDate();
QString dateRange();
// The first-year date check of a save on the answers' page: empty when it
// passes (no Yes, or a real date of the fiscal year), else the refusal.
QString firstYearDateRefusal(CharterQuestions& q, EntryPage& page, int fiscalYear);
}  // namespace chartersave

// A page that carries the charter questions: its answers, by name.
class CharterAnswers {
public:
    CharterQuestions* questions() const { return m_questions; }
    QString Dater() const { return m_questions->Dater(); }
    void setDater(const QString& text) { m_questions->setDater(text); }
    bool OptionYes() const { return m_questions->OptionYes(); }
    void setOptionYes(bool on) { m_questions->setOptionYes(on); }
    bool OptionNo() const { return m_questions->OptionNo(); }
    void setOptionNo(bool on) { m_questions->setOptionNo(on); }
    bool OptionDayYes() const { return m_questions->OptionDayYes(); }
    void setOptionDayYes(bool on) { m_questions->setOptionDayYes(on); }
    bool OptionDayNo() const { return m_questions->OptionDayNo(); }
    void setOptionDayNo(bool on) { m_questions->setOptionDayNo(on); }

protected:
    CharterQuestions* m_questions = nullptr;
};

}  // namespace pd
