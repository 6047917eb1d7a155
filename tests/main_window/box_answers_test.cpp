// A box's answers are those of the widget its window shows: every registered
// window is opened, each widget that stores a choice in a column (a check
// box, a list, an option button, a tab whose rows keep one value, a kind
// chooser) is read for the values it can store, and the value rule's answers
// for that column are the same values. Every column the value rule gives
// answers for has such a widget. The new-row dialog's record types and the
// certification questions' options are read the same way.
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "window_openings.h"

#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/FormTables.h"
#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/frmNewRec.h"
#include "exchange/frmQuestions.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/db/Statement.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace pd;
using namespace pd::test;

namespace {

using Answers = QSet<QString>;
// Upper-case table and column: the answers the widgets give.
using Seen = std::map<std::pair<QString, QString>, Answers>;

Answers asSet(const QStringList& list) { return Answers(list.begin(), list.end()); }

QString joined(const Answers& a) {
    QStringList l(a.begin(), a.end());
    l.sort();
    return l.join(", ");
}

// The columns of a table, as the working database keeps them.
QStringList columnsOf(const QString& table) {
    QStringList columns;
    db::Statement st(gAdoUtil().Conn(), QStringLiteral("SELECT name FROM pragma_table_info(?)"), {Variant(table)});
    while (st.next()) columns << QString::fromUtf8(st.textAt(0));
    return columns;
}

class BoxAnswers : public EntryWindowWalk {
protected:

    // Reads the widgets of a window that stores the rows of the tables: each
    // bound widget's answers, joined with those of the other widgets of its
    // column (the options of one group), under the table whose column it is.
    void readWidgets(QWidget* w, const QStringList& tables, Seen& seen) {
        for (QWidget* child : w->findChildren<QWidget*>()) {
            const QString column = answersColumnOf(child);
            const bool choiceBox = qobject_cast<QCheckBox*>(child) || qobject_cast<QComboBox*>(child);
            // A page's box of its column stores what it shows: it gives its answers.
            if (column.isEmpty()) {
                if (choiceBox && child->objectName().startsWith("txt"))
                    for (const QString& table : tables)
                        if (columnsOf(table).contains(child->objectName().mid(3), Qt::CaseInsensitive))
                            ADD_FAILURE() << table.toStdString() << "." << child->objectName().mid(3).toStdString()
                                          << ": the box gives no answers";
                continue;
            }
            QString table;
            for (const QString& t : tables)
                if (columnsOf(t).contains(column, Qt::CaseInsensitive)) table = t;
            if (table.isEmpty()) {
                ADD_FAILURE() << column.toStdString() << " is no column of " << tables.join(", ").toStdString();
                continue;
            }
            seen[{table.toUpper(), column.toUpper()}] += asSet(widgetAnswers(child));
        }
    }
};

TEST_F(BoxAnswers, EveryColumnTakesTheAnswersOfTheWidgetsThatStoreIt) {
    Seen seen;
    QStringList formTables;
    for (const auto& [form, o] : everyWindowOpening()) {
        SCOPED_TRACE((form + QString(" for group %1").arg(o.group)).toStdString());
        std::unique_ptr<EntryWindow> entry;
        QDialog* w = openEntryWindow(form, o, entry);
        if (!w) {
            ADD_FAILURE() << "the window did not open; boxes: " << shownBoxTexts().join(" | ").toStdString();
            continue;
        }
        const QStringList tables = QStringList{form} + formtables::childTables(form);
        formTables << tables;
        readWidgets(w, tables, seen);
        w->close();
        QApplication::processEvents();
    }
    // The new-row dialog of the charter block grant offers each kind of
    // district of the directory its own record types: a unified district's
    // charter school the resident and non-resident rows, an elementary or high
    // school district's one row of both, and the hours and days row to all.
    const std::map<QString, Answers> typesOf{{"UNIFIED", {"1", "11", "2"}}, {"ELEMENTARY", {"1", "2"}}, {"HIGH", {"1", "2"}}};
    db::Statement kinds(gAdoUtil().Conn(),
                        QStringLiteral("SELECT DISTINCT DISTRICT_TYPE FROM OVM_LEAS WHERE LEA_TYPE = 3 AND DISTRICT_TYPE IS NOT NULL"));
    QStringList kindsSeen;
    while (kinds.next()) {
        const QString kind = QString::fromUtf8(kinds.textAt(0));
        SCOPED_TRACE(kind.toStdString());
        kindsSeen << kind;
        chooseForm("ATT_CS_BG_U", {4, 99203, 9900011});
        gParam().FormNo = 45;
        gParam().DistrictType = kind;
        frmNewRec dialog;
        Seen own;
        readWidgets(&dialog, {"ATT_CS_BG_U"}, own);
        const auto expected = typesOf.find(kind);
        ASSERT_NE(expected, typesOf.end()) << "a kind of district no record types are known for";
        EXPECT_EQ(joined(own[{"ATT_CS_BG_U", "TYPE"}]).toStdString(), joined(expected->second).toStdString());
        for (const auto& [key, answers] : own) seen[key] += answers;
    }
    EXPECT_EQ(kindsSeen.size(), typesOf.size()) << kindsSeen.join(", ").toStdString();
    // The certification questions.
    {
        exchange::frmQuestions questions(gAdoUtil().Conn());
        readWidgets(&questions, {"TruvLeaNotes"}, seen);
        formTables << "TruvLeaNotes";
    }

    ASSERT_FALSE(seen.empty());
    for (const auto& [key, answers] : seen) {
        const auto& [table, column] = key;
        SCOPED_TRACE((table + "." + column).toStdString());
        const std::optional<EntryBox> box = entryBoxOf(table, column);
        ASSERT_TRUE(box.has_value()) << "the value rule knows no box of the column";
        EXPECT_EQ(joined(asSet(box->answers)).toStdString(), joined(answers).toStdString());
    }
    // Every column given answers by the rule has a widget that gives them.
    formTables.removeDuplicates();
    for (const QString& table : formTables)
        for (const QString& column : columnsOf(table)) {
            const std::optional<EntryBox> box = entryBoxOf(table, column);
            if (!box || box->answers.isEmpty()) continue;
            EXPECT_TRUE(seen.count({table.toUpper(), column.toUpper()}))
                << table.toStdString() << "." << column.toStdString() << " takes " << box->answers.join(", ").toStdString()
                << " though no widget of its windows stores it";
        }
}

}  // namespace
