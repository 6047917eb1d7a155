/*
 * Builds a small non-modal window with one centred, bold message line and no buttons; it neither
 * shows nor closes itself.
 */
#include "foundation/frmWait.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace pd {

frmWait::frmWait(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Please Wait ... "));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(360, 64);

    lblMsg = new QLabel(QStringLiteral("Label1"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint steers Qt towards another fixed-pitch font.
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    font.setPointSize(11);
    lblMsg->setFont(font);
    lblMsg->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(lblMsg);
}

}  // namespace pd
