/*
 * Shows a recordset in a table view while keeping the set's own position as the current row. Cells
 * are read through a clone of the set, so painting can jump between rows without moving the set.
 * The current row travels both ways: a move of the set goes to the view through notifyMoved and
 * syncView, and a click in the view goes to the set through onViewCurrentChanged, with m_syncing
 * stopping the echo. Code that moves the set directly has to call notifyMoved afterwards, and
 * refresh after rows have come or gone. Column settings live here and are turned into section
 * sizes by applyLayout.
 */
#include "main_window/RecordsetModel.h"

#include "platform/runtime/Variant.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace pd {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

RecordsetModel::~RecordsetModel() = default;

// A closed set is treated like none and leaves an empty model. The set is not owned: it must stay
// alive until another set or null is bound.
void RecordsetModel::bind(db::Recordset* rs) {
    beginResetModel();
    m_rs = (rs && rs->isOpen()) ? rs : nullptr;
    m_reader.reset();
    if (m_rs) {
        m_reader = m_rs->clone();
        // The filter and sort are applied to the clone too, because rows are matched by position
        // alone: row 4 of the clone has to be the same record as row 4 of the set.
        if (!m_rs->filter().isEmpty()) m_reader->setFilter(m_rs->filter());
        if (!m_rs->sort().isEmpty()) m_reader->setSort(m_rs->sort());
    }
    resetColumns();
    endResetModel();
    // Neither a row nor the -1 of "no current row", so the next move does not repaint the arrow of
    // a row from the former set.
    m_shownCurrent = -2;
    if (m_view) {
        applyLayout();
        syncView();
    }
}

// Starts the columns afresh, so captions, widths and masks have to be set again after each bind;
// refresh does not come here and keeps them.
void RecordsetModel::resetColumns() {
    m_columns.clear();
    if (!m_rs) return;
    const int n = m_rs->fieldCount();
    m_columns.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        m_columns[static_cast<size_t>(i)].name = m_rs->fieldInfo(i).name;
    }
}

int RecordsetModel::columnIndex(const QString& name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    // The overloads that take a name pass this -1 on, and the range checks behind them then ignore
    // the call or return the empty result.
    return -1;
}

QString RecordsetModel::columnName(int column) const {
    return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(column)].name
                                                                      : QString();
}

void RecordsetModel::setCaption(int column, const QString& caption) {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
    m_columns[static_cast<size_t>(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordsetModel::setCaption(const QString& name, const QString& caption) {
    setCaption(columnIndex(name), caption);
}

QString RecordsetModel::caption(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return QString();
    const Column& c = m_columns[static_cast<size_t>(column)];
    return c.caption.isEmpty() ? c.name : c.caption;
}

// Zero hides the column, a positive width is a lower bound that captions and values may exceed,
// and a negative one leaves the sizing to the contents.
void RecordsetModel::setWidth(int column, int twips) {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
    m_columns[static_cast<size_t>(column)].width = twips;
    applyLayout();
}

void RecordsetModel::setWidth(const QString& name, int twips) {
    setWidth(columnIndex(name), twips);
}

int RecordsetModel::width(int column) const {
    return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(column)].width
                                                                      : -1;
}

int RecordsetModel::width(const QString& name) const {
    return width(columnIndex(name));
}

void RecordsetModel::setVisible(int column, bool visible) {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
    m_columns[static_cast<size_t>(column)].visible = visible;
    applyLayout();
}

bool RecordsetModel::isColumnVisible(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return false;
    const Column& c = m_columns[static_cast<size_t>(column)];
    return c.visible && c.width != 0;
}

void RecordsetModel::setNumberFormat(int column, const QString& mask) {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
    m_columns[static_cast<size_t>(column)].mask = mask;
    // The mask is applied when a cell is read, so the view only has to be told to read again. With
    // no rows there would be no valid index to name.
    if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void RecordsetModel::setNumberFormat(const QString& name, const QString& mask) {
    setNumberFormat(columnIndex(name), mask);
}

QString RecordsetModel::numberFormat(int column) const {
    return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(column)].mask
                                                                      : QString();
}

int RecordsetModel::twipsToPixels(int twips, const QWidget* view) {
    const int dpi = view ? view->logicalDpiX() : 96;
    // Adding 720, half of 1440, rounds to the nearest pixel: 1000 twips at 96 dpi is 66.67 and
    // gives 67.
    return (twips * (dpi > 0 ? dpi : 96) + 720) / 1440;
}

void RecordsetModel::attachView(QTableView* view) {
    if (m_view == view) {
        applyLayout();
        syncView();
        return;
    }
    // Detaches from the former view's selection, which could otherwise still move the set.
    if (m_view && m_view->selectionModel()) disconnect(m_view->selectionModel(), nullptr, this, nullptr);
    m_view = view;
    if (!m_view) return;
    // Setting a model gives the view a new selection model, so this must come before the connect
    // below.
    if (m_view->model() != this) m_view->setModel(this);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onViewCurrentChanged(current); });
    m_shownCurrent = -2;
    applyLayout();
    syncView();
}

void RecordsetModel::applyLayout() {
    if (!m_view || m_view->model() != this) return;
    QHeaderView* h = m_view->horizontalHeader();
    QFont headerFont = h->font();
    headerFont.setBold(true);
    const QFontMetrics hm(headerFont);
    const QFontMetrics fm(m_view->font());
    // Measuring reads every cell it covers, so at most 50 rows are looked at to keep large sets
    // quick.
    const int rows = std::min(rowCount(), 50);
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        const Column& c = m_columns[static_cast<size_t>(i)];
        const bool hide = !c.visible || c.width == 0;
        m_view->setColumnHidden(i, hide);
        if (hide) continue;
        // The caption always fits; the values of the first rows fit as far as
        // a column may grow.
        const int captionWidth = hm.horizontalAdvance(caption(i)) + 20;
        int contentWidth = 0;
        for (int r = 0; r < rows; ++r) contentWidth = std::max(contentWidth, fm.horizontalAdvance(text(r, i)) + 16);
        int w = 0;
        if (c.width > 0) {
            const int set = twipsToPixels(c.width, m_view);
            // Values may widen the column up to 360 pixels, or up to the set width if that is
            // larger. With 100 set, a caption of 80 and values of 500, the result is 360; with 400
            // set it is 400.
            w = std::max({set, captionWidth, std::min(contentWidth, std::max(set, 360))});
        } else {
            // Automatic widths stay between 48 and 360 pixels: a caption of 40 and values of 30
            // give 48.
            w = std::clamp(std::max(captionWidth, contentWidth), 48, 360);
        }
        h->resizeSection(i, w);
    }
}

// Puts the clone on a row before its cells are read; every cell access depends on it. Model rows
// count from 0 and set positions from 1, hence the added one. False means no such row or a failed
// read, which callers show as an empty cell.
bool RecordsetModel::readRow(int row) const {
    if (!m_reader || row < 0) return false;
    try {
        if (row >= m_reader->recordCount()) return false;
        // Skipped when the clone is already there, so reading several cells of one row costs a
        // single move.
        if (m_reader->absolutePosition() != row + 1) m_reader->setAbsolutePosition(row + 1);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

QString RecordsetModel::text(int row, int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || !readRow(row)) return QString();
    try {
        const Variant v = m_reader->cell(column);
        if (v.isNull() || v.isEmpty()) return QString();
        const QString& mask = m_columns[static_cast<size_t>(column)].mask;
        if (!mask.isEmpty() && v.isNumeric()) return vb::format(v, mask);
        return vb::strOrEmpty(v);
    } catch (const VbError&) {
        return QString();
    }
}

QString RecordsetModel::text(int row, const QString& name) const {
    return text(row, columnIndex(name));
}

int RecordsetModel::currentRow() const {
    if (!m_rs) return -1;
    try {
        const long p = m_rs->absolutePosition();
        // Positions below 1 stand for no current record and become -1.
        return p >= 1 ? static_cast<int>(p - 1) : -1;
    } catch (const VbError&) {
        return -1;
    }
}

bool RecordsetModel::setCurrentRow(int row) {
    if (!m_rs || row < 0 || row >= rowCount()) return false;
    // An error raised by this move goes on to the caller, unlike in onViewCurrentChanged, where it
    // is swallowed.
    m_rs->setAbsolutePosition(row + 1);
    notifyMoved();
    return true;
}

void RecordsetModel::notifyMoved() {
    syncView();
    const int row = currentRow();
    // The arrow is drawn from currentRow, so both the row that loses it and the row that gains it
    // need a repaint. The old row may lie beyond the end after rows have gone, hence the range
    // check.
    const int before = m_shownCurrent;
    m_shownCurrent = row;
    if (before >= 0 && before < rowCount()) emit headerDataChanged(Qt::Vertical, before, before);
    if (row >= 0) emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRowChanged(row);
}

void RecordsetModel::syncView() {
    if (!m_view || m_view->model() != this || !m_view->selectionModel()) return;
    const int row = currentRow();
    // Changing the selection makes the view report a new current row; while this is set,
    // onViewCurrentChanged ignores that report.
    m_syncing = true;
    if (row < 0) {
        m_view->selectionModel()->clear();
    } else {
        // Keeps the column the user was in, and falls back to the first visible one when there is
        // none or it is hidden. If every column is hidden, column 0 is used.
        int col = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
        if (col < 0 || m_view->isColumnHidden(col)) {
            col = 0;
            while (col < columnCount() && m_view->isColumnHidden(col)) ++col;
            if (col >= columnCount()) col = 0;
        }
        const QModelIndex idx = index(row, col);
        m_view->selectionModel()->setCurrentIndex(
            idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(idx);
    }
    m_syncing = false;
}

void RecordsetModel::onViewCurrentChanged(const QModelIndex& current) {
    if (m_syncing || !m_rs || !current.isValid()) return;
    if (current.row() == currentRow()) return;
    try {
        m_rs->setAbsolutePosition(current.row() + 1);
    } catch (const VbError&) {
        return;
    }
    // Same repaint and signal as notifyMoved, but without syncView, since the view is already on
    // the row.
    const int before = m_shownCurrent;
    m_shownCurrent = current.row();
    if (before >= 0 && before < rowCount()) emit headerDataChanged(Qt::Vertical, before, before);
    emit headerDataChanged(Qt::Vertical, current.row(), current.row());
    emit currentRowChanged(current.row());
}

void RecordsetModel::refresh() {
    const int row = currentRow();
    beginResetModel();
    m_reader.reset();
    if (m_rs) {
        // A new clone replaces the old one, with the set's present filter and sort, so that its
        // positions match the set again.
        m_reader = m_rs->clone();
        if (!m_rs->filter().isEmpty()) m_reader->setFilter(m_rs->filter());
        if (!m_rs->sort().isEmpty()) m_reader->setSort(m_rs->sort());
    }
    endResetModel();
    applyLayout();
    (void)row;
    // The reset cleared the view's selection; this restores it from the set's position.
    syncView();
}

// For changed values in an existing row; when rows are added or removed, refresh is needed
// instead.
void RecordsetModel::rowChanged(int row) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    // In a table no cell has children, so a valid parent has no rows.
    if (parent.isValid() || !m_reader) return 0;
    try {
        return static_cast<int>(m_reader->recordCount());
    } catch (const VbError&) {
        return 0;
    }
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid()) return QVariant();
    // The tooltip repeats the cell's text, which lets a value cut off by the column width be read
    // in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return text(idx.row(), idx.column());
    if (role == Qt::TextAlignmentRole) {
        if (!readRow(idx.row())) return QVariant();
        try {
            const Variant v = m_reader->cell(idx.column());
            // Numbers go to the right; texts, even those that spell a number, and unreadable cells
            // go to the left.
            if (v.isNumeric() && !v.isString()) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        } catch (const VbError&) {
        }
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole) return caption(section);
        return QVariant();
    }
    // The record selector: an arrow on the set's current row.
    if (role == Qt::DisplayRole) return section == currentRow() ? QStringLiteral("\u25B6") : QString();
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return QVariant();
}

}  // namespace pd
