#pragma once
// The revenue report window: the user chooses LEAs and worksheet programs and
// prints them, or previews one. The opening command hands it the main
// window's context and its mode: 1 county revenue limits, 2 district revenue
// limits, 3 AB 602, 4 NPS/LCI estimate. The mode decides the caption, the
// title over the LEA list, which LEAs and which programs are listed.

#include "foundation/clsGlobalParam.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace pd {

class frmRevReport : public QDialog {
public:
    explicit frmRevReport(QWidget* parent = nullptr);

    // GlobeParam: the window keeps a reference to the caller's context and
    // never writes it.
    void setGlobeParam(clsGlobalParam& context) { GParam = &context; }
    void setReportMode(int mode) { ReportMode = static_cast<std::int16_t>(mode); }

    // Loads the window and shows it modal; returns once it has closed.
    void showModal();
    void Form_Load();
    void Form_Activate();
    void cmdPrint_Click();
    void cmdPrintPreview_Click();
    void cmdClose_Click();

    // The horizontal extent in pixels for entries of these widths in twips:
    // the first width, then each wider entry's width plus 100, divided by 15,
    // every step rounded half to even.
    static int lstAddHScroll(const std::vector<double>& widthsTwips);
    // The extent last set on a list (0 before).
    int horizontalExtent(const QListWidget* list) const;

    // The log of the last print run, as handed to the status text window.
    const QString& lastLog() const { return m_log; }

    QLabel* lblLea = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* lstleas = nullptr;
    QListWidget* lstPrograms = nullptr;
    QListWidget* lstleasFields = nullptr;
    QListWidget* lstProgramsFields = nullptr;
    QLabel* lblStatus1 = nullptr;
    QPushButton* cmdPrintPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    clsGlobalParam* GParam = nullptr;
    std::int16_t ReportMode = 0;
    bool bPreview = false;

protected:
    bool event(QEvent* e) override;

private:
    // One listed LEA: its ids and name as read, beside the list entry.
    struct Lea {
        std::int32_t districtId = 0;
        std::int32_t schoolId = 0;
        QString name;
    };
    void fillLeas();
    void fillPrograms();
    void addLea(const Lea& lea, const QString& entry);
    void setHScroll(QListWidget* list);
    void endRun(const QString& message = QString());
    void runPrint();

    std::vector<Lea> m_leas;
    int m_leaExtent = 0, m_programExtent = 0;
    QString m_log;
    bool m_loaded = false;
};

}  // namespace pd
