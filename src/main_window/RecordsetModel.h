#pragma once
// A table model over a db::Recordset for the grids of the main window.
//
// The model does not own the row set. Its columns are the set's fields in their
// order; each column has a caption (the field name until one is set), a width in
// twips (0 hides the column, -1 leaves the view's default) and a number format
// (a mask of vb::format, such as "00" or "0000000"). Rows are read through a
// clone of the set, so showing the grid never moves the set's own current row.
//
// The grid's current row follows the set: attachView() binds a QTableView so that
// choosing a row in the view moves the set, and moving the set from code followed
// by notifyMoved() moves the view. Every move of the set made through the model,
// or announced to it, emits currentRowChanged, the place to hang the row-change
// handling of a grid.

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include <QTableView>

namespace pd {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);
    ~RecordsetModel() override;

    // Binds the model to rs (null unbinds). The column settings start afresh
    // from the set's fields, as a grid that takes its columns from a new source.
    void bind(db::Recordset* rs);
    void unbind() { bind(nullptr); }
    db::Recordset* recordset() const { return m_rs; }
    bool isBound() const { return m_rs != nullptr; }

    // Columns by position (0-based) or by name (letter case ignored; -1 when absent).
    int columnIndex(const QString& name) const;
    QString columnName(int column) const;

    void setCaption(int column, const QString& caption);
    void setCaption(const QString& name, const QString& caption);
    QString caption(int column) const;

    // Width in twips; 0 hides the column, -1 (the default) sizes it to its
    // caption and values. On the view a column is never narrower than its
    // caption, and grows past its set width to show its values, up to 360 pixels.
    void setWidth(int column, int twips);
    void setWidth(const QString& name, int twips);
    int width(int column) const;
    int width(const QString& name) const;

    void setVisible(int column, bool visible);
    bool isColumnVisible(int column) const;  // visible and wider than 0

    void setNumberFormat(int column, const QString& mask);
    void setNumberFormat(const QString& name, const QString& mask);
    QString numberFormat(int column) const;

    // The cell text as the grid shows it (number format applied, Null as "").
    QString text(int row, int column) const;
    QString text(int row, const QString& name) const;

    // Pixels for a width in twips on the given view (1440 twips an inch).
    static int twipsToPixels(int twips, const QWidget* view);

    // The view shows this model; the column widths and hidden columns are applied
    // and the view's current row is put on the set's current row. Choosing a row
    // in the view moves the set and emits currentRowChanged.
    void attachView(QTableView* view);
    QTableView* view() const { return m_view; }
    // Applies the column widths and hidden columns to the attached view.
    void applyLayout();

    // Display row (0-based) of the set's current row; -1 when it has none.
    int currentRow() const;
    // Moves the set to the display row, puts the view there and emits
    // currentRowChanged. False (and nothing moves) when the row does not exist.
    bool setCurrentRow(int row);
    // The set was moved by code: put the view on its current row and emit
    // currentRowChanged.
    void notifyMoved();
    // The rows or values of the set changed (an edit, rows added or removed):
    // shows them again, keeping the set's current row.
    void refresh();
    // One row's values changed.
    void rowChanged(int row);

    // QAbstractTableModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The set's current row changed to the display row (-1: no current row).
    void currentRowChanged(int row);

private:
    struct Column {
        QString name;
        QString caption;
        int width = -1;
        bool visible = true;
        QString mask;
    };
    void resetColumns();
    void syncView();
    bool readRow(int row) const;
    void onViewCurrentChanged(const QModelIndex& current);

    db::Recordset* m_rs = nullptr;
    std::unique_ptr<db::Recordset> m_reader;
    std::vector<Column> m_columns;
    QPointer<QTableView> m_view;
    int m_shownCurrent = -1;
    bool m_syncing = false;
};

}  // namespace pd
