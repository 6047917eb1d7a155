#pragma once
// A program session on a fresh working database with the demo county (99,
// fiscal year 2002), logged on as its county office for P-1, and helpers that
// write ASCII form files and read the stored rows back.

#include "TestSupport.h"
#include "entry_screen_services/SaveCalculation.h"
#include "exchange/AsciiImport.h"
#include "forms/FormSaveCalculations.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsTableCols.h"
#include "foundation/frmMessageBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"

#include <QFile>
#include <map>
#include <gtest/gtest.h>

namespace pd::test {

// The exchange's own tests store a form's rows as the file gives them (the
// forms' own calculations run in the program's tests, with the calculation
// server): every form of the catalog computes nothing until
// storeFormsAsDeclared puts back what the import library registers.
inline void storeFormsAsGiven(db::Connection& conn) {
    db::Recordset forms;
    forms.open(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS"), conn);
    for (; !forms.EOF(); forms.moveNext()) registerSaveCalculation(vb::strOrEmpty(forms.field(0).value()), SaveCalculation::None);
}
inline void storeFormsAsDeclared() { registerFormSaveCalculations(); }

class AsciiSession : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        openProgramSession(dir.path());
        gParam().CountyID = 99;
        gParam().DistrictID = 99101;
        gParam().LogonUserGroup = 2;
        gParam().ReportYear = 2002;
        gParam().ReportPeriod = 1;
        scope = {99, 99101, 2, 2002, 1};
        if (formsAsGiven) storeFormsAsGiven(conn());
        MessageBoxScript::clear();
        ui::FileDialogScript::clear();
    }
    void TearDown() override {
        if (formsAsGiven) storeFormsAsDeclared();
        MessageBoxScript::clear();
        ui::FileDialogScript::clear();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }
    db::Connection& conn() { return gAdoUtil().Conn(); }
    // Whether the forms' rows are stored as the file gives them (false: as
    // the import library's own registration of their Save calculations says).
    bool formsAsGiven = true;

    // Every row of the table for the query's condition, each as one text of
    // its values (so two sets compare as lists).
    QStringList rowsOf(const QString& sql) {
        db::Recordset rs;
        rs.open(sql, conn());
        QStringList out;
        for (; !rs.EOF(); rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.fieldCount(); ++i) values << vb::strOrEmpty(rs.field(i).value());
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.file(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // A line of the table with the given values, every other column empty.
    QByteArray line(const QString& table, const std::map<QString, QString>& values) {
        QStringList items{table};
        for (const QString& c : clsTableCols::columnsOn(conn(), table)) {
            const auto it = values.find(c);
            items << (it == values.end() ? QString() : it->second);
        }
        return items.join(QLatin1Char(',')).toLatin1() + "\r\n";
    }
    // The header of the table's section, its columns named as line() gives them.
    QByteArray header(const QString& table) {
        return (QStringList{table} + clsTableCols::columnsOn(conn(), table)).join(QLatin1Char(',')).toLatin1() + "\r\n";
    }

    TempDir dir;
    exchange::AsciiImportScope scope;
};

}  // namespace pd::test
