// Every demo contact logs on and, in each list of their LEA menu, opens every
// form the forms grid lists for the first LEA, saves it, checks and saves it,
// and prints it to the PDF file chosen as the printer: the PDF holds the LEA
// and, in every box of the printout bound to a stored column, that column's
// value as the printout formats it. A contact whose LEA has no rows of any
// printed form first types values into one of its forms and saves them, so
// that every journey compares printed values. The county office's journey
// meets its message boxes as windows.

#include "JourneyDriver.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/infant_funding/frmInfantFunding.h"
#include "main_window/EntryScreenRegistry.h"
#include "platform/ui/NumericBox.h"

#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <optional>

using namespace pd;
using namespace pd::journey;

namespace {

// Named by the demo contact who logs on.
struct DemoUser : JourneyRow {
    int group;
    bool boxesOnScreen = false;
    // Forms the demo database holds no rows of for the contact's LEA: the
    // person types values into each and saves before the rest of the visit,
    // so that the journey has printouts to compare, among them printouts of
    // boxes that take decimals their masks do not show (form names separated
    // by ","; "" for none).
    const char* typesInto = "";
};

bool typesInto(const DemoUser& user, const QString& form) {
    return QString::fromLatin1(user.typesInto).split(QLatin1Char(','), Qt::SkipEmptyParts).contains(form, Qt::CaseInsensitive);
}

const DemoUser kDemoUsers[] = {
    {"Marla Quenby", 2, true, "ATT_SD_SUPP"},
    {"Teodor Vasquel", 2, false, "SCICS,TAXMISC"},
    {"Ines Brathwick", 3, false, "EDS_CS,ATT_SD_SUPP,ATT_CS_BG_U"},
    {"Dorian Pellham", 3},
    {"Sunniva Okorafor", 3},
    {"Ansel Marrowby", 4, false, "ATT_CS_BG_U"},
    {"Petra Hallowell", 4},
    {"Wren Tollivar", 4},
    {"Basil Okonjo", 4, false, "CS_BA"},
    {"Greta Lindqvist", 4, false, "ATT_CS_RL"},
    {"Rafael Umberly", 4},
    {"Noor Pettigrew", 4, false, "ATTCSBGCOE"},
    {"Corwin Ashdale", 5, false, "INFANTFUNDING"},
    {"Lucia Fennimore", 7, false, "TAX"},
    {"Gideon Tarrow", 7, false, "TAX"},
};

// Add New (the button given) of rows kept in several rows, as a person uses
// it: in the add-record dialog each list set to its first entry that offers
// something in the list below it (a county's choice fills the list of its
// districts), the last list's entries tried in turn with Add Record, the
// LEA's own district after every other. A refusal (its message answered OK)
// leaves the dialog up and the next entry is tried; when none is taken the
// person cancels. The form's window is made the active one again afterwards,
// as a person's click on it would.
void addNewRow(WindowPlayer& player, QWidget& window, QPushButton* addNew) {
    ASSERT_NE(addNew, nullptr);
    bool asked = false, added = false;
    QStringList refused;
    player.expectNamed(
        QStringLiteral("frmNewRec"),
        [&](QWidget& x) {
            asked = true;
            auto& d = static_cast<frmNewRec&>(x);
            const std::vector<QComboBox*> lists = {d.Combo1, d.dcoRES_COUNTY_ID, d.dcoRES_SCHOOL_DISTRICT_ID,
                                                   d.dcoSCHOOL};
            const auto usable = [](QComboBox* l) { return l->isVisible() && l->isEnabled(); };
            QComboBox* last = nullptr;
            for (size_t i = 0; i < lists.size(); ++i) {
                QComboBox* list = lists[i];
                if (!usable(list) || list->currentIndex() >= 0) continue;
                QComboBox* below = nullptr;
                for (size_t j = i + 1; j < lists.size() && !below; ++j)
                    if (usable(lists[j])) below = lists[j];
                if (!below) last = list;
                for (int entry = 0; entry < list->count(); ++entry) {
                    list->setCurrentIndex(entry);
                    QApplication::processEvents();
                    if (!below || below->count() > 0) break;
                }
            }
            const QString own = gParam().DistrictName.trimmed();
            const auto add = [&] {
                userClick(d.cmdAddNew, d.cmdAddNew->rect().center());
                QApplication::processEvents();
                if (d.isVisible()) refused << (last ? last->currentText() : QStringLiteral("(no list)"));
                added = !d.isVisible();
                return added;
            };
            if (!last) {
                if (!add()) userClick(d.cmdCancel, d.cmdCancel->rect().center());
                return;
            }
            // The LEA's own district comes last: a district is no district of
            // residence of its own, though a form of the district's own rows
            // takes it.
            std::vector<int> entries, ownEntries;
            for (int entry = 0; entry < last->count(); ++entry)
                (!own.isEmpty() && last->itemText(entry).trimmed().compare(own, Qt::CaseInsensitive) == 0 ? ownEntries
                                                                                                           : entries)
                    .push_back(entry);
            entries.insert(entries.end(), ownEntries.begin(), ownEntries.end());
            for (int entry : entries) {
                last->setCurrentIndex(entry);
                QApplication::processEvents();
                if (add()) return;
            }
            userClick(d.cmdCancel, d.cmdCancel->rect().center());
        },
        true);
    userClick(addNew, addNew->rect().center());
    EXPECT_TRUE(waitFor([&] { return player.idle(); })) << "Add New's window did not close";
    player.clear();
    EXPECT_TRUE(asked) << "Add New did not ask for the new row";
    EXPECT_TRUE(!asked || added) << "Add New took none of the entries tried: "
                                 << refused.join(QStringLiteral("; ")).toStdString() << "; boxes: "
                                 << test::shownBoxTexts().join(" | ").toStdString();
    if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE") && !refused.isEmpty())
        qInfo("Add New refused: %s", qPrintable(refused.join(QStringLiteral("; "))));
    window.activateWindow();
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }))
        << "the form's window is not active again after Add New";
}

// The page of the window's tab (0-based) shown by a click on its tab.
EntryPage& clickTab(FormWindow& w, int tab) {
    QTabBar* tabs = w.ctlTabCombo1 ? w.ctlTabCombo1->tabCtl : nullptr;
    if (tabs && tabs->isVisible() && tab < tabs->count()) userClick(tabs, tabs->tabRect(tab).center());
    EXPECT_EQ(w.currentPageIndex(), tab) << "the tab's page is not shown";
    return *w.pages().at(tab);
}

// Whether a box takes more decimals than its mask shows: a value typed there
// with them is held, and shown and printed with them ("820.5" under "#,##0").
bool takesHeldDecimals(const ui::NumericBox& box) {
    return box.decimals() > ui::NumericBox::decimalsOf(box.format());
}

// The text a person types into a box: a whole number, or, where the box takes
// more decimals than its mask shows, one that holds a decimal beyond the mask
// (11.5 under "#,##0", 11.25 under "#,##0.0").
QString typedText(const ui::NumericBox& box, int n) {
    QString text = QString::number(n);
    if (takesHeldDecimals(box))
        text += QLatin1Char('.') + QString(ui::NumericBox::decimalsOf(box.format()), QLatin1Char('2')) +
                QLatin1Char('5');
    return text;
}

// What a person types into a page. Filling an empty form: each question left
// unanswered answered "No", each list left empty set to its first entry, and
// a number typed into each open box. Changing a stored form: a number typed
// into each open box that takes decimals its mask does not show. The numbers
// hold a decimal beyond the box's mask wherever it takes one (typedText).
// Counts the boxes typed into, and among them those that hold decimals.
enum class Fill { EmptyForm, HeldDecimals };
struct Typed {
    int boxes = 0;
    int held = 0;
};
Typed fillPage(EntryPage& page, QWidget& window, Fill fill = Fill::EmptyForm) {
    if (fill == Fill::EmptyForm) {
        QSet<QWidget*> answered;
        for (QRadioButton* option : page.findChildren<QRadioButton*>()) {
            QWidget* question = option->parentWidget();
            if (!option->isVisibleTo(&window) || !option->isEnabled() || option->text() != QLatin1String("No") ||
                answered.contains(question))
                continue;
            answered.insert(question);
            bool chosen = false;
            for (QRadioButton* o : question->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                chosen |= o->isChecked();
            if (!chosen) userClick(option, option->rect().center());
        }
    }
    Typed typed;
    for (QWidget* b : page.boxes()) {
        if (!b->isEnabled() || !b->isVisibleTo(&window)) continue;
        if (auto* list = qobject_cast<QComboBox*>(b)) {
            if (fill == Fill::EmptyForm && list->currentIndex() < 0 && list->count() > 0) list->setCurrentIndex(0);
            continue;
        }
        auto* box = qobject_cast<ui::NumericBox*>(b);
        if (!box || box->isReadOnly() || (fill == Fill::HeldDecimals && !takesHeldDecimals(*box))) continue;
        userClick(box, box->rect().center());
        box->selectAll();
        QTest::keyClicks(box, typedText(*box, 11 + typed.boxes));
        ++typed.boxes;
        if (takesHeldDecimals(*box)) ++typed.held;
    }
    if (fill == Fill::EmptyForm) {
        EXPECT_GT(typed.boxes, 0) << page.objectName().toStdString() << ": no open box to type into";
    }
    return typed;
}

// The window of an infant funding form: its allocation tab keeps rows of
// their own, saved with the tab's own Save.
constexpr int kInfantAllocationTab = 1;

// A person types into a form and saves it: an empty form filled (Add New where
// the form keeps several rows, its first page filled in), and on each page of
// it every box that takes decimals its mask does not show given a number that
// holds them. The infant funding form prints the rows of its allocation tab:
// filling the empty form, the person adds a district's row there too and
// saves it with the tab's own Save. Returns the boxes typed into.
Typed typeValues(WindowPlayer& player, FormWindow& w, Fill fill) {
    Typed typed;
    if (fill == Fill::EmptyForm && w.declaration().severalRows) addNewRow(player, w, w.cmdAddNew);
    EXPECT_FALSE(w.pages().isEmpty());
    auto* infant = qobject_cast<frmInfantFunding*>(&w);
    const int pages = static_cast<int>(w.pages().size());
    for (int p = 0; p < pages; ++p) {
        if (infant && p == kInfantAllocationTab) continue;
        const Typed t = fillPage(pages > 1 ? clickTab(w, p) : *w.pages().at(p), w,
                                 p == 0 ? fill : Fill::HeldDecimals);
        if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE"))
            qInfo("%s page %d: %d boxes typed, %d holding decimals", qPrintable(gParam().formname), p + 1, t.boxes,
                  t.held);
        typed.boxes += t.boxes;
        typed.held += t.held;
    }
    if (typed.boxes == 0) return typed;
    EXPECT_TRUE(useItem(w, "mnuFile_Save")) << "Save could not be used";
    EXPECT_FALSE(w.bDirty()) << "the typed values were not saved; boxes: "
                             << test::shownBoxTexts().join(" | ").toStdString();
    if (infant && fill == Fill::EmptyForm) {
        EntryPage& allocation = clickTab(w, kInfantAllocationTab);
        addNewRow(player, w, infant->cmdRecAddNew);
        const Typed t = fillPage(allocation, w);
        typed.boxes += t.boxes;
        typed.held += t.held;
        userClick(infant->cmdRecSave, infant->cmdRecSave->rect().center());
        EXPECT_FALSE(w.bDirty()) << "the allocation row was not saved; boxes: "
                                 << test::shownBoxTexts().join(" | ").toStdString();
    }
    return typed;
}

// The number a value a printout's rows hold stands for: the value itself, or
// a printed text read back without its grouping and brackets ("(1,234.25)"
// is -1234.25). Null when it is no number.
std::optional<double> numberOf(const Variant& value) {
    QString text = value.toString().trimmed();
    bool numeric = false;
    double number = text.toDouble(&numeric);
    if (!numeric) {
        const bool negative = text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'));
        text.remove(QRegularExpression(QStringLiteral("[,()$%\\s]")));
        number = text.toDouble(&numeric);
        if (negative) number = -number;
    }
    if (!numeric) return std::nullopt;
    return number;
}

// Whether the value a printed box shows holds decimals beyond those its mask
// shows (11.5 under "#,##0"; any decimal in a box without a mask, as the
// boxes of rows printed as texts are).
bool holdsBeyondMask(const BoundBox& b) {
    const std::optional<double> number = numberOf(b.value);
    if (!number) return false;
    const double scaled = *number * std::pow(10.0, ui::NumericBox::decimalsOf(b.mask));
    return std::abs(scaled - std::round(scaled)) > 1e-7 * std::max(1.0, std::abs(scaled));
}

// The columns of a table, in capitals.
QStringList columnsOf(db::Connection& c, const QString& table) {
    QStringList out;
    auto rs = std::make_unique<db::Recordset>();
    rs->open(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'), c);
    for (; !rs->EOF(); rs->moveNext()) out << rs->value(QStringLiteral("name")).toString().toUpper();
    return out;
}

// The values stored in the form's rows for the LEA of ctx, by column (in
// capitals); none when the table is not kept by LEA and period.
std::map<QString, std::vector<Variant>> storedColumns(db::Connection& c, const QString& table, const clsGlobalParam& ctx) {
    std::map<QString, std::vector<Variant>> out;
    const QStringList columns = columnsOf(c, table);
    if (!columns.contains(QStringLiteral("COUNTY_ID")) || !columns.contains(QStringLiteral("PERIOD_ID"))) return out;
    QString where = QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
    db::Params params{Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.ReportPeriod)};
    if (columns.contains(QStringLiteral("SCHOOL_ID")) && ctx.SchoolId != 0) {
        where += QStringLiteral(" AND SCHOOL_ID = ?");
        params.push_back(Variant(ctx.SchoolId));
    }
    auto rs = std::make_unique<db::Recordset>();
    rs->open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where, c, params);
    for (; !rs->EOF(); rs->moveNext())
        for (int i = 0; i < rs->fieldCount(); ++i) {
            db::Field f = rs->field(i);
            out[f.name().toUpper()].push_back(f.value());
        }
    return out;
}

// The non-zero numbers among them (keys and dates left out).
std::vector<double> storedNumbers(const std::map<QString, std::vector<Variant>>& stored) {
    std::vector<double> out;
    for (const auto& [name, values] : stored) {
        if (name.endsWith(QLatin1String("_ID")) || name.contains(QLatin1String("KEY")) ||
            name.contains(QLatin1String("DATE")) || name == QLatin1String("FISCAL_YEAR"))
            continue;
        for (const Variant& v : values) {
            if (v.isNull() || v.isEmpty()) continue;
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (ok && d != 0.0) out.push_back(d);
        }
    }
    return out;
}

// Whether a value a printout's rows hold for a column is one the form stored
// there: the same number (a printed text read back without its grouping and
// brackets) or the same text.
bool isStored(const std::vector<Variant>& stored, const Variant& value) {
    const QString text = value.toString().trimmed();
    const std::optional<double> number = numberOf(value);
    for (const Variant& v : stored) {
        if (v.isNull() || v.isEmpty()) continue;
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (number && ok && std::abs(d - *number) <= 0.005 + 1e-9 * std::abs(d)) return true;
        if (v.toString().trimmed() == text) return true;
    }
    return false;
}

// Forms whose own File > Print has no report layout: the printing engine
// says "Not yet implemented" and prints nothing (the NPS/LCI form's
// summary is its own item).
const QSet<QString> kFormsWithoutReport = {QStringLiteral("SENPSLCI"), QStringLiteral("SECOSTPOOL")};

// Forms whose File > Print (its print choice's first option) prints the rows
// of another table than the form's own: the infant funding form's allocation
// report prints the rows of its allocation tab, each under the district it
// allocates to (SelpaAUDist) in its district box.
struct PrintedRows {
    QString table;
    QHash<QString, QString> columns;   // the printout's column: the stored one it shows
};
const QHash<QString, PrintedRows> kPrintedRows = {
    {QStringLiteral("INFANTFUNDING"),
     {QStringLiteral("InfantFundingAllocation"), {{QStringLiteral("SCHOOL_DISTRICT_ID"), QStringLiteral("SELPAAUDIST")}}}},
};

class FormsJourney : public ::testing::TestWithParam<DemoUser> {};

TEST_P(FormsJourney, EveryFormOfTheGridSavesChecksAndPrints) {
    PD_REQUIRE_PDFTOTEXT();
    const DemoUser user = GetParam();
    test::TempDir dir;
    layOutProgram(dir.path());
    ProgramRun run(dir.path(), user.boxesOnScreen ? ProgramRun::Boxes::OnScreen : ProgramRun::Boxes::Scripted);
    ASSERT_TRUE(run.logOn(QString::fromLatin1(user.name)));
    EXPECT_EQ(gParam().LogonUserGroup, user.group);
    frmMain& w = run.main();
    const QStringList lists = leaLists(w);
    ASSERT_FALSE(lists.isEmpty()) << "the LEA menu offers no list";
    int opened = 0;
    int compared = 0;   // boxes of the printouts compared with the stored rows
    // Each list of the LEA menu (attendance, taxes, ...) with its own forms.
    for (const QString& list : lists) {
        SCOPED_TRACE(list.toStdString());
        w.menuItem(list)->trigger();
        QApplication::processEvents();
        if (!run.chooseFirstLea()) {
            ADD_FAILURE() << "the forms grid stays off after the LEA is chosen";
            continue;
        }
        const bool schools = user.group == 4 || list == QLatin1String("mnuLEA_Charter_Attendance");
        const QString leaColumn = schools ? QStringLiteral("SCHOOL_NAME") : QStringLiteral("DISTRICT_NAME");
        const QString leaName = w.dgLEAModel->text(w.dgLEAModel->currentRow(), leaColumn).trimmed();

        std::map<QString, std::pair<bool, bool>> used;   // form: Save, Check/Save usable
        std::map<QString, int> heldTyped;                // form: boxes typed with decimals beyond their masks
        const std::vector<FormVisit> visits = visitEveryForm(
            run,
            [&](QWidget& x) {
                auto* fw = qobject_cast<FormWindow*>(&x);
                if (typesInto(user, gParam().formname)) {
                    if (fw) heldTyped[gParam().formname] = typeValues(run.player, *fw, Fill::EmptyForm).held;
                    else ADD_FAILURE() << "no form window to type into";
                } else if (fw && fw->hasRow()) {
                    heldTyped[gParam().formname] = typeValues(run.player, *fw, Fill::HeldDecimals).held;
                }
                auto& u = used[gParam().formname];
                u.first = useItem(x, "mnuFile_Save");
                u.second = useItem(x, "mnuFile_SaveAndCheck");
                printForm(run.player, x);
            },
            [&](const QString& form) { run.printToPdf(dir.file(form + QStringLiteral(".pdf"))); });
        EXPECT_FALSE(visits.empty()) << "the forms grid lists no form";

        for (const FormVisit& v : visits) {
            SCOPED_TRACE(v.form.toStdString());
            QStringList boxes;
            for (const ui::ShownBox& b : v.boxes) boxes << b.text;
            if (!findEntryScreenDispatch(v.form.toUpper())) {
                // A form the grid lists without an entry window of the program
                // says so, and no window opens.
                EXPECT_FALSE(v.shown);
                EXPECT_EQ(boxes, QStringList{entryScreenNotImplementedText(v.displayName)});
                EXPECT_TRUE(v.mainEnabledAfter) << "the main window stays disabled after the message";
                continue;
            }
            if (!v.shown) {
                // A form the grid lists may still not apply to the LEA; nothing else
                // may keep its window from opening.
                EXPECT_TRUE(!boxes.isEmpty() && boxes.front().startsWith(QLatin1String("This entry screen is not applicable")))
                    << "no window; boxes: " << boxes.join(" | ").toStdString();
                continue;
            }
            ++opened;
            for (const ui::ShownBox& b : v.boxes)
                EXPECT_NE(b.style & 0x70, ui::mb::Critical) << "error box: " << b.text.toStdString();
            EXPECT_TRUE(v.mainEnabledAfter) << "the main window stays disabled after the form closed";

            // A form with rows for the LEA can be saved; what it has stored prints.
            auto conn = openDatabase(dir.path());
            const PrintedRows printedRows = kPrintedRows.value(v.form.toUpper(), PrintedRows{v.form, {}});
            const QString& printedTable = printedRows.table;
            auto storedRows = storedColumns(*conn, printedTable, v.ctx);
            for (auto it = printedRows.columns.begin(); it != printedRows.columns.end(); ++it)
                storedRows[it.key()] = storedRows[it.value()];
            const std::vector<double> values = storedNumbers(storedRows);
            const auto u = used[v.ctx.formname];
            if (!values.empty()) {
                EXPECT_TRUE(u.first || u.second) << "neither Save nor Check/Save could be used";
            }
            const Variant records = conn->scalar(
                QStringLiteral("SELECT NUM_RECORD FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = ? AND "
                               "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                {Variant(v.ctx.FormNo), Variant(v.ctx.CountyID), Variant(v.ctx.DistrictID), Variant(v.ctx.SchoolId),
                 Variant(v.ctx.ReportYear), Variant(v.ctx.ReportPeriod)});
            if (records.isNull() || records.isEmpty() || records.toLong() <= 0) {
                if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE")) qInfo("%s: no records", qPrintable(v.form));
                continue;
            }
            if (kFormsWithoutReport.contains(v.form.toUpper())) {
                EXPECT_TRUE(boxes.contains(QStringLiteral("Not yet implemented"))) << boxes.join(" | ").toStdString();
                EXPECT_FALSE(QFileInfo::exists(dir.file(v.form + QStringLiteral(".pdf"))));
                continue;
            }
            const QString text = pdfText(dir.file(v.form + QStringLiteral(".pdf")));
            EXPECT_FALSE(text.isEmpty()) << "File > Print wrote no PDF; boxes: " << boxes.join(" | ").toStdString();
            if (text.isEmpty()) continue;
            if (!leaName.isEmpty()) {
                EXPECT_TRUE(text.contains(leaName, Qt::CaseInsensitive)) << "the LEA's name is not printed";
            }
            // Every box bound to a stored column shows its value, and that
            // value is the form's.
            const QStringList stored = columnsOf(*conn, printedTable);
            QStringList missing, notStored;
            int bound = 0, held = 0;
            for (const PrintedJob& job : v.printed)
                for (const BoundBox& b : job.boxes) {
                    if (!stored.contains(b.column.toUpper())) continue;
                    ++bound;
                    if (holdsBeyondMask(b)) ++held;
                    const QString where = QStringLiteral("%1.%2 (%3) \"%4\"").arg(b.section, b.control, b.column, b.text);
                    if (!showsBox(text, b)) missing << where;
                    const auto it = storedRows.find(b.column.toUpper());
                    if (it == storedRows.end() || !isStored(it->second, b.value)) notStored << where;
                }
            notStored.removeDuplicates();
            EXPECT_TRUE(notStored.isEmpty()) << v.form.toStdString() << " prints values it did not store: "
                                             << notStored.join(QStringLiteral("; ")).toStdString();
            compared += bound;
            missing.removeDuplicates();
            if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE"))
                qInfo("%s: %d reports, %d bound boxes, %d holding decimals beyond their masks, %d missing",
                      qPrintable(v.form), int(v.printed.size()), bound, held, int(missing.size()));
            EXPECT_TRUE(missing.isEmpty()) << v.form.toStdString() << " prints boxes without their stored value: "
                                           << missing.join(QStringLiteral("; ")).toStdString();
            if (!values.empty()) {
                EXPECT_GT(bound, 0) << v.form.toStdString() << ": no box of the printout shows a stored column";
            }
            // What was typed with decimals beyond its box's mask is printed
            // and compared: a printout that rounds them away fails above.
            if (heldTyped[v.ctx.formname] > 0) {
                EXPECT_GT(held, 0) << v.form.toStdString() << ": " << heldTyped[v.ctx.formname]
                                   << " boxes were typed with decimals beyond their masks, yet no printed box holds one";
            }
        }
    }
    EXPECT_GT(opened, 0);
    // A journey whose printouts compare nothing would pass a blank printout.
    EXPECT_GT(compared, 0) << "no printout of the journey shows a stored value";
}

// A box's text counts as printed only as whole words, one after the other on
// a line; a number is never found inside a year, a code or a longer number.
TEST(PrintedBox, ShowsOnlyAsWholeWords) {
    const QString page = QStringLiteral("Fiscal Year: 2002-03   P-1\n  Kindergarten   12.50   (1,234.00)\n"
                                        "Maple Run Elementary      99201\n");
    struct Case {
        const char* text;
        bool canGrow;
        bool shown;
    };
    const Case cases[] = {
        {"2", false, false},          {"2002", false, false},           {"12.5", false, false},
        {"12.50", false, true},       {"(1,234.00)", false, true},      {"1,234.00", false, false},
        {"9920", false, false},       {"99201", false, true},           {"Maple Run Elementary", false, true},
        {"Run Elementary", false, true}, {"Maple Elementary", false, false}, {"Elementary 99201", false, true},
        {"Kindergarten Maple", false, false}, {"Kindergarten Maple", true, true},
    };
    for (const Case& c : cases) {
        BoundBox box{QStringLiteral("Detail"), QStringLiteral("txt"), QStringLiteral("COLUMN"),
                     QString::fromLatin1(c.text), c.canGrow, Variant(), QString()};
        EXPECT_EQ(showsBox(page, box), c.shown) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoUsers, FormsJourney, ::testing::ValuesIn(kDemoUsers), JourneyRowName{});

}  // namespace
