/*
 * Copies values between the current row of a record set and the controls of a form page, in both
 * directions. A control's object name gives its column and its tag chooses how the value is
 * converted. SetValuesFromRs and SetValuesInRs walk the controls through forEachDataControl, which
 * hands each one to fillOne or writeOne under its own error guard. The two directions must agree
 * on tags and empty values, or a row that is shown and then saved would change.
 */
#include "entry_screen_services/PageCopy.h"

#include "foundation/ErrHandler.h"
#include "platform/db/TypeMap.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/NumericBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace pd {

namespace {

const QString kSource = QStringLiteral("modCOE");

// Goes by the name alone, not the column's type: DATE anywhere in the name, in any case, sends the
// column down the date path.
bool isDateColumn(const QString& column) { return column.contains(QLatin1String("DATE"), Qt::CaseInsensitive); }

QLineEdit* maskedBox(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    return (e && !e->inputMask().isEmpty()) ? e : nullptr;
}

// Puts a text into a control as its Text.
void setText(QWidget* w, const QString& text) {
    // The numeric box is tested ahead of the general Qt classes, so it is given a number and not a
    // text even if it is derived from one of them.
    if (auto* box = qobject_cast<ui::NumericBox*>(w)) {
        box->setValue(vb::val(text));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(text);
        } else {
            // findText gives -1 when the list has no exact match, which leaves the drop-down with
            // nothing selected instead of a wrong entry.
            c->setCurrentIndex(c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // A checkable button takes the text as a number: "0" unchecks it and "1" or "-1" checks
        // it. Other buttons show the text as their label.
        if (b->isCheckable()) b->setChecked(vb::val(text) != 0.0);
        else b->setText(text);
    } else {
        throw VbError(438, QStringLiteral("Object doesn't support this property or method (%1.Text)")
                               .arg(w->objectName()));
    }
}

void setNumber(QWidget* w, double v) {
    if (auto* box = qobject_cast<ui::NumericBox*>(w)) box->setValue(v);
    else setText(w, vb::str(Variant(v)));
}

// Raises 438 for a button that cannot be checked as well as for other widgets, so callers can use
// the result without a null test.
QAbstractButton* checkBox(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || !b->isCheckable())
        throw VbError(438, QStringLiteral("Object doesn't support this property or method (%1.Value)")
                               .arg(w->objectName()));
    return b;
}

QComboBox* comboBox(QWidget* w) {
    auto* c = qobject_cast<QComboBox*>(w);
    if (!c)
        throw VbError(438, QStringLiteral("Object doesn't support this property or method (%1.ListIndex)")
                               .arg(w->objectName()));
    return c;
}

// The text a date value shows: a masked box takes the two-digit form that
// fits its mask (a stored M/d/yyyy text included), any other control the
// runtime's text.
QString dateTextFor(QWidget* w, const Variant& v) {
    if (maskedBox(w) && v.isDate()) return vb::format(v, QStringLiteral("mm/dd/yyyy"));
    if (qobject_cast<ui::MaskedDateBox*>(w) && v.isString()) return ui::MaskedDateBox::shownForm(v.rawString());
    return vb::strOrEmpty(v);
}

void fillOne(db::Recordset& rs, QWidget* w, const QString& column, const QString& tag, bool blank) {
    // Blanking does not read the row, so it needs no current record. Controls without one of the
    // three tags below are set to 0.
    if (blank) {
        if (tag == QLatin1String("Z")) setText(w, isDateColumn(column) ? kEmptyDateMask : QString());
        else if (tag == QLatin1String("cbo")) comboBox(w)->setCurrentIndex(-1);
        else if (tag == QLatin1String("chk")) checkBox(w)->setChecked(false);
        else setNumber(w, 0.0);
        return;
    }
    const Variant v = rs.value(column);   // a missing column raises here
    // The date test comes before the tag tests, so a date column is shown even when its control is
    // tagged "I".
    if (isDateColumn(column)) {
        if (tag == QLatin1String("Z") &&
            (v.isNull() || (v.isString() && v.rawString() == kEmptyStoredDate)))
            setText(w, kEmptyDateMask);
        else
            setText(w, dateTextFor(w, v));
        return;
    }
    // The control keeps what it shows; writeOne skips the same tag, so such a column is not stored
    // from here either.
    if (tag == QLatin1String("I")) return;
    if (tag == QLatin1String("chk")) {
        checkBox(w)->setChecked(!v.isNull() && !v.isEmpty() && v.toDouble() != 0.0);
        return;
    }
    if (tag == QLatin1String("Z") || tag == QLatin1String("cbo")) {
        if (v.isNull() || v.isEmpty()) {
            if (tag == QLatin1String("cbo")) comboBox(w)->setCurrentIndex(-1);
            else setText(w, QString());
        } else {
            // Trimmed so that padding in the stored text neither shows nor defeats the exact
            // search setText makes in a drop-down list.
            setText(w, vb::str(v).trimmed());
        }
        return;
    }
    // What remains stands for a number, and a Null or empty value is shown as 0.
    setNumber(w, (v.isNull() || v.isEmpty()) ? 0.0 : v.toDouble());
}

void writeOne(db::Recordset& rs, QWidget* w, const QString& column, const QString& tag) {
    if (tag == QLatin1String("I")) return;
    if (tag == QLatin1String("chk")) {
        db::Field f = rs.field(column);   // a missing column raises here
        if (!checkBox(w)->isChecked()) {
            f.setValue(f.type() == db::adType::Boolean ? Variant(false) : Variant(std::int16_t(0)));
            return;
        }
        if (f.type() == db::adType::Boolean) {
            f.setValue(Variant(true));
            return;
        }
        // Keep the column's own convention for "set" (1 or -1); a row that
        // holds none yet takes 1.
        const Variant held = f.value();
        if (!held.isNull() && !held.isEmpty() && held.isNumeric() && held.toDouble() != 0.0) {
            f.setValue(held);
        } else {
            f.setValue(Variant(std::int16_t(1)));
        }
        return;
    }
    // Handled before the text paths, so the number itself is stored. The throw comes ahead of
    // setValue, which leaves the field as it was when the typed text cannot be read.
    if (auto* box = qobject_cast<ui::NumericBox*>(w)) {
        // A text that does not read is never stored as the value last read.
        if (!box->unreadText().isEmpty()) throw VbError(err::TypeMismatch, box->refusal(column));
        rs.field(column).setValue(Variant(box->value()));
        return;
    }
    db::Field f = rs.field(column);
    QString text = controlText(w);
    if (auto* d = qobject_cast<ui::MaskedDateBox*>(w)) {
        // One stored form of a typed date; a row that holds the same date in
        // another form keeps its text (its certificate key was made on it).
        text = d->storedText();
        const Variant held = f.value();
        if (!text.isEmpty() && held.isString() && ui::MaskedDateBox::storedForm(held.toString()) == text) return;
    } else if (QLineEdit* m = maskedBox(w)) {
        // The mask's blanks are no content: an untouched box is empty.
        text = m->text();
        // Qt's text() drops the mask's blanks but keeps its separators: an untouched box with mask
        // 99/99/9999 gives "//". Without this test that would be stored as content.
        bool anyDigit = false;
        for (QChar c : text) anyDigit = anyDigit || c.isDigit();
        if (!anyDigit) text.clear();
    }
    if (tag == QLatin1String("Z") || tag == QLatin1String("cbo") || isDateColumn(column)) {
        if (text.trimmed().isEmpty()) {
            // An emptied control keeps the field's kind of emptiness: a field holding a string
            // gets an empty string, while one holding Null, a number or a date gets Null.
            const Variant held = f.value();
            f.setValue(held.isString() ? Variant(QString()) : Variant::null());
        } else {
            f.setValue(Variant(text));
        }
        return;
    }
    // Any other control stands for a number: an empty text stores 0.
    f.setValue(text.isEmpty() ? Variant(std::int16_t(0)) : Variant(text));
}

// Calls fn for each data control with its column and tag. A control whose guarded call returns
// false makes the result false, but the loop still goes on to the rest.
template <class Fn>
bool forEachDataControl(const QList<QWidget*>& controls, const QString& procedure, Fn fn) {
    bool allDone = true;
    for (QWidget* w : controls) {
        if (!w || !isDataControlName(w->objectName())) continue;
        // Drops the "txt" prefix, so txtSCHOOL_ID stands for column SCHOOL_ID.
        const QString column = w->objectName().mid(3);
        const QString tag = controlTag(w);
        if (!guarded(kSource, procedure, [&] { fn(w, column, tag); })) allDone = false;
    }
    return allDone;
}

}  // namespace

// A control that was given no tag yields an empty string, which fillOne and writeOne treat as a
// number unless the column is a date.
QString controlTag(const QWidget* w) {
    return w ? w->property(kTagProperty).toString() : QString();
}

void setControlTag(QWidget* w, const QString& tag) {
    if (w) w->setProperty(kTagProperty, tag);
}

// Case-sensitive; a name starting with txtDUMMY marks a control that has no column behind it.
bool isDataControlName(const QString& name) {
    return name.startsWith(QLatin1String("txt")) && !name.startsWith(QLatin1String("txtDUMMY"));
}

// A masked box returns its text with the mask's blanks still in it, unlike text(). A checkable
// button gives "1" or "0", which setText can read back; an unsupported widget gives an empty
// string and raises nothing.
QString controlText(const QWidget* w) {
    if (auto* box = qobject_cast<const ui::NumericBox*>(w)) return vb::str(Variant(box->value()));
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->inputMask().isEmpty() ? e->text() : e->displayText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? QString(b->isChecked() ? u'1' : u'0') : b->text();
    return QString();
}

bool SetValuesFromRs(db::Recordset& rs, const QList<QWidget*>& controls, bool bBlank) {
    return forEachDataControl(controls, QStringLiteral("SetValuesFromRs"),
                              [&](QWidget* w, const QString& column, const QString& tag) {
                                  fillOne(rs, w, column, tag, bBlank);
                              });
}

// Only sets fields of the current row; storing the row is left to the caller. After a false result
// the controls that succeeded have already changed their fields, so the row may be partly filled.
bool SetValuesInRs(db::Recordset& rs, const QList<QWidget*>& controls) {
    return forEachDataControl(controls, QStringLiteral("SetValuesInRs"),
                              [&](QWidget* w, const QString& column, const QString& tag) {
                                  writeOne(rs, w, column, tag);
                              });
}

}  // namespace pd
