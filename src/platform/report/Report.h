#pragma once
// A small banded report: a layout of sections (report header, page header,
// group headers, detail, group footers, page footer, report footer), each with
// labels, fields bound by name to the columns of a db::Recordset, lines and
// boxes (rectangles filled with a colour, with or without a border).
// It paints with QPainter on any paged device: a printer, the print preview or
// a PDF file. Captions, visibility and the data source can be changed at run
// time, before a render.
//
// Units are points (1/72 inch). A control's rectangle is relative to its
// section: x from the left margin, y from the section's top.
//
// Label captions may hold the placeholders "%p" (page number), "%P" (page
// count), "%d" (today, M/d/yyyy) and "%T" (the time, h:mm:ss AM/PM).
//
// A field may carry a format mask ("#,##0.00;(#,##0.00)", "0000", ...) that
// the runtime's Format applies to its value, and may show the sum of its
// column over the rows of its group (in a group header or footer) or of the
// whole report (in the report header or footer). A section may start a new
// page before it or end its page after it. A section that does not fit on what
// is left of a page starts the next one; one taller than a whole page goes on
// over the next pages, under their page headers, cut only between the lines
// of its growing texts and between its controls. A group may list child rows of a
// second row set under its header: the child rows whose link column holds the
// group row's value of the parent column.

#include "platform/files/CheckedFile.h"
#include "platform/runtime/HeldDisplay.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace pd::db {
class Recordset;
}

namespace pd::report {

enum class Align { Left, Center, Right };

struct Control {
    enum class Kind { Label, Field, Line, Box };
    QString name;
    Kind kind = Kind::Label;
    QRectF rect;             // points, relative to the section (a line runs corner to corner)
    QString caption;         // label text
    QString dataField;       // field: the data source's column, matched without regard to case
    Align align = Align::Left;
    bool visible = true;
    bool canGrow = false;    // the text wraps and the section grows to hold it
    bool bold = false;
    double fontSize = 8.0;   // points
    double lineWidth = 0.75; // points, for lines and box borders
    QColor fillColor;        // box: the fill (invalid: not filled)
    QColor borderColor;      // box: the border, drawn inside the rectangle (invalid: no border)
    QString format;          // field: the Format mask of its value (empty: the value's own text)
    // field: what its number does with decimals beyond its mask's (the
    // report's heldDecimals says how many it shows at most).
    vb::HeldDecimals held = vb::HeldDecimals::Shown;
    enum class Aggregate { None, Sum };
    Aggregate aggregate = Aggregate::None;   // field: Sum totals dataField over its group or report
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

class Section {
public:
    Section(QString name, SectionKind kind, double height = 0) : name(std::move(name)), kind(kind), height(height) {}
    QString name;
    SectionKind kind;
    double height = 0;       // points; grows with canGrow controls, never shrinks
    bool visible = true;
    QString groupField;      // group header and footer: the column whose value change starts a group
    bool newPageBefore = false;   // the section starts on a new page (unless the page is still empty)
    bool newPageAfter = false;    // the next section starts on a new page

    // Child rows (a section made by Report::addChildRows): printed once for
    // every row of childRows whose childLinkField equals the parentLinkField
    // of the group's row, right under the group's header.
    db::Recordset* childRows = nullptr;
    QString parentGroup, parentLinkField, childLinkField;

    // Controls keep their addresses while more are added: a reference that an
    // add returned stays good for the life of the section.
    std::deque<Control> controls;

    // Each add returns the new control, valid as long as the section.
    Control& addLabel(const QString& name, const QRectF& rect, const QString& caption,
                      Align align = Align::Left);
    Control& addField(const QString& name, const QRectF& rect, const QString& dataField,
                      Align align = Align::Left);
    // A line from (x1, y) to (x2, y), or any two corners.
    Control& addLine(const QString& name, double x1, double y1, double x2, double y2);
    // A rectangle filled with fill; with a border of borderWidth points when
    // border is a valid colour. Boxes and the other controls are painted in
    // the order they were added, so a text added after a box lies on it.
    Control& addBox(const QString& name, const QRectF& rect, const QColor& fill, const QColor& border = QColor(),
                    double borderWidth = 0.75);
    // Null when the section has no control of that name (case-insensitive).
    Control* control(const QString& name);
    const Control* control(const QString& name) const;

    // Moves every control whose top lies at or below y down by dy points,
    // and the section's height with them (for texts known only at run time
    // that need more room than the layout gave them).
    void moveDown(double y, double dy);
    // Makes room under the texts of the named controls, which start on one
    // line: when a text, as the report prints it, reaches within gap points
    // of the next control that stands under it, that control and everything
    // from its top down move down. Unknown names are passed over.
    void makeRoomBelow(const QStringList& names, const QString& fontFamily, double gap = 2);
};

// One text as the last render drew it (for checks and for tests).
struct DrawnText {
    int page = 0;            // 1-based
    QString section;
    QString control;
    QString text;
    QRectF rect;             // points on the page's printable area
};

// The height in points that text takes in control c as a report prints it:
// wrapped in the control's width when it can grow, one line otherwise
// (measured as the printed page measures it, at 300 dpi).
double printedTextHeight(const Control& c, const QString& text, const QString& fontFamily);

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString title;
    QPageSize pageSize{QPageSize::Letter};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{36, 36, 36, 36};   // points
    QString fontFamily;                  // empty: the application's font family
    QSize previewSize{740, 520};         // pixels of the preview window
    // Fields print what their numbers hold: decimals beyond those of a
    // field's mask are printed too, up to this many ("820.5" under "#,##0");
    // 0: every number as its mask rounds it.
    int heldDecimals = 0;

    // The text a number prints as in this report under mask: the held display
    // with the report's heldDecimals (for texts a report makes itself).
    QString printedNumber(const Variant& value, const QString& mask,
                          vb::HeldDecimals held = vb::HeldDecimals::Shown) const;
    // The text field c prints for value: empty for Null and Empty, the value's
    // own text without a mask, else printedNumber with the field's own held.
    QString printedText(const Control& c, const Variant& value) const;

    Section& reportHeader() { return *m_reportHeader; }
    Section& pageHeader() { return *m_pageHeader; }
    Section& detail() { return *m_detail; }
    Section& pageFooter() { return *m_pageFooter; }
    Section& reportFooter() { return *m_reportFooter; }
    // A group level on the column field, nested inside the groups added
    // before it. The header is named name + "Header", the footer name + "Footer".
    Section& addGroup(const QString& name, const QString& field);
    Section* groupHeader(const QString& name);
    Section* groupFooter(const QString& name);
    // A section of child rows under the header of the group named groupName
    // (added with addGroup): one band for each row of rows (not owned) whose
    // childField equals the group row's parentField, in the rows' order.
    Section& addChildRows(const QString& groupName, const QString& sectionName, db::Recordset* rows,
                          const QString& parentField, const QString& childField);

    // Every section: the report's own five, then the group headers, the
    // group footers and the child rows, each in the order they were added.
    std::vector<Section*> sections() const;
    // A section by name (case-insensitive); null when absent.
    Section* section(const QString& name);
    // A control of a section; or the first control of that name in any section.
    Control* control(const QString& sectionName, const QString& controlName);
    Control* findControl(const QString& controlName);

    // The rows the detail section repeats for. Not owned; walked from the first
    // row of its current filter and sort, and put back where it was.
    void setDataSource(db::Recordset* rows) { m_rows = rows; }
    db::Recordset* dataSource() const { return m_rows; }

    // Renders every page on the device and returns the page count (0: the
    // device did not take the pages). A printer keeps its own page size and
    // orientation; the report's margins apply. A printer set to print to a PDF
    // file writes that file through the checked writer, at the end of the
    // print run when one is open (see PrintCommandRun), else at once: a file
    // that cannot be written raises files::FileWriteError and keeps its
    // earlier content.
    int render(QPagedPaintDevice& device) { return render(device, true); }
    // Renders into a PDF file at path with the report's page size and
    // orientation, written through the checked writer; returns the page
    // count. Raises files::FileWriteError when the file cannot be written; the
    // earlier file is then kept.
    int renderToPdf(const QString& path);
    // What the last render drew, and its page count.
    const std::vector<DrawnText>& lastRender() const { return m_drawn; }
    int pageCount() const { return m_pageCount; }
    // The texts drawn on one page (every page when page is 0), in drawing order.
    QStringList drawnTexts(int page = 0) const;

    // Called when a print from the preview is asked for but no printer is
    // installed. It may show its own message and set showError to false; when
    // showError stays true the preview says that no printer is available.
    std::function<void(bool& showError)> onPrintError;

    // Shows the modal print preview over the printer (printing is done from
    // there). Nothing opens in a headless run; returns false then.
    bool preview(QPrinter& printer, QWidget* parent = nullptr);
    // The preview window preview() shows, not yet shown: its Print goes
    // through printFromPreview, its "Save as PDF" through saveAsPdf.
    std::unique_ptr<QPrintPreviewDialog> createPreview(QPrinter& printer, QWidget* parent = nullptr);

    // The print request of the preview. When the printer setup chose to print
    // to a PDF file, the report is written to that file. Otherwise, with a
    // printer installed, the print dialog and the print; without one,
    // onPrintError and its message.
    void printFromPreview(QPrinter& printer, QWidget* parent);

    // Asks for a PDF file name (the file dialog, starting at a name made from
    // the title) and writes the report there. Returns the page count; 0 when
    // cancelled or when the file could not be written (which is said).
    int saveAsPdf(QWidget* parent = nullptr);

private:
    // joinRun false: the pages are the report's own even inside a print run
    // (the preview's pages, which must be finished when the preview is drawn).
    int render(QPagedPaintDevice& device, bool joinRun);
    struct Band;
    std::vector<Band> layoutBands(QPagedPaintDevice& device, double pageHeight, double k);
    using Row = std::vector<std::pair<QString, Variant>>;
    QString fieldText(const Control& c, const Row& row) const;

    std::unique_ptr<Section> m_reportHeader, m_pageHeader, m_detail, m_pageFooter, m_reportFooter;
    std::vector<std::unique_ptr<Section>> m_groupHeaders, m_groupFooters, m_children;
    db::Recordset* m_rows = nullptr;
    std::vector<DrawnText> m_drawn;
    int m_pageCount = 0;
    bool m_printingPreview = false;   // the preview hands its printer over for the print
    std::optional<files::FileWriteError> m_printFailure;   // the preview's print did not write its file
};

// Whether at least one printer is installed on this machine. Tests may fix the
// answer (setPrinterInstalledOverride(-1) restores the real one).
bool printerInstalled();
void setPrinterInstalledOverride(int installed);
// The printer setup's "Print to File (PDF)": the printer writes a PDF file.
bool printsToPdfFile(const QPrinter& printer);

// One print command's run. While a run is open, every report rendered on a
// printer that writes a PDF file goes into that printer's one file, after the
// pages of the reports rendered before it: the first report of the run on
// that printer begins the file anew, and the file is written, whole, when the
// run ends. Runs nest; the outermost one owns the files and ends them. A file
// that cannot be written is said then, in the run that made it
// (ui::askRetryWrite: the checked writer's message, naming the file): Retry
// writes the run's document again, Cancel keeps the earlier file. Outside a
// run each report writes the file on its own.
class PrintCommandRun {
public:
    PrintCommandRun();
    ~PrintCommandRun();   // ends the run unless end() did
    PrintCommandRun(const PrintCommandRun&) = delete;
    PrintCommandRun& operator=(const PrintCommandRun&) = delete;

    // Ends the run now (a nested run leaves its files to the outermost) and
    // returns the run's log: as given, or, when a PDF file of the run was not
    // written, with a last line for each that says so. An empty log stays
    // empty.
    QString end(const QString& log = QString());

    // The PDF documents of the outermost run's reports, one for each printer
    // and file (the report layer paints on them).
    struct Files;

private:
    friend class Report;
    // The files of the open runs' outermost one; null outside a run.
    static Files* openFiles();

    PrintCommandRun* m_outer = nullptr;   // the run this one is nested in
    std::unique_ptr<Files> m_files;       // the outermost run's files
    bool m_ended = false;
};

// Called with every report that has rendered its pages, and the device it
// rendered on (tests follow what a print run printed through it); an empty
// function stops it.
void setRenderObserver(std::function<void(Report&, QPagedPaintDevice&)> observer);

// The printer that previews and prints of the program go to: the one the
// program's printer setup configures when the program provides it, otherwise
// a printer of the report layer's own.
QPrinter& programPrinter();
void setProgramPrinterProvider(std::function<QPrinter*()> provider);

}  // namespace pd::report
