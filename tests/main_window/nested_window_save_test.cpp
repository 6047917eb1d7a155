// A window that an entry window opens over itself to keep rows of the same
// form (its child rows, with the form's status row) leaves what the user has
// typed in the window beneath as typed: every entry window of the catalog is
// opened for its LEA (one without a stored row saved first, as the buttons
// that open such windows ask), a box on its shown page typed in, and each
// button of its own pressed; every entry window that shows over it is found
// so and worked in as a user works: a row typed in and saved (a row added
// first where it holds none), a row deleted, or only looked at and closed.
// Back beneath, the typing stands, the window is still changed, and its Save
// stores the typed value.
#include "window_openings.h"
#include "window_user.h"

#include "edit_check/ServerClient.h"
#include "entry_screen_services/FormWindow.h"
#include "platform/components/ComponentLoader.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pd;
using namespace pd::test;

namespace {

// What the user does in the window shown over the form window.
struct NestedAct {
    const char* what;
    std::function<void(FormWindow&)> act;
};

const std::vector<NestedAct>& nestedActs() {
    static const std::vector<NestedAct> acts = {
        {"a row typed in and saved",
         [](FormWindow& w) {
             if (!w.hasRow() && w.cmdAddNew) addNew(w.cmdAddNew);
             const QList<ui::NumericBox*> boxes = typableBoxes(w.currentPage());
             ASSERT_FALSE(boxes.isEmpty()) << "no box to type in";
             type(boxes.front(), "7");
             ASSERT_TRUE(w.Save()) << shownBoxTexts().join(" | ").toStdString();
         }},
        {"a row deleted",
         [](FormWindow& w) {
             ASSERT_TRUE(w.hasRow());
             ui::MsgBoxScript::push(ui::Answer::Yes);
             ASSERT_TRUE(w.Delete()) << shownBoxTexts().join(" | ").toStdString();
         }},
        {"only looked at", [](FormWindow&) {}},
    };
    return acts;
}

// The buttons a form window adds to the ones every form window has.
QList<QPushButton*> ownButtons(FormWindow& w) {
    const QSet<QPushButton*> common = {w.cmdRecalculate, w.cmdEditCheck,    w.cmdDelete,   w.cmdCancel,
                                       w.cmdClose,       w.cmdMoveFirst,    w.cmdMovePrevious,
                                       w.cmdMoveNext,    w.cmdMoveLast,     w.cmdAddNew};
    QList<QPushButton*> out;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (!common.contains(b) && b->isVisible() && b->isEnabled()) out << b;
    return out;
}

// How many of the window's stored rows hold the value in the column.
long storedWith(FormWindow& w, const QString& column, double value) {
    const clsGlobalParam& c = w.GParam;
    return gAdoUtil()
        .Conn()
        .scalar("SELECT COUNT(*) FROM " + w.declaration().table + " WHERE " + column +
                    " = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND "
                    "SCHOOL_ID = ?",
                {Variant(value), Variant(c.CountyID), Variant(c.DistrictID), Variant(c.ReportYear),
                 Variant(c.ReportPeriod), Variant(static_cast<std::int32_t>(c.SchoolId))})
        .toLong();
}

class NestedWindowSave : public EntryWindowWalk {
protected:
    void SetUp() override {
        EntryWindowWalk::SetUp();
        // The Save's calculation and check: the build's server libraries.
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
    }
    void TearDown() override {
        FormWindow::headlessHook() = nullptr;
        restoreLibraryDir();
        EntryWindowWalk::TearDown();
    }
};

TEST_F(NestedWindowSave, WhatIsTypedBeneathStandsThroughEveryWindowShownOverAFormWindow) {
    QStringList found;   // "window > window shown over it"
    int typed = 100;
    for (const auto& [form, o] : everyWindowOpening()) {
        const QString name = form + QString(" for group %1").arg(o.group);
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<EntryWindow> entry;
        ASSERT_TRUE(ComponentStatus(2002, o.period));
        auto* beneath = qobject_cast<FormWindow*>(openEntryWindow(form, o, entry));
        if (!beneath) continue;   // a window of its own kind opens no entry window over it
        // The buttons that open a form's further windows ask for its stored row.
        if (!beneath->hasRow() && !beneath->declaration().severalRows) {
            ui::MsgBoxScript::clear();
            beneath->Save();
        }
        for (QPushButton* button : ownButtons(*beneath)) {
            SCOPED_TRACE(button->objectName().toStdString());
            for (const NestedAct& a : nestedActs()) {
                SCOPED_TRACE(a.what);
                const QList<ui::NumericBox*> boxes = typableBoxes(beneath->currentPage());
                if (boxes.isEmpty()) break;
                ui::NumericBox* box = boxes.front();
                const QString text = QString::number(++typed);
                type(box, text);
                ASSERT_TRUE(beneath->bDirty());
                QString shownOver;
                FormWindow::headlessHook() = [&](FormWindow& over) {
                    shownOver = over.objectName();
                    ui::MsgBoxScript::clear();
                    a.act(over);
                    if (over.isVisible()) over.close();
                };
                ui::MsgBoxScript::clear();
                button->click();
                pump();
                FormWindow::headlessHook() = nullptr;
                if (shownOver.isEmpty()) {
                    beneath->Cancel();   // the button opens no entry window
                    break;
                }
                if (!found.contains(beneath->objectName() + " > " + shownOver))
                    found << beneath->objectName() + " > " + shownOver;
                EXPECT_DOUBLE_EQ(box->value(), text.toDouble());
                EXPECT_TRUE(beneath->bDirty());
                ui::MsgBoxScript::clear();
                ASSERT_TRUE(beneath->Save()) << shownBoxTexts().join(" | ").toStdString();
                EXPECT_GE(storedWith(*beneath, box->objectName().mid(3), text.toDouble()), 1)
                    << box->objectName().toStdString() << " " << text.toStdString() << " not stored";
            }
        }
        ui::MsgBoxScript::clear();
        beneath->close();
        pump();
    }
    // The walk found the windows that keep a form's child rows.
    found.sort();
    EXPECT_EQ(found, (QStringList{"frmAttCoe > frmAeCoe", "frmAttCsBgCoe > frmAttCoeBgADA"}));
}

}  // namespace
