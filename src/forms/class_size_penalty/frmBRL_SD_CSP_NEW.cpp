/*
 * Runs a three-tab entry window over the table BRL_SD_CSP_NEW: it loads the rows, lets them be
 * edited and stores them. The K-3 and 4-8 tabs share one recordset, rsClassSize, filled by
 * LoadGradeRecords; the schools tab works on two lists filled by LoadSmallSchools. A first edit
 * locks the other tabs, so a pending change belongs to the tab in front, and saving, cancelling or
 * closing acts on that tab. Saves and deletes pass through writeWithBookkeeping, which stores the
 * rows together with the form's check status. The letters from gradeLetters decide which grades
 * can be entered.
 */
#include "forms/class_size_penalty/frmBRL_SD_CSP_NEW.h"

#include "forms/class_size_penalty/ClassSizeBoxes.h"

#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormOpenClose.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/frmFormNote.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/HelpAccess.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/KeyText.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmBRL_SD_CSP_NEW");
const QString kTable = QStringLiteral("BRL_SD_CSP_NEW");
// The tab captions also serve as the tabs' identity: currentTab returns the caption in front, and
// the code compares it with kK3, k48 and kSmall. The tabs must be added with exactly these
// strings, or the matching branch would not be taken.
const QString kK3 = QStringLiteral("Grades K-3");
const QString k48 = classSizeGradeTabs()[0].text;
const QString kSmall = classSizeGradeTabs()[1].text;
// Compared with the current text of cboFullPeriod, so both captions come from the list that fills
// that box. Index 0 must stay the full period and index 1 the shorter one; fullPeriod relies on
// the same order.
const QString kFull = classSizeFullPeriods()[0].text;
const QString kLess = classSizeFullPeriods()[1].text;
const QString kClickAddNew = QStringLiteral("Click Add New to add a new record");

void info(const QString& text) { ui::msgBox(text, ui::mb::Information | ui::mb::OKOnly); }


// Builds an entry box from its declaration, so the limits on digits and decimals are kept in the
// declared boxes alone. The box has no parent yet; addEntryLines puts it in a tab's grid, and the
// tab then owns it.
ui::NumericBox* numberBox(const ClassSizeBox& box) {
    auto* b = new ui::NumericBox(QString::fromLatin1(box.format));
    b->setObjectName(QString::fromLatin1(box.name));
    b->setMaxDigits(box.digits);
    b->setDecimals(box.decimals);
    b->setAllowNegative(false);
    b->setFixedWidth(110);
    return b;
}

// Refuses every box whose text does not read as the number it takes, by its
// line, in one message, and puts the focus in the first; true when every box
// reads.
bool boxesRead(std::initializer_list<std::pair<const char*, ui::NumericBox*>> boxes) {
    QStringList refusals;
    ui::NumericBox* first = nullptr;
    for (const auto& [line, box] : boxes) {
        const QString refusal = box->refusal(QString::fromLatin1(line));
        if (refusal.isEmpty()) continue;
        refusals << refusal;
        if (!first) first = box;
    }
    if (!first) return true;
    ui::msgBox(ui::NumericBox::refusalOfAll(refusals), ui::mb::Exclamation | ui::mb::OKOnly);
    first->setFocus();
    return false;
}

// Pairs a declaration with the box built from it. decl is a reference, so the declaration must
// outlive the call that lays out the lines.
struct EntryLine {
    const ClassSizeBox& decl;
    ui::NumericBox* box;
};

// Entry lines from row r on: caption, bold line number, box (watched by the
// window); returns the row after the last.
int addEntryLines(QGridLayout* grid, int r, std::initializer_list<EntryLine> lines, const QFont& bold,
                  QObject* watcher) {
    // r is a grid row. Three lines starting at row 2 take rows 2, 3 and 4, and 5 is returned; the
    // caller gives that empty row the stretch, which keeps the lines together at the top of the
    // tab.
    for (const EntryLine& line : lines) {
        grid->addWidget(new QLabel(QString::fromLatin1(line.decl.caption)), r, 0);
        auto* l = new QLabel(QString::fromLatin1(line.decl.line));
        l->setFont(bold);
        grid->addWidget(l, r, 1);
        grid->addWidget(line.box, r, 2);
        // The window has to see a key before the box does: eventFilter turns on edit mode and
        // handles Enter there.
        line.box->installEventFilter(watcher);
        ++r;
    }
    return r;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QHBoxLayout* row) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // it. In this window Enter steps between the number boxes.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Makes the text of a school in the two lists: the id padded with zeros to seven digits, five
// spaces, then the name. School 123 starts with "0000123". SaveSmallSchools reads the id back from
// the first ten characters, so the id must stay in front and the gap must stay at least three
// spaces wide for a seven-digit id.
QString schoolItem(const Variant& id, const Variant& name) {
    return QStringLiteral("%1").arg(id.toLong(), 7, 10, QLatin1Char('0')) + QStringLiteral("     ") +
           vb::strOrEmpty(name);
}

}  // namespace

// Gives one letter for each grade from low to high, where kindergarten is 0: K for 0, L for 1 to
// 3, M for 4 to 8, H for 9 to 12. EnableGradeControls only asks which letters occur, so a district
// is allowed a tab or grade as soon as one of its grades falls in that band.
QString frmBRL_SD_CSP_NEW::gradeLetters(int low, int high) {
    static const QString map = QStringLiteral("KLLLMMMMMHHHH");
    // A span that is reversed or starts below 0 gives no letters, which leaves every tab's entry
    // disabled.
    if (high < low || low < 0) return QString();
    // The string is cut at the high end first and then at the low end, so low still counts from
    // the start. For low 2 and high 5, left(6) gives "KLLLMM" and mid(2) gives "LLMM". A high
    // above 12 is held to the 13 letters there are.
    return map.left(std::min(high + 1, 13)).mid(low);
}

frmBRL_SD_CSP_NEW::frmBRL_SD_CSP_NEW(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBRL_SD_CSP_NEW"));
    setModal(true);
    resize(740, 520);
    auto* outer = new QVBoxLayout(this);
    // The menus are built before anything is loaded, because the load below finds menu entries
    // through action(), which searches menuBar.
    buildMenus();
    outer->setMenuBar(menuBar);
    SSTabGrade = new QTabWidget(this);
    SSTabGrade->setObjectName(QStringLiteral("SSTabGrade"));
    outer->addWidget(SSTabGrade, 1);
    auto* k3 = new QWidget;
    auto* f48 = new QWidget;
    auto* small = new QWidget;
    SSTabGrade->addTab(k3, kK3);
    SSTabGrade->addTab(f48, k48);
    SSTabGrade->addTab(small, kSmall);
    // The rows of these tabs are kept under their grade.
    bindAnswers(f48, QStringLiteral("GRADE"), classSizeGradeTabs()[0].value);
    bindAnswers(small, QStringLiteral("GRADE"), classSizeGradeTabs()[1].value);
    buildK3(k3);
    build48(f48);
    buildSmallSchools(small);
    // The three button bars belong to the window and not to the tabs. All of them are in the
    // layout, and SSTabGrade_Click shows the one of the tab in front.
    for (QWidget* bar : {picGradKto3, picGrade4to8, picSmallSchools}) outer->addWidget(bar);
    // Connected only after the tabs are filled: QTabWidget emits currentChanged when its first tab
    // is added, and SSTabGrade_Click would then use bars and boxes that do not exist yet.
    connect(SSTabGrade, &QTabWidget::currentChanged, this, &frmBRL_SD_CSP_NEW::SSTabGrade_Click);

    // Form_Load.
    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        // From here on the window reads its own GParam: the year, period, county, district and
        // school in it key the queries and writes below.
        if (hasGlobalParam()) gParam().CopyTo(GParam);
        setWindowTitle(QStringList{GParam.FormDisplayName, GParam.FiscalYearText, GParam.PeriodText,
                                   GParam.CountyName, GParam.DistrictName}
                           .join(QStringLiteral(" \\ ")));
        CurrentWindowName = GParam.formname;
        // Must be set before SSTabGrade_Click at the end of the load, since EnableGradeControls
        // tests these letters.
        m_letters = gradeLetters(GParam.GradeEditLow, GParam.GradeEditHigh);
        if (QAction* a = action(QStringLiteral("mnuFile_SaveAndCheck"))) a->setEnabled(false);
        SetMoveButtons(false);
        cmdAddNew->setEnabled(false);
        cmdDelete->setEnabled(false);
        DisableControl(txt_FRACTION);
        EnableFind(false);
        cmdSave->setEnabled(false);
        action(QStringLiteral("mnuFile_Save"))->setEnabled(false);
        txtAVG_CLASS_ENROLL_SIZE->setEnabled(false);
        txt_NO_CLASSES_SIZE->setEnabled(false);
        LoadSmallSchools();
        // Filling the controls is not an edit; with the flag down, closing an untouched window
        // asks nothing.
        bDataChanged = false;
        // Called by hand because the first tab is already in front and no signal will come for it.
        // It shows the right bar and, with no grade or period chosen yet, leaves the K-3 controls
        // disabled.
        SSTabGrade_Click();
    });
}

frmBRL_SD_CSP_NEW::~frmBRL_SD_CSP_NEW() = default;

// Tells the user that there are no rows for the choice. While the window is not yet visible the
// message is put off, and showEvent gives it later.
void frmBRL_SD_CSP_NEW::noticeNoRows() {
    if (isVisible()) info(kClickAddNew);
    else m_noticeOnShow = true;
}

void frmBRL_SD_CSP_NEW::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    standForOwnHelp(*this);
    if (!m_noticeOnShow) return;
    // Lowered before the message is queued, so that showing the window again does not repeat it.
    m_noticeOnShow = false;
    // Over the window, once it is up (not over the main window it opens from).
    QMetaObject::invokeMethod(this, [] { info(kClickAddNew); }, Qt::QueuedConnection);
}

// Finds a menu entry by its object name, searching through the menus under menuBar. An unknown
// name gives null, and callers use the result directly, so the names they pass must match those
// set in buildMenus.
QAction* frmBRL_SD_CSP_NEW::action(const QString& name) const { return menuBar->findChild<QAction*>(name); }

void frmBRL_SD_CSP_NEW::buildMenus() {
    menuBar = new QMenuBar(this);
    // Keeps the menu bar inside the window on platforms that would otherwise move it to the
    // system's own bar.
    menuBar->setNativeMenuBar(false);
    // Sets the object name by which action() later finds the entry; an empty key leaves the entry
    // without a shortcut.
    auto add = [&](QMenu* m, const char* name, const QString& caption, const QString& key) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(QKeySequence(key));
        return a;
    };
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    connect(add(file, "mnuFile_Save", QStringLiteral("&Save"), QStringLiteral("Ctrl+S")), &QAction::triggered, this,
            &frmBRL_SD_CSP_NEW::mnuFile_Save_Click);
    add(file, "mnuFile_SaveAndCheck", QStringLiteral("Chec&k/Save"), QStringLiteral("Ctrl+K"))->setEnabled(false);
    file->addSeparator();
    connect(add(file, "mnuFile_Print", QStringLiteral("&Print"), QStringLiteral("Ctrl+P")), &QAction::triggered, this,
            &frmBRL_SD_CSP_NEW::mnuFile_Print_Click);
    connect(add(file, "mnuPrinterSetup", QStringLiteral("Printer Set&up"), QStringLiteral("Ctrl+U")),
            &QAction::triggered, this, [] {
                // The printer setup is a service that may not be installed; the entry then does
                // nothing.
                if (formWindowServices().printerSetup) formWindowServices().printerSetup();
            });
    file->addSeparator();
    connect(add(file, "mnuFile_Close", QStringLiteral("Clos&e"), QStringLiteral("Ctrl+E")), &QAction::triggered, this,
            &QDialog::close);
    QMenu* note = menuBar->addMenu(QStringLiteral("&Note"));
    connect(add(note, "mnuNote_Add", QStringLiteral("Add &Note"), QStringLiteral("Ctrl+N")), &QAction::triggered, this,
            [this] { guarded(kModule, QStringLiteral("mnuNote_Add_Click"), [&] { ShowFormNote(GParam); }); });
    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    QAction* h = help->addAction(QStringLiteral("&Help"));
    h->setObjectName(QStringLiteral("mnuHelp_Help"));
    h->setShortcut(QKeySequence(Qt::Key_F1));
    connect(h, &QAction::triggered, this, &frmBRL_SD_CSP_NEW::mnuHelp_Help_Click);
}

void frmBRL_SD_CSP_NEW::buildK3(QWidget* tab) {
    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("Select Kindergarten or Grades 1-3")), 0, 0);
    cboGrade = new QComboBox;
    cboGrade->setObjectName(QStringLiteral("cboGrade"));
    addChoices(cboGrade, classSizeGradeChoices());
    bindAnswers(cboGrade, QStringLiteral("GRADE"));
    // Starts with no grade chosen, as cboFullPeriod does with no period. Both must be chosen
    // before EnableGradeControls allows entry and rows are loaded.
    cboGrade->setCurrentIndex(-1);
    grid->addWidget(cboGrade, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Select Full Second or Less than Full Second Period")), 1, 0);
    cboFullPeriod = new QComboBox;
    cboFullPeriod->setObjectName(QStringLiteral("cboFullPeriod"));
    addChoices(cboFullPeriod, classSizeFullPeriods());
    bindAnswers(cboFullPeriod, QStringLiteral("FULL_PERIOD"));
    cboFullPeriod->setCurrentIndex(-1);
    grid->addWidget(cboFullPeriod, 1, 1, 1, 2);
    // The boxes are taken by position, so the declared order must stay class size, number of
    // classes, fraction. A change of order there would give a box the format, limits and caption
    // of another column.
    const std::span<const ClassSizeBox> boxes = classSizeK3Boxes();
    txtAVG_CLASS_ENROLL_SIZE = numberBox(boxes[0]);
    txt_NO_CLASSES_SIZE = numberBox(boxes[1]);
    txt_FRACTION = numberBox(boxes[2]);
    QFont bold = font();
    bold.setBold(true);
    const int r = addEntryLines(grid, 2,
                                {{boxes[0], txtAVG_CLASS_ENROLL_SIZE},
                                 {boxes[1], txt_NO_CLASSES_SIZE},
                                 {boxes[2], txt_FRACTION}},
                                bold, this);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(3, 1);
    // activated comes only when the user picks an entry, not from setCurrentIndex. Code that sets
    // a choice itself must therefore call LoadGradeRecords too.
    connect(cboGrade, &QComboBox::activated, this, &frmBRL_SD_CSP_NEW::cboGrade_Click);
    connect(cboFullPeriod, &QComboBox::activated, this, &frmBRL_SD_CSP_NEW::cboFullPeriod_Click);

    picGradKto3 = new QWidget(this);
    picGradKto3->setObjectName(QStringLiteral("picGradKto3"));
    auto* row = new QHBoxLayout(picGradKto3);
    row->setContentsMargins(0, 0, 0, 0);
    txtFIND = new QLineEdit(picGradKto3);
    txtFIND->setObjectName(QStringLiteral("txtFIND"));
    txtFIND->setFixedWidth(36);
    // Two characters are enough for a search, because bCheckClassSizeEntry keeps class sizes below
    // 100.
    txtFIND->setMaxLength(2);
    row->addWidget(txtFIND);
    cmdFIND = button(picGradKto3, "cmdFIND", QStringLiteral("Find"), row);
    // Takes the pointer member by reference so that one lambda can create and store each of the
    // four move buttons.
    auto move = [&](QPushButton*& b, const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        b = button(picGradKto3, name, QString(), row);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setFixedWidth(28);
    };
    move(cmdMoveFirst, "cmdMoveFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Move First"));
    move(cmdMovePrevious, "cmdMovePrevious", QStyle::SP_MediaSeekBackward, QStringLiteral("Move Previous"));
    Text2 = new QLineEdit(picGradKto3);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    // The position text is display only; without focus it is also skipped by Tab.
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setFixedWidth(60);
    Text2->setAlignment(Qt::AlignCenter);
    row->addWidget(Text2);
    move(cmdMoveNext, "cmdMoveNext", QStyle::SP_MediaSeekForward, QStringLiteral("Move Next"));
    move(cmdMoveLast, "cmdMoveLast", QStyle::SP_MediaSkipForward, QStringLiteral("Move Last"));
    cmdAddNew = button(picGradKto3, "cmdAddNew", QStringLiteral("Add New"), row);
    cmdDelete = button(picGradKto3, "cmdDelete", QStringLiteral("Delete"), row);
    row->addStretch(1);
    cmdSave = button(picGradKto3, "cmdSave", QStringLiteral("&Save"), row);
    cmdCancel = button(picGradKto3, "cmdCancel", QStringLiteral("&Cancel"), row);
    cmdCheck = button(picGradKto3, "cmdCheck", QStringLiteral("Chec&k/Save"), row);
    cmdClose = button(picGradKto3, "cmdClose", QStringLiteral("Clos&e"), row);
    cmdCancel->setEnabled(false);
    cmdCheck->setEnabled(false);
    connect(cmdFIND, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdFIND_Click);
    // Makes the next Find start again at the first row, since a continued search would miss
    // earlier rows that match the new number.
    connect(txtFIND, &QLineEdit::textChanged, this, [this] { bFindTextChanged = true; });
    connect(cmdMoveFirst, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdMoveFirst_Click);
    connect(cmdMovePrevious, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdMovePrevious_Click);
    connect(cmdMoveNext, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdMoveNext_Click);
    connect(cmdMoveLast, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdMoveLast_Click);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdAddNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmBRL_SD_CSP_NEW::build48(QWidget* tab) {
    auto* grid = new QGridLayout(tab);
    QFont bold = font();
    bold.setBold(true);
    auto* heading = new QLabel(QStringLiteral("Computations for Grades Four through Eight"));
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 3);
    // As on the K-3 tab, the order counts: pupils first, teachers second.
    const std::span<const ClassSizeBox> boxes = classSize48Boxes();
    txt_NO_PUPILS_ENROLL = numberBox(boxes[0]);
    txt_NO_FULLTIME_TEACHERS = numberBox(boxes[1]);
    const int r = addEntryLines(grid, 1, {{boxes[0], txt_NO_PUPILS_ENROLL}, {boxes[1], txt_NO_FULLTIME_TEACHERS}},
                                bold, this);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(3, 1);
    picGrade4to8 = new QWidget(this);
    picGrade4to8->setObjectName(QStringLiteral("picGrade4to8"));
    auto* row = new QHBoxLayout(picGrade4to8);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    cmdSave2 = button(picGrade4to8, "cmdSave2", QStringLiteral("&Save"), row);
    cmdCancel2 = button(picGrade4to8, "cmdCancel2", QStringLiteral("&Cancel"), row);
    cmdDelete2 = button(picGrade4to8, "cmdDelete2", QStringLiteral("&Delete"), row);
    Command8 = button(picGrade4to8, "Command8", QStringLiteral("Chec&k/Save"), row);
    cmdClose2 = button(picGrade4to8, "cmdClose2", QStringLiteral("Clos&e"), row);
    cmdCancel2->setEnabled(false);
    // Enabled by LoadGradeRecords when the 4-8 row exists.
    cmdDelete2->setEnabled(false);
    Command8->setEnabled(false);
    connect(cmdSave2, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdSave2_Click);
    connect(cmdCancel2, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdCancel2_Click);
    connect(cmdDelete2, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdDelete2_Click);
    connect(cmdClose2, &QPushButton::clicked, this, &QDialog::close);
}

void frmBRL_SD_CSP_NEW::buildSmallSchools(QWidget* tab) {
    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("Available Schools")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Excluded Small Schools")), 0, 2);
    lstAvailableSchools = new QListWidget;
    lstAvailableSchools->setObjectName(QStringLiteral("lstAvailableSchools"));
    lstSelectedSchools = new QListWidget;
    lstSelectedSchools->setObjectName(QStringLiteral("lstSelectedSchools"));
    for (QListWidget* l : {lstAvailableSchools, lstSelectedSchools}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The lists keep the order in which they are filled, by school name from the query;
        // schools moved across are added at the end until the lists are loaded again.
        l->setSortingEnabled(false);
    }
    grid->addWidget(lstAvailableSchools, 1, 0);
    grid->addWidget(lstSelectedSchools, 1, 2);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    auto arrow = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFixedWidth(40);
        arrows->addWidget(b);
    };
    arrow(cmdRightAll, "cmdRightAll", ">>");
    arrow(cmdRight, "cmdRight", ">");
    arrow(cmdLeft, "cmdLeft", "<");
    arrow(cmdLeftAll, "cmdLeftAll", "<<");
    arrows->addStretch(1);
    grid->addLayout(arrows, 1, 1);
    connect(cmdRight, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::MoveSchoolsRight);
    connect(cmdRightAll, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::MoveAllSchoolsRight);
    connect(cmdLeft, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::MoveSchoolsLeft);
    connect(cmdLeftAll, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::MoveAllSchoolsLeft);
    // A double click first selects the item it hits, so the slot for the selected schools moves
    // it. The item passed by the signal is not needed.
    connect(lstAvailableSchools, &QListWidget::itemDoubleClicked, this, &frmBRL_SD_CSP_NEW::MoveSchoolsRight);
    connect(lstSelectedSchools, &QListWidget::itemDoubleClicked, this, &frmBRL_SD_CSP_NEW::MoveSchoolsLeft);
    picSmallSchools = new QWidget(this);
    picSmallSchools->setObjectName(QStringLiteral("picSmallSchools"));
    auto* row = new QHBoxLayout(picSmallSchools);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    cmdSave3 = button(picSmallSchools, "cmdSave3", QStringLiteral("&Add/Update School(s)"), row);
    cmdCancel3 = button(picSmallSchools, "cmdCancel3", QStringLiteral("&Cancel"), row);
    cmdDelete3 = button(picSmallSchools, "cmdDelete3", QStringLiteral("&Delete"), row);
    cmdCheckSave3 = button(picSmallSchools, "cmdCheckSave3", QStringLiteral("Chec&k/Save"), row);
    cmdClose3 = button(picSmallSchools, "cmdClose3", QStringLiteral("Clos&e"), row);
    for (QPushButton* b : {cmdCancel3, cmdDelete3, cmdCheckSave3}) b->setEnabled(false);
    connect(cmdSave3, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdSave3_Click);
    connect(cmdCancel3, &QPushButton::clicked, this, &frmBRL_SD_CSP_NEW::cmdCancel3_Click);
    connect(cmdClose3, &QPushButton::clicked, this, &QDialog::close);
}

// ---- Tabs and the grade span -------------------------------------------------------

QString frmBRL_SD_CSP_NEW::currentTab() const { return SSTabGrade->tabText(SSTabGrade->currentIndex()); }

// Ends the lock set by DisableTabOptions, once an edit is stored, cancelled or replaced by a fresh
// load.
void frmBRL_SD_CSP_NEW::EnableTabs() {
    for (int i = 0; i < SSTabGrade->count(); ++i) SSTabGrade->setTabEnabled(i, true);
}

// Leaves only the tab in front enabled. While an edit is pending the user cannot leave its tab,
// and so mnuFile_Save_Click and closeEvent can tell from currentTab what has to be saved.
void frmBRL_SD_CSP_NEW::DisableTabOptions() {
    for (int i = 0; i < SSTabGrade->count(); ++i) SSTabGrade->setTabEnabled(i, i == SSTabGrade->currentIndex());
}

// Opens or closes the controls of the tab in front according to the district's grades and returns
// whether entry is allowed there. Callers load rows only on true. On the K-3 tab it also depends
// on the two choices, so it has to run after each change of them.
bool frmBRL_SD_CSP_NEW::EnableGradeControls() {
    const QString tab = currentTab();
    if (tab == kK3) {
        // Both choices are needed, and the grade must lie in the district's span: a district with
        // grades 4 to 8 has the letters "MMMMM", so neither Kindergarten nor Grades 1-3 is
        // allowed.
        const bool allowed = cboFullPeriod->currentIndex() >= 0 &&
                             ((cboGrade->currentText() == QLatin1String("Kindergarten") && m_letters.startsWith(u'K')) ||
                              (cboGrade->currentText() == QLatin1String("Grades 1-3") && m_letters.contains(u'L')));
        cmdAddNew->setEnabled(allowed);
        // With "0 of 0" there is no row to type into; the boxes stay closed until cmdAddNew_Click
        // opens them for a new one.
        const bool boxes = allowed && Text2->text() != QLatin1String("0 of 0");
        txtAVG_CLASS_ENROLL_SIZE->setEnabled(boxes);
        txt_NO_CLASSES_SIZE->setEnabled(boxes);
        // A choice that is not allowed must not leave the numbers or the position of an earlier
        // choice on the screen.
        if (!allowed) {
            for (ui::NumericBox* b : {txtAVG_CLASS_ENROLL_SIZE, txt_NO_CLASSES_SIZE, txt_FRACTION}) b->setValue(0);
            cmdDelete->setEnabled(false);
            cmdAddNew->setEnabled(false);
            SetMoveButtons(false);
            txt_FRACTION->setEnabled(false);
            cmdFIND->setEnabled(false);
            Text2->clear();
        }
        return allowed;
    }
    if (tab == k48) {
        const bool allowed = m_letters.contains(u'M');
        txt_NO_FULLTIME_TEACHERS->setEnabled(allowed);
        txt_NO_PUPILS_ENROLL->setEnabled(allowed);
        return allowed;
    }
    // Small schools are open to a district with any grade from kindergarten to 8; one with only
    // high school grades, all H, gets the whole tab disabled.
    const bool allowed = m_letters.contains(u'K') || m_letters.contains(u'L') || m_letters.contains(u'M');
    for (QWidget* w : std::initializer_list<QWidget*>{cmdLeft, cmdRight, cmdLeftAll, cmdRightAll, cmdSave3,
                                                      lstAvailableSchools, lstSelectedSchools})
        w->setEnabled(allowed);
    action(QStringLiteral("mnuFile_Save"))->setEnabled(allowed);
    return allowed;
}

// Brings the window in line with the tab in front: its button bar, the state of the Save entry and
// the controls the district's grades allow. It runs on each change of tab and once at load.
void frmBRL_SD_CSP_NEW::SSTabGrade_Click() {
    guarded(kModule, QStringLiteral("SSTabGrade_Click"), [&] {
        const QString tab = currentTab();
        picGradKto3->setVisible(tab == kK3);
        picGrade4to8->setVisible(tab == k48);
        picSmallSchools->setVisible(tab == kSmall);
        if (tab == kK3) {
            // On the K-3 tab Save is tied to an edit: SetEditMode enables it, and afterK3Edit
            // disables it again. On the other two tabs it follows the allowed grades.
            action(QStringLiteral("mnuFile_Save"))->setEnabled(false);
            if (iK3Choice[0] >= 0 && iK3Choice[1] >= 0 && (cboGrade->currentIndex() != iK3Choice[0] ||
                                                             cboFullPeriod->currentIndex() != iK3Choice[1])) {
                cboGrade->setCurrentIndex(iK3Choice[0]);
                cboFullPeriod->setCurrentIndex(iK3Choice[1]);
                if (EnableGradeControls()) LoadGradeRecords(false, 0);
            }
            EnableGradeControls();
        } else if (tab == k48) {
            iK3Choice[0] = cboGrade->currentIndex();
            iK3Choice[1] = cboFullPeriod->currentIndex();
            const bool allowed = EnableGradeControls();
            action(QStringLiteral("mnuFile_Save"))->setEnabled(allowed);
            cmdSave2->setEnabled(allowed);
            // The grades 4-8 tab has one row per district form and no choice to make, so it is
            // loaded as soon as the tab is shown.
            if (allowed) LoadGradeRecords(false, 0);
        } else {
            const bool allowed = EnableGradeControls();
            action(QStringLiteral("mnuFile_Save"))->setEnabled(allowed);
            cmdSave3->setEnabled(allowed);
        }
    });
}

// Picking a grade loads its rows at once if a period is already chosen; otherwise
// EnableGradeControls refuses and the load waits for cboFullPeriod_Click.
void frmBRL_SD_CSP_NEW::cboGrade_Click() {
    guarded(kModule, QStringLiteral("cboGrade_Click"), [&] {
        if (EnableGradeControls()) LoadGradeRecords(false, 0);
    });
}

void frmBRL_SD_CSP_NEW::cboFullPeriod_Click() {
    guarded(kModule, QStringLiteral("cboFullPeriod_Click"), [&] {
        if (EnableGradeControls() && cboGrade->currentIndex() >= 0) LoadGradeRecords(false, 0);
    });
}

// ---- Rows ------------------------------------------------------------------------------

QString frmBRL_SD_CSP_NEW::gradeCode() const {
    // The grade chosen; grades 1-3 while none is.
    const QString chosen = cboGrade->currentData().toString();
    return chosen.isEmpty() ? classSizeGradeChoices()[1].value : chosen;
}

// The FULL_PERIOD value for queries and writes: 1 only when the shorter period is chosen, and 0
// for the full period as well as for no choice.
int frmBRL_SD_CSP_NEW::fullPeriod() const { return cboFullPeriod->currentData().toString() == classSizeFullPeriods()[1].value ? 1 : 0; }

// Reads the rows of the tab in front into rsClassSize and shows one of them. On the K-3 tab these
// are the rows of the chosen grade and period; otherwise the F row, kept with FULL_PERIOD 0.
// moveLast shows the last row, and a position above 0 within the row count wins over it; with
// neither the first row is shown. The edit and search flags are reset, so an unsaved entry must be
// stored or given up before the call.
void frmBRL_SD_CSP_NEW::LoadGradeRecords(bool moveLast, long position) {
    const bool k3 = currentTab() == kK3;
    if (k3 && (cboGrade->currentText().isEmpty() || cboFullPeriod->currentText().isEmpty())) return;
    auto rs = std::make_unique<db::Recordset>();
    // Ordering by rowid keeps the positions stable between loads and normally puts a newly
    // inserted row last. Saving a new row relies on this when it reloads with moveLast.
    rs->open(QStringLiteral("SELECT * FROM BRL_SD_CSP_NEW WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? "
                            "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND GRADE = ? AND FULL_PERIOD = ? "
                            "ORDER BY rowid"),
             gAdoUtil().Conn(),
             {Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
              Variant(GParam.DistrictID), Variant(static_cast<std::int32_t>(GParam.SchoolId)),
              Variant(k3 ? gradeCode() : QStringLiteral("F")), Variant(k3 ? fullPeriod() : 0)});
    rs->disconnect();
    // The old rows are replaced only after the new ones are read; an exception from the query
    // leaves rsClassSize as it was.
    rsClassSize = std::move(rs);
    if (k3) {
        ClearGradeBoxes();
        const bool less = fullPeriod() == 1;
        if (rsClassSize->recordCount() > 0) {
            rsClassSize->moveFirst();
            if (moveLast) rsClassSize->moveLast();
            // Positions count from 1, so 0 means no wish. A position beyond the rows now stored is
            // ignored.
            if (position > 0 && position <= rsClassSize->recordCount()) rsClassSize->setAbsolutePosition(position);
            ShowCurrentRecord();
            txtAVG_CLASS_ENROLL_SIZE->setEnabled(true);
            txt_NO_CLASSES_SIZE->setEnabled(true);
            // The fraction can be typed only for the shorter period. For the full period
            // ClearGradeBoxes or the stored row supplies it and the box stays closed.
            if (less) EnableControl(txt_FRACTION);
            else DisableControl(txt_FRACTION);
            ShowRecordPosition();
            EnableFind(true);
            cmdDelete->setEnabled(true);
        } else {
            txtAVG_CLASS_ENROLL_SIZE->setEnabled(false);
            txt_NO_CLASSES_SIZE->setEnabled(false);
            if (less) txt_FRACTION->setEnabled(false);
            else DisableControl(txt_FRACTION);
            EnableFind(false);
            SetMoveButtons(false);
            Text2->setText(QStringLiteral("0 of 0"));
            cmdDelete->setEnabled(false);
            cmdSave->setEnabled(false);
            action(QStringLiteral("mnuFile_Save"))->setEnabled(false);
            noticeNoRows();
        }
        cmdAddNew->setEnabled(true);
    } else {
        // The F row reuses two columns: AVG_CLASS_ENROLL_SIZE holds the pupils and
        // FRACTION_IN_SESSION the teachers. Without a row both boxes show 0.
        const bool has = rsClassSize->recordCount() > 0;
        if (has) rsClassSize->moveFirst();
        txt_NO_PUPILS_ENROLL->setValue(has ? rsClassSize->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")).toDouble() : 0);
        txt_NO_FULLTIME_TEACHERS->setValue(has ? rsClassSize->value(QStringLiteral("FRACTION_IN_SESSION")).toDouble()
                                               : 0);
        cmdDelete2->setEnabled(has);
    }
    // What is on the screen now equals what is stored, so nothing is pending, and the next Find
    // starts at the first row.
    bAddNew = bFindHit = bFindStarted = bDataChanged = false;
}

// Copies the current row into the three K-3 boxes, with null or empty columns as 0. The recordset
// must stand on a row, so the move and find methods come back from the end or the beginning before
// they call it.
void frmBRL_SD_CSP_NEW::ShowCurrentRecord() {
    auto num = [&](const char* c) {
        const Variant v = rsClassSize->value(QString::fromLatin1(c));
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    };
    txtAVG_CLASS_ENROLL_SIZE->setValue(num("AVG_CLASS_ENROLL_SIZE"));
    txt_NO_CLASSES_SIZE->setValue(num("NO_CLASSES_SIZE"));
    txt_FRACTION->setValue(num("FRACTION_IN_SESSION"));
}

// Writes the position as "2 of 5" and enables only the moves that lead somewhere: on row 1 of 5
// next and last, on row 5 previous and first, on row 2 all four.
void frmBRL_SD_CSP_NEW::ShowRecordPosition() {
    const long p = rsClassSize->absolutePosition();
    const long n = rsClassSize->recordCount();
    Text2->setText(QStringLiteral("%1 of %2").arg(p).arg(n));
    auto set = [&](bool back, bool forward) {
        cmdMoveFirst->setEnabled(back);
        cmdMovePrevious->setEnabled(back);
        cmdMoveNext->setEnabled(forward);
        cmdMoveLast->setEnabled(forward);
    };
    // The single row is tested first because it is both first and last; the next test would
    // otherwise enable the forward moves.
    if (n == 1 && p == 1) set(false, false);
    else if (p == 1) set(false, true);
    else if (p == n) set(true, false);
    else if (n > 1 && p > 1) set(true, true);
}

void frmBRL_SD_CSP_NEW::SetMoveButtons(bool enabled) {
    for (QPushButton* b : {cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast}) b->setEnabled(enabled);
}

void frmBRL_SD_CSP_NEW::EnableFind(bool enabled) {
    txtFIND->setEnabled(enabled);
    cmdFIND->setEnabled(enabled);
}

void frmBRL_SD_CSP_NEW::ClearGradeBoxes() {
    txtAVG_CLASS_ENROLL_SIZE->setValue(0);
    txt_NO_CLASSES_SIZE->setValue(0);
    // A full period is in session for the whole time, so its fraction is set to 1 here and is
    // stored as 1 without being typed. For the shorter period 0 is a blank that
    // bCheckClassSizeEntry refuses until a fraction is entered.
    txt_FRACTION->setValue(cboFullPeriod->currentText() == kFull ? 1 : 0);
}

void frmBRL_SD_CSP_NEW::cmdMoveFirst_Click() {
    if (!rsClassSize || rsClassSize->recordCount() == 0) return;
    rsClassSize->moveFirst();
    ShowCurrentRecord();
    ShowRecordPosition();
    // Moving by hand ends a running search; the next Find begins at the first row again.
    bFindHit = bFindStarted = false;
}
void frmBRL_SD_CSP_NEW::cmdMoveLast_Click() {
    if (!rsClassSize || rsClassSize->recordCount() == 0) return;
    rsClassSize->moveLast();
    ShowCurrentRecord();
    ShowRecordPosition();
    bFindHit = bFindStarted = false;
}
void frmBRL_SD_CSP_NEW::cmdMoveNext_Click() {
    if (!rsClassSize || rsClassSize->recordCount() == 0) return;
    rsClassSize->moveNext();
    // moveNext on the last row runs past the end, where there is nothing to show, so it is brought
    // back to the last row. cmdMovePrevious_Click does the same at the beginning.
    if (rsClassSize->EOF()) rsClassSize->moveLast();
    ShowCurrentRecord();
    ShowRecordPosition();
    bFindHit = bFindStarted = false;
}
void frmBRL_SD_CSP_NEW::cmdMovePrevious_Click() {
    if (!rsClassSize || rsClassSize->recordCount() == 0) return;
    rsClassSize->movePrevious();
    if (rsClassSize->BOF()) rsClassSize->moveFirst();
    ShowCurrentRecord();
    ShowRecordPosition();
    bFindHit = bFindStarted = false;
}

// ---- Entry rules ------------------------------------------------------------------

bool frmBRL_SD_CSP_NEW::eventFilter(QObject* watched, QEvent* e) {
    auto* box = qobject_cast<ui::NumericBox*>(watched);
    if (!box) return QDialog::eventFilter(watched, e);
    const bool k3 = box == txtAVG_CLASS_ENROLL_SIZE || box == txt_NO_CLASSES_SIZE || box == txt_FRACTION;
    // Gives the box Enter leads to. For the shorter period the round is A-1, A-2, A-3 and back to
    // A-1; for the full period A-3 is closed and skipped, so A-2 leads to A-1. The two boxes of
    // grades 4-8 lead to each other, and A-2 with no period chosen leads nowhere.
    auto successor = [&]() -> QWidget* {
        if (box == txtAVG_CLASS_ENROLL_SIZE) return txt_NO_CLASSES_SIZE;
        if (box == txt_NO_CLASSES_SIZE) {
            if (cboFullPeriod->currentText() == kLess) return txt_FRACTION;
            if (cboFullPeriod->currentText() == kFull) return txtAVG_CLASS_ENROLL_SIZE;
            return nullptr;
        }
        if (box == txt_FRACTION) return txtAVG_CLASS_ENROLL_SIZE;
        return box == txt_NO_PUPILS_ENROLL ? static_cast<QWidget*>(txt_NO_FULLTIME_TEACHERS) : txt_NO_PUPILS_ENROLL;
    };
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only a key that changes the box's text is an edit: Tab, Shift+Tab,
        // arrows and shortcuts such as Ctrl+C leave the row as it is.
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!enter && !ui::editsText(*k)) return false;
        // Set before the box has handled the key, and kept even if its value ends up the same.
        // Enter counts as an edit too, which lets an unchanged row be saved again.
        bDataChanged = true;
        if (k3) SetEditMode();
        else editMode48();
        m_lastKey = enter ? 13 : (k->text().isEmpty() ? 0 : k->text().at(0).unicode());
        if (enter) {
            if (QWidget* next = successor()) next->setFocus(Qt::OtherFocusReason);
            // Enter is used up here, so neither the box nor the dialog acts on it. Other keys
            // return false below and reach the box.
            return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        m_lastKey = 0;
    }
    return false;
}

// Holds the K-3 tab on the row being edited: only the boxes, Save, Cancel and closing stay open.
// The grade, period, move and find controls are locked because using them would load or show
// another row over the unsaved entry. afterK3Edit lifts part of the lock; LoadGradeRecords or
// cmdCancel_Click restores the rest.
void frmBRL_SD_CSP_NEW::SetEditMode() {
    cmdSave->setEnabled(true);
    action(QStringLiteral("mnuFile_Save"))->setEnabled(true);
    cmdCancel->setEnabled(true);
    DisableTabOptions();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddNew, cmdDelete, cboFullPeriod, cboGrade}) w->setEnabled(false);
    for (const char* a : {"mnuFile_Print", "mnuPrinterSetup", "mnuNote_Add"}) action(QString::fromLatin1(a))->setEnabled(false);
    SetMoveButtons(false);
    EnableFind(false);
}

// The counterpart of SetEditMode for grades 4-8. Save is not touched because it is already open
// whenever the district has these grades. cmdSave2_Click and cmdCancel2_Click undo the lock.
void frmBRL_SD_CSP_NEW::editMode48() {
    DisableTabOptions();
    cmdDelete2->setEnabled(false);
    cmdCancel2->setEnabled(true);
    for (const char* a : {"mnuFile_Print", "mnuPrinterSetup", "mnuNote_Add"}) action(QString::fromLatin1(a))->setEnabled(false);
}

// Checks the K-3 values and reports the first rule broken. Size and classes must be above 0, size
// below 100 and classes below 10000, so 99 and 9999 pass while 100 and 10000 are refused.
bool frmBRL_SD_CSP_NEW::bCheckClassSizeEntry() {
    const double size = txtAVG_CLASS_ENROLL_SIZE->value();
    const double classes = txt_NO_CLASSES_SIZE->value();
    const double fraction = txt_FRACTION->value();
    if (size == 0 || classes == 0 || size < 0 || classes < 0 || fraction < 0) {
        info(QStringLiteral("Invalid data. Cannot save"));
        return false;
    }
    if (size >= 100) {
        info(QStringLiteral("Average Class Enrollment Size cannot have more than two digits"));
        return false;
    }
    if (classes >= 10000) {
        info(QStringLiteral("Number of Classes of this Size cannot have more than four digits"));
        return false;
    }
    // For the shorter period the fraction must lie strictly between the ends: 0.5 passes, 0 and 1
    // do not. For the full period it is not tested here, as its box is closed to typing.
    if (cboFullPeriod->currentText() == kLess && !(fraction > 0 && fraction < 1)) {
        info(QStringLiteral("Fraction of period in session for less than full second period should be greater than 0 "
                            "and less than 1"));
        return false;
    }
    return true;
}

// Finds the next row whose class size equals the number typed. With sizes 20, 25, 20 and a search
// for 20, the first click stops at row 1 and the second at row 3; the third finds no more, reports
// the search completed and stays on row 3. The click after that starts over at row 1.
void frmBRL_SD_CSP_NEW::cmdFIND_Click() {
    guarded(kModule, QStringLiteral("cmdFIND_Click"), [&] {
        if (!rsClassSize || rsClassSize->recordCount() == 0) return;
        // The search value must be a whole number; anything else finds nothing.
        bool ok = false;
        const int wanted = txtFIND->text().trimmed().toInt(&ok);
        // Kept so that a search without a match can return to the row the user was on.
        const long remembered = rsClassSize->absolutePosition();
        if (!bFindStarted) {
            rsClassSize->moveFirst();
            bFindStarted = true;
        } else {
            // A continued search steps off the current row first, or it would find the same match
            // again.
            rsClassSize->moveNext();
        }
        if (bFindTextChanged) {
            rsClassSize->moveFirst();
            bFindTextChanged = false;
        }
        bool found = false;
        // Compares the stored size with a whole number, so a row of 20.5 is found by neither 20
        // nor 21. Text that is not a number skips the loop and ends as not found.
        for (; ok && !rsClassSize->EOF(); rsClassSize->moveNext())
            if (rsClassSize->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")).toDouble() == wanted) {
                found = true;
                break;
            }
        if (found) {
            bFindHit = true;
        } else {
            // The wording depends on whether this search has already had a match: running out
            // after one is the end of the search, not a miss.
            info(bFindHit ? QStringLiteral("Average Class Enrollment Size search completed")
                          : QStringLiteral("Average Class Enrollment Size was not found"));
            rsClassSize->setAbsolutePosition(remembered);
            bFindHit = bFindStarted = false;
        }
        ShowCurrentRecord();
        ShowRecordPosition();
    });
}

// ---- Writing ------------------------------------------------------------------------

bool frmBRL_SD_CSP_NEW::storedRowsChecked() {
    bool checked = false;
    guarded(kModule, QStringLiteral("storedRowsChecked"), [&] {
        db::Params params;
        const QString rows = formRowsWhere(GParam, params);
        checked = formstatus::passedCheck(gAdoUtil().Conn(), formstatus::keyOf(GParam)) &&
                  gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW WHERE ") + rows +
                                               QStringLiteral(" AND CERT_KEY IS NULL"),
                                           params).toLong() == 0;
    });
    return checked;
}

// The common path for the window's writes. The caller passes the statements as change, and
// applyFormChange runs them along with the form's own bookkeeping. checkedNow is true for saves
// and false for deletes. The result tells whether the rows were stored; callers reload and leave
// edit mode only on true.
bool frmBRL_SD_CSP_NEW::writeWithBookkeeping(const QString& procedure,
                                             const std::function<void(db::Connection&)>& change, bool checkedNow) {
    QString notChecked;   // why the form is stored but not recorded as checked
    const bool ok = guarded(kModule, procedure, [&] {
        notChecked.clear();
        // The form's Save is its check; a Delete runs none.
        FormChange c;
        c.table = QStringLiteral("BRL_SD_CSP_NEW");
        c.rowsWhere = formRowsWhere(GParam, c.rowsParams);
        c.keyRows = true;
        c.origin = this;
        c.step = formstatus::CheckStep::Save;
        c.recorded = checkedNow ? FormChange::Recorded::Checked : FormChange::Recorded::Deleted;
        c.rowWords = classSizeRowWords();
        c.writeRows = [&](db::Connection& conn) {
            change(conn);
            return true;
        };
        // A refusal text does not mean a failed write: the rows are stored, but the form is not
        // recorded as checked. The user is shown the reason and the method still returns true.
        notChecked = applyFormChange(gAdoUtil().Conn(), GParam, c).valueRefusal;
    });
    if (!ok) {
        ui::msgBox(QStringLiteral("The data has not been saved."), ui::mb::Exclamation | ui::mb::OKOnly);
    } else if (!notChecked.isEmpty()) {
        ui::msgBox(notChecked, ui::mb::Exclamation | ui::mb::OKOnly);
    }
    return ok;
}

// Starts a new K-3 row on the screen only; nothing is written before cmdSave_Click, which reads
// bAddNew to choose between insert and update.
void frmBRL_SD_CSP_NEW::cmdAddNew_Click() {
    bAddNew = true;
    // Remembers the row that was shown, for Cancel to return to; 0 means there was none.
    gSavedPosition = rsClassSize && rsClassSize->recordCount() > 0 ? rsClassSize->absolutePosition() : 0;
    Text2->setText(QStringLiteral("New"));
    txtAVG_CLASS_ENROLL_SIZE->setEnabled(true);
    txt_NO_CLASSES_SIZE->setEnabled(true);
    if (cboFullPeriod->currentText() == kLess) EnableControl(txt_FRACTION);
    else DisableControl(txt_FRACTION);
    ClearGradeBoxes();
    SetEditMode();
    // Counts as a change before any key is pressed, so closing the window now asks whether to
    // save.
    bDataChanged = true;
    txtAVG_CLASS_ENROLL_SIZE->setFocus();
}

// Leaves edit mode after a save or a cancel. It does not restore Add New, Delete, Find and the
// move buttons, since these depend on the rows: LoadGradeRecords sets them after a save,
// cmdCancel_Click after a cancel.
void frmBRL_SD_CSP_NEW::afterK3Edit(bool) {
    cmdCancel->setEnabled(false);
    cmdSave->setEnabled(false);
    action(QStringLiteral("mnuFile_Save"))->setEnabled(false);
    EnableTabs();
    cboFullPeriod->setEnabled(true);
    cboGrade->setEnabled(true);
    for (const char* a : {"mnuFile_Print", "mnuPrinterSetup", "mnuNote_Add"}) action(QString::fromLatin1(a))->setEnabled(true);
}

// Stores the K-3 entry as a new row or over the current one. A row has no id of its own here:
// within its grade and period it is known by class size and fraction. The method therefore refuses
// a second row with the same pair and finds the row to update by its old pair.
void frmBRL_SD_CSP_NEW::cmdSave_Click() {
    // Every early return below leaves this false, and AskSaveK3OnClose takes that as a refused
    // save and keeps the window open.
    bK3SaveOK = false;
    if (!boxesRead({{"A-1 Average Class Enrollment Size", txtAVG_CLASS_ENROLL_SIZE},
                    {"A-2 Number of Classes of this Size", txt_NO_CLASSES_SIZE},
                    {"A-3 Fraction of period in session", txt_FRACTION}}))
        return;
    if (!bCheckClassSizeEntry()) return;
    const double size = txtAVG_CLASS_ENROLL_SIZE->value();
    const double classes = txt_NO_CLASSES_SIZE->value();
    const double fraction = txt_FRACTION->value();
    const db::Params key = {Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
                            Variant(GParam.DistrictID), Variant(static_cast<std::int32_t>(GParam.SchoolId)),
                            Variant(gradeCode()), Variant(fullPeriod())};
    const QString keyWhere = QStringLiteral(
        " WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
        "GRADE = ? AND FULL_PERIOD = ?");
    // True only for a change to an existing row. The old values and the position are read now,
    // before the reload replaces the recordset.
    const bool hasCurrent = !bAddNew && rsClassSize && rsClassSize->recordCount() > 0 && !rsClassSize->EOF();
    const double oldSize = hasCurrent ? rsClassSize->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")).toDouble() : 0;
    const double oldFraction = hasCurrent ? rsClassSize->value(QStringLiteral("FRACTION_IN_SESSION")).toDouble() : 0;
    const double oldClasses = hasCurrent ? rsClassSize->value(QStringLiteral("NO_CLASSES_SIZE")).toDouble() : 0;
    const long position = hasCurrent ? rsClassSize->absolutePosition() : 0;
    // Another row of this grade and period with the same size and fraction.
    db::Params p = key;
    p.push_back(Variant(size));
    p.push_back(Variant(fraction));
    QString other = QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW") + keyWhere +
                    QStringLiteral(" AND AVG_CLASS_ENROLL_SIZE = ? AND FRACTION_IN_SESSION = ?");
    // The row being changed must not clash with itself, so its old pair is left out of the count.
    // With rows of size 20 and 25, both with fraction 1, changing 25 to 20 counts one clash, while
    // saving 25 again counts none.
    if (hasCurrent) {
        other += QStringLiteral(" AND NOT (AVG_CLASS_ENROLL_SIZE = ? AND FRACTION_IN_SESSION = ?)");
        p.push_back(Variant(oldSize));
        p.push_back(Variant(oldFraction));
    }
    long clash = 0;
    if (!guarded(kModule, QStringLiteral("cmdSave_Click"), [&] { clash = gAdoUtil().Conn().scalar(other, p).toLong(); }))
        return;
    if (clash > 0) {
        info(bAddNew ? QStringLiteral("Record already exists. Cannot save")
                     : QStringLiteral("Record already exists. Cannot update"));
        return;
    }
    // All three values count here, the number of classes included, although that number is not
    // part of what identifies the row.
    if (hasCurrent && size == oldSize && fraction == oldFraction && classes == oldClasses && storedRowsChecked()) {
        // The entries are the stored ones, checked as they stand: nothing to write.
        LoadGradeRecords(false, position);
        afterK3Edit(true);
        bK3SaveOK = true;
        return;
    }
    const bool added = bAddNew;
    const bool unchanged = hasCurrent && size == oldSize && fraction == oldFraction && classes == oldClasses;
    // Unchanged rows that no check recorded (an import left them so, or a
    // Delete since) are recorded as checked with nothing written.
    const bool stored = writeWithBookkeeping(QStringLiteral("cmdSave_Click"), [&](db::Connection& conn) {
        // Writing no rows is intended here: the call to writeWithBookkeeping still records the
        // form as checked.
        if (unchanged) return;
        if (added) {
            db::Params v = key;
            // The values follow the column list of the INSERT: first the seven key values, then
            // size, classes and fraction.
            v.insert(v.end(), {Variant(size), Variant(classes), Variant(fraction)});
            conn.execute(QStringLiteral("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                                        "SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, "
                                        "NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         v);
        } else {
            // The markers are filled from left to right: the new values for SET, the key, and last
            // the old size and fraction that pick out the row.
            db::Params v = {Variant(size), Variant(classes), Variant(fraction)};
            v.insert(v.end(), key.begin(), key.end());
            v.insert(v.end(), {Variant(oldSize), Variant(oldFraction)});
            conn.execute(QStringLiteral("UPDATE BRL_SD_CSP_NEW SET AVG_CLASS_ENROLL_SIZE = ?, NO_CLASSES_SIZE = ?, "
                                        "FRACTION_IN_SESSION = ?") +
                             keyWhere + QStringLiteral(" AND AVG_CLASS_ENROLL_SIZE = ? AND FRACTION_IN_SESSION = ?"),
                         v);
        }
    }, true);
    // After a failed write the entry stays on the screen in edit mode, to be saved again or
    // cancelled.
    if (!stored) return;
    // A new row is shown by going to the last row; a changed one is shown again at its old
    // position.
    LoadGradeRecords(added, added ? 0 : position);
    afterK3Edit(true);
    bK3SaveOK = true;
    bFindStarted = false;
    cmdAddNew->setFocus();
}

// Gives up the K-3 entry and shows the stored row again from rsClassSize, without a new query. If
// there are no rows the boxes are closed as after an empty load.
void frmBRL_SD_CSP_NEW::cmdCancel_Click() {
    ClearGradeBoxes();
    if (rsClassSize && rsClassSize->recordCount() > 0) {
        // Has to come before bAddNew is cleared below, as only a cancelled new row goes back to
        // the remembered position.
        if (bAddNew && gSavedPosition > 0) rsClassSize->setAbsolutePosition(gSavedPosition);
        ShowCurrentRecord();
        txtAVG_CLASS_ENROLL_SIZE->setEnabled(true);
        txt_NO_CLASSES_SIZE->setEnabled(true);
        if (cboFullPeriod->currentText() == kLess) EnableControl(txt_FRACTION);
        else DisableControl(txt_FRACTION);
        ShowRecordPosition();
        cmdDelete->setEnabled(true);
        EnableFind(true);
    } else {
        txtAVG_CLASS_ENROLL_SIZE->setEnabled(false);
        txt_NO_CLASSES_SIZE->setEnabled(false);
        DisableControl(txt_FRACTION);
        EnableFind(false);
        Text2->setText(QStringLiteral("0 of 0"));
        noticeNoRows();
    }
    bAddNew = bDataChanged = false;
    afterK3Edit(false);
    // SetEditMode locked this button, and afterK3Edit leaves it locked.
    cmdAddNew->setEnabled(true);
    bFindStarted = false;
}

// Tells deleteCurrent whether the row to be deleted is the last class row and excluded schools
// would be left behind without one. A small district may keep excluded schools without class rows,
// so the answer there is false.
bool frmBRL_SD_CSP_NEW::GiveLastMainRecordMessage() {
    if (GParam.SmallDistrict) return false;
    bool result = true;
    guarded(kModule, QStringLiteral("GiveLastMainRecordMessage"), [&] {
        const db::Params d = {Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
                              Variant(GParam.DistrictID)};
        const QString base = QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? "
                                            "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?");
        db::Params withSchool = d;
        withSchool.push_back(Variant(static_cast<std::int32_t>(GParam.SchoolId)));
        const long classRows = gAdoUtil().Conn().scalar(base + QStringLiteral(" AND SCHOOL_ID = ? AND GRADE IN ('K','O','F')"), withSchool).toLong();
        // Class rows are counted under the form's school id, but the S rows for the whole
        // district, because each of them carries the id of the excluded school. One class row and
        // three S rows give true; two class rows give false.
        result = classRows == 1 &&
                 gAdoUtil().Conn().scalar(base + QStringLiteral(" AND GRADE = 'S'"), d).toLong() > 0;
    });
    return result;
}

// Deletes the current row of the K-3 or 4-8 tab after asking. Returns true only when the row is
// gone and the tab reloaded; no row, the answer No or a failed write gives false and changes
// nothing on the screen.
bool frmBRL_SD_CSP_NEW::deleteCurrent(bool k3) {
    if (!rsClassSize || rsClassSize->recordCount() == 0 || rsClassSize->EOF()) return false;
    const bool withSchools = GiveLastMainRecordMessage();
    const QString question = withSchools ? QStringLiteral("This will delete the excluded necessary schools.\r"
                                                          "Do you really want to delete?")
                                         : QStringLiteral("Do you really want to delete?");
    if (ui::msgBox(question, ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo, QStringLiteral("Delete?")) != ui::Answer::Yes)
        return false;
    // Taken from the row as it was read, in the order of the markers in the DELETE below. Size and
    // fraction belong to it because several rows can share the grade and period.
    const db::Params row = {rsClassSize->value(QStringLiteral("FISCAL_YEAR")), rsClassSize->value(QStringLiteral("PERIOD_ID")),
                            rsClassSize->value(QStringLiteral("COUNTY_ID")), rsClassSize->value(QStringLiteral("SCHOOL_DISTRICT_ID")),
                            rsClassSize->value(QStringLiteral("SCHOOL_ID")), rsClassSize->value(QStringLiteral("GRADE")),
                            rsClassSize->value(QStringLiteral("FULL_PERIOD")), rsClassSize->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")),
                            rsClassSize->value(QStringLiteral("FRACTION_IN_SESSION"))};
    const bool ok = writeWithBookkeeping(k3 ? QStringLiteral("cmdDelete_Click") : QStringLiteral("cmdDelete2_Click"),
                                         [&](db::Connection& conn) {
        // Both deletes run in one change, so the excluded schools go together with the last class
        // row they depend on.
        if (withSchools)
            conn.execute(QStringLiteral("DELETE FROM BRL_SD_CSP_NEW WHERE SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND "
                                        "COUNTY_ID = ? AND PERIOD_ID = ? AND GRADE = 'S'"),
                         {Variant(GParam.DistrictID), Variant(GParam.ReportYear), Variant(GParam.CountyID),
                          Variant(GParam.ReportPeriod)});
        conn.execute(QStringLiteral("DELETE FROM BRL_SD_CSP_NEW WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? "
                                    "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND GRADE = ? AND FULL_PERIOD = ? AND "
                                    "AVG_CLASS_ENROLL_SIZE = ? AND FRACTION_IN_SESSION = ?"),
                     row);
    }, false);
    if (!ok) return false;
    // The S rows are gone, so the lists must be filled again to show those schools as available.
    if (withSchools) LoadSmallSchools();
    LoadGradeRecords(false, 0);
    return true;
}

void frmBRL_SD_CSP_NEW::cmdDelete_Click() {
    if (deleteCurrent(true)) cmdAddNew->setFocus();
}

void frmBRL_SD_CSP_NEW::cmdDelete2_Click() { deleteCurrent(false); }

// Stores the grades 4-8 entry. The district has one such row, so an existing one is updated and a
// missing one inserted; both numbers must be above 0. bGrade48SaveRefused is raised on every way
// out that stores nothing, and closeEvent reads it to keep the window open.
void frmBRL_SD_CSP_NEW::cmdSave2_Click() {
    if (!boxesRead({{"B-1 Total number of pupils enrolled", txt_NO_PUPILS_ENROLL},
                    {"B-2 Total number of full-time equivalent classroom teachers", txt_NO_FULLTIME_TEACHERS}})) {
        bGrade48SaveRefused = true;
        return;
    }
    const double pupils = txt_NO_PUPILS_ENROLL->value();
    const double teachers = txt_NO_FULLTIME_TEACHERS->value();
    if (pupils == 0 || teachers == 0 || pupils < 0 || teachers < 0) {
        info(QStringLiteral("Invalid data. Cannot save"));
        bGrade48SaveRefused = true;
        return;
    }
    const bool has = rsClassSize && rsClassSize->recordCount() > 0;
    const db::Params key = {Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
                            Variant(GParam.DistrictID), Variant(static_cast<std::int32_t>(GParam.SchoolId))};
    // Kept as read from the row and not taken from the boxes, which already hold the new numbers;
    // the UPDATE finds the row by them.
    const Variant oldPupils = has ? rsClassSize->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")) : Variant();
    const Variant oldTeachers = has ? rsClassSize->value(QStringLiteral("FRACTION_IN_SESSION")) : Variant();
    const bool ok = writeWithBookkeeping(QStringLiteral("cmdSave2_Click"), [&](db::Connection& conn) {
        if (has) {
            db::Params v = {Variant(pupils), Variant(teachers)};
            v.insert(v.end(), key.begin(), key.end());
            v.insert(v.end(), {oldPupils, oldTeachers});
            conn.execute(QStringLiteral("UPDATE BRL_SD_CSP_NEW SET AVG_CLASS_ENROLL_SIZE = ?, NO_CLASSES_SIZE = 0, "
                                        "FRACTION_IN_SESSION = ? WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? "
                                        "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND GRADE = 'F' AND FULL_PERIOD = 0 "
                                        "AND AVG_CLASS_ENROLL_SIZE = ? AND FRACTION_IN_SESSION = ?"),
                         v);
        } else {
            // The grade F, the period 0 and the number of classes 0 are fixed in the statement, so
            // only the five key values, the pupils and the teachers are passed.
            db::Params v = key;
            v.insert(v.end(), {Variant(pupils), Variant(teachers)});
            conn.execute(QStringLiteral("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                        "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
                                        "FRACTION_IN_SESSION) VALUES (?, ?, ?, ?, ?, 'F', 0, ?, 0, ?)"),
                         v);
        }
    }, true);
    if (!ok) {
        bGrade48SaveRefused = true;
        return;
    }
    // The recordset must hold the stored row again, because the next save takes its old values
    // from it and Cancel shows its numbers.
    LoadGradeRecords(false, 0);
    EnableTabs();
    cmdCancel2->setEnabled(false);
    for (const char* a : {"mnuFile_Print", "mnuPrinterSetup", "mnuNote_Add"}) action(QString::fromLatin1(a))->setEnabled(true);
    bDataChanged = false;
    bGrade48SaveRefused = false;
}

// Puts the stored numbers back from rsClassSize, or 0 where there is no row, and lifts the lock
// set by editMode48.
void frmBRL_SD_CSP_NEW::cmdCancel2_Click() {
    bDataChanged = false;
    EnableTabs();
    cmdCancel2->setEnabled(false);
    const bool has = rsClassSize && rsClassSize->recordCount() > 0;
    txt_NO_PUPILS_ENROLL->setValue(has ? rsClassSize->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")).toDouble() : 0);
    txt_NO_FULLTIME_TEACHERS->setValue(has ? rsClassSize->value(QStringLiteral("FRACTION_IN_SESSION")).toDouble() : 0);
    if (has) cmdDelete2->setEnabled(true);
    for (const char* a : {"mnuFile_Print", "mnuPrinterSetup", "mnuNote_Add"}) action(QString::fromLatin1(a))->setEnabled(true);
}

// ---- Small schools -------------------------------------------------------------------

void frmBRL_SD_CSP_NEW::LoadSmallSchools() {
    const QString eligible = QStringLiteral(
        "SELECT SCHOOL_ID, SCHOOL_NAME FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
        "AND DISTRICT_TYPE IN ('ELEMENTARY', 'UNIFIED') AND CHARTER_ID = 'N' AND STAT_TYPE = 'OPEN' AND SCHL_TYPE IN "
        "('ELEMENTARY', 'MIDDLE')");
    const QString excluded = QStringLiteral(
        "IN (SELECT SCHOOL_ID FROM BRL_SD_CSP_NEW WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND "
        "SCHOOL_DISTRICT_ID = ?) ORDER BY SCHOOL_NAME ASC");
    // Three values for the school conditions, then four for the inner query. Both lists use the
    // same seven, as their statements differ only in the text between the two parts.
    const db::Params p = {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.DistrictID),
                          Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
                          Variant(GParam.DistrictID)};
    auto fill = [&](QListWidget* list, const QString& sql) {
        list->clear();
        db::Recordset rs;
        rs.open(sql, gAdoUtil().Conn(), p);
        for (; !rs.EOF(); rs.moveNext())
            list->addItem(schoolItem(rs.value(QStringLiteral("SCHOOL_ID")), rs.value(QStringLiteral("SCHOOL_NAME"))));
    };
    // Joins to "SCHOOL_ID NOT IN (...)"; the second list uses the same ending without NOT.
    fill(lstAvailableSchools, eligible + QStringLiteral(" AND SCHOOL_ID > 0 AND SCHOOL_ID NOT ") + excluded);
    fill(lstSelectedSchools, eligible + QStringLiteral(" AND SCHOOL_ID ") + excluded);
    cmdCancel3->setEnabled(false);
    bDataChanged = false;
    EnableTabs();
}

// Moves schools between the lists on the screen only; SaveSmallSchools writes the result. With
// nothing selected, or an empty list under all, it returns before edit mode is turned on.
void frmBRL_SD_CSP_NEW::moveSelected(QListWidget* from, QListWidget* to, bool all) {
    bool any = false;
    for (int i = 0; i < from->count(); ++i) any = any || all || from->item(i)->isSelected();
    if (!any) return;
    DisableTabOptions();
    cmdCancel3->setEnabled(true);
    bDataChanged = true;
    if (all) {
        // The texts are copied because clear() deletes the items of the list.
        for (int i = 0; i < from->count(); ++i) to->addItem(from->item(i)->text());
        from->clear();
        return;
    }
    // Goes from the end so that taking an item out does not shift those still to be looked at. The
    // moved schools therefore arrive in reverse order: with A and C selected, C is added before A.
    for (int i = from->count() - 1; i >= 0; --i)
        if (from->item(i)->isSelected()) {
            to->addItem(from->item(i)->text());
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete from->takeItem(i);
        }
}

void frmBRL_SD_CSP_NEW::MoveSchoolsRight() { moveSelected(lstAvailableSchools, lstSelectedSchools, false); }
void frmBRL_SD_CSP_NEW::MoveAllSchoolsRight() { moveSelected(lstAvailableSchools, lstSelectedSchools, true); }
void frmBRL_SD_CSP_NEW::MoveSchoolsLeft() { moveSelected(lstSelectedSchools, lstAvailableSchools, false); }
void frmBRL_SD_CSP_NEW::MoveAllSchoolsLeft() { moveSelected(lstSelectedSchools, lstAvailableSchools, true); }

// Replaces the district's excluded schools with those in the right-hand list. Returns false when
// refused or failed, with the lists and the pending flag left alone, so that closeEvent keeps the
// window open.
bool frmBRL_SD_CSP_NEW::SaveSmallSchools() {
    ui::HourglassGuard hourglass;
    const db::Params d = {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.ReportPeriod),
                          Variant(GParam.DistrictID)};
    // The order of the markers here is year, county, period, district, and d is filled to match;
    // the INSERT below uses a different order.
    const QString where = QStringLiteral(" WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ?");
    long rows = 0;
    if (!guarded(kModule, QStringLiteral("SaveSmallSchools"), [&] {
            rows = gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW") + where, d).toLong();
        }))
        return false;
    // A district that is not small must have at least one row of the form stored before schools
    // can be excluded.
    if (rows == 0 && GParam.SmallDistrict == 0) {
        // Refused: the lists keep the user's choice, still unsaved.
        info(QStringLiteral("Records not saved for Class Size Penalties.\r\nCannot perform this operation now"));
        return false;
    }
    QList<std::int32_t> schools;
    // Takes the id back out of the list text: the first ten characters of school 123 are "0000123"
    // and three spaces, which trim and convert to 123.
    for (int i = 0; i < lstSelectedSchools->count(); ++i)
        schools << lstSelectedSchools->item(i)->text().left(10).trimmed().toInt();
    const bool ok = writeWithBookkeeping(QStringLiteral("SaveSmallSchools"), [&](db::Connection& conn) {
        // All S rows are removed and the chosen schools inserted anew, which covers additions and
        // removals alike. An empty list just leaves the district without excluded schools.
        conn.execute(QStringLiteral("DELETE FROM BRL_SD_CSP_NEW") + where + QStringLiteral(" AND GRADE = 'S'"), d);
        for (std::int32_t school : schools)
            conn.execute(QStringLiteral("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                        "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
                                        "FRACTION_IN_SESSION) VALUES (?, ?, ?, ?, ?, 'S', 0, 0, 0, 0)"),
                         {Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
                          Variant(GParam.DistrictID), Variant(school)});
    }, true);
    if (!ok) return false;
    info(lstAvailableSchools->count() == 0 && lstSelectedSchools->count() == 0 ? QStringLiteral("No record(s) to save")
                                                                                : QStringLiteral("Record(s) saved"));
    bDataChanged = false;
    cmdCancel3->setEnabled(false);
    EnableTabs();
    return true;
}

void frmBRL_SD_CSP_NEW::cmdSave3_Click() {
    if (SaveSmallSchools()) LoadSmallSchools();
}

void frmBRL_SD_CSP_NEW::cmdCancel3_Click() {
    guarded(kModule, QStringLiteral("cmdCancel3_Click"), [&] { LoadSmallSchools(); });
}

// ---- Menus and closing -------------------------------------------------------------------

void frmBRL_SD_CSP_NEW::mnuFile_Save_Click() {
    const QString tab = currentTab();
    if (tab == kK3) cmdSave_Click();
    else if (tab == k48) cmdSave2_Click();
    else SaveSmallSchools();
}

void frmBRL_SD_CSP_NEW::mnuFile_Print_Click() {
    guarded(kModule, QStringLiteral("mnuFile_Print_Click"), [&] {
        // Counts the rows under the form's own school id, for any grade, so that an empty form
        // gives a message and not a printout.
        const long n = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? "
                           "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
            {Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
             Variant(GParam.DistrictID), Variant(static_cast<std::int32_t>(GParam.SchoolId))}).toLong();
        if (n == 0) {
            info(QStringLiteral("No records to print"));
            return;
        }
        QString table = kTable;
        mPrintForm(GParam, table, false);
    });
}

void frmBRL_SD_CSP_NEW::mnuHelp_Help_Click() {
    const QString tab = currentTab();
    ShowHelpSecondary(1, tab == kK3 ? 53 : tab == k48 ? 54 : 118);
}

// Returns whether the window may close. No gives up the entry and lets it close; Yes lets it close
// only if the entry passes the check and cmdSave_Click stored it.
bool frmBRL_SD_CSP_NEW::AskSaveK3OnClose() {
    if (ui::msgBox(QStringLiteral("Do you want to save the data?"), ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo,
                   QStringLiteral("Save Data?")) != ui::Answer::Yes)
        return true;
    if (!bCheckClassSizeEntry()) return false;
    cmdSave_Click();
    return bK3SaveOK;
}

// Asks about an unsaved edit on the tab in front, saves it if wanted, and keeps the window open
// when the save is refused.
void frmBRL_SD_CSP_NEW::closeEvent(QCloseEvent* e) {
    // Once a close has gone through, a further close event is accepted without asking again.
    if (m_closing) {
        e->accept();
        return;
    }
    if (!bDataChanged) {
        e->accept();
        return;
    }
    const QString tab = currentTab();
    bool goOn = true;
    if (tab == kK3) {
        goOn = AskSaveK3OnClose();
    } else if (ui::msgBox(QStringLiteral("Do you want to save the data?"), ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo,
                          QStringLiteral("Save Data?")) == ui::Answer::Yes) {
        if (tab == k48) {
            cmdSave2_Click();
            goOn = !bGrade48SaveRefused;
        } else {
            goOn = SaveSmallSchools();
        }
    }
    if (!goOn) {
        // The edit is still unsaved, so the flag is set again whatever the refused save did to it,
        // and the next attempt to close asks once more.
        bDataChanged = true;
        e->ignore();
        return;
    }
    bDataChanged = false;
    bGrade48SaveRefused = false;
    // Every change stored its keys and status row; a form left without rows
    // has its status reset.
    AfterFormClose(GParam);
    if (GParam.NumRecord == 0) ValidateDeleteFormStatus(GParam);
    m_closing = true;
    e->accept();
}

// Esc makes a QDialog call reject, which by itself would hide the window without a close event.
// Going through close() puts Esc through the same question about unsaved data.
void frmBRL_SD_CSP_NEW::reject() { close(); }

void frmBRL_SD_CSP_NEW::showModal() {
    // Under a headless message script the window is only shown and the call returns at once;
    // otherwise it waits until the window is closed.
    if (ui::MsgBoxScript::headless()) {
        show();
        return;
    }
    ui::execWaiting(*this);
}

}  // namespace pd
