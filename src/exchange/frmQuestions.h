#pragma once
// The certification questions window, "Data modification": four yes/no
// questions asked before every certified export, each Yes with a comment. OK
// shows the certification statement and stores the answers of the LEA, year
// and period in TruvLeaNotes in one transaction; Cancel abandons the export.

#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/FormValueRules.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pd::db {
class Connection;
}

namespace pd::exchange {

// Each question's option pair as the window stores it in Qn1 to Qn4: Yes (1)
// or No (0).
const std::vector<BoxChoice>& questionAnswers();
// The answers as the window stores them in TruvLeaNotes: a question's
// options'; nothing for another column (a comment takes any text).
std::optional<EntryBox> questionAnswerBox(const QString& column);

class frmQuestions : public QDialog {
    Q_OBJECT
public:
    // The connection the answers are read from and stored through.
    explicit frmQuestions(db::Connection& conn, QWidget* parent = nullptr);
    ~frmQuestions() override;

    // Set before the window is shown.
    std::int32_t CtyId = 0, distid = 0, SchId = 0, YearId = 0, PeriodId = 0;
    QString SchDistName, SchName;

    std::array<QRadioButton*, 4> optYes{};
    std::array<QRadioButton*, 4> optNo{};
    std::array<QPlainTextEdit*, 4> txtComments{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Loads the answers and shows the window modal. True when the answers were
    // stored (OK); false after Cancel or a failed save, when the export must
    // not go on.
    bool showModal();
    static void setHeadlessHook(std::function<void(frmQuestions&)> hook);

    void Form_Load();
    void optYes_Click(int n);
    void optNo_Click(int n);
    void cmdOK_Click();
    void cmdCancel_Click();

    static QString certificationStatement();
    static QString questionMessage(int n);   // n from 0

    bool saved() const { return m_saved; }

private:
    db::Connection& m_conn;
    std::unique_ptr<db::Recordset> m_notes;
    std::array<QString, 4> m_loaded;
    QString LoadState;
    bool m_saved = false;
};

}  // namespace pd::exchange
