#pragma once
// Two forms a charter school keeps besides its attendance:
//
// Charter basic aid (form 50, table CS_BA): one row per county and district of
// residence of the school's pupils, each with A-1 ADA_TOT (the ADA total) and
// A-2 ClassADA (the classroom-based ADA included in it), on the page "ADA"
// under the residence header. Nothing is calculated. Check/Save runs the
// validation only once the school's charter block grant attendance form (form
// 45) has passed its own check after its last change; saving that form clears
// this form's check date, and the window reminds the user of it once per
// opening.
//
// Charter meal and English-learner counts (form 42, table EDS_CS): one row per
// school with A-1 PUPIL_FREE_MEAL and A-2 ENGLISH_LEARNERS (whole-number
// counts) on the page "Additional Funding". The row comes into being at the
// first Save. The form has no check: every Save is recorded as checked with no
// errors, and Check/Save stays greyed.

#include "entry_screen_services/EntryPage.h"
#include "entry_screen_services/ResidenceForms.h"
#include "server_interfaces/ServerInterfaces.h"

#include <QString>

namespace pd {

// ---- Charter basic aid ----------------------------------------------------------

// The page: the county and district of residence (ids and names), then A-1
// and A-2.
class ctlCS_BA_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlCS_BA_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    ResidenceHeader* residence = nullptr;
    // The header's four display boxes under their page names.
    QLabel* lblRES_COUNTY_ID = nullptr;
    QLabel* lblRES_COUNTY_NAME = nullptr;
    QLabel* lblRES_SCHOOL_DISTRICT_ID = nullptr;
    QLabel* lblRES_SCHOOL_DISTRICT_NAME = nullptr;

    QString RES_COUNTY_ID() const { return residence->RES_COUNTY_ID(); }
    QString RES_SCHOOL_DISTRICT_ID() const { return residence->RES_SCHOOL_DISTRICT_ID(); }
    void setRES_COUNTY_ID(const QString& id) { residence->setRES_COUNTY_ID(id); }
    void setRES_SCHOOL_DISTRICT_ID(const QString& id) { residence->setRES_SCHOOL_DISTRICT_ID(id); }

    double ADA_TOT() const { return value(QStringLiteral("ADA_TOT")); }
    void setADA_TOT(double v) { setValue(QStringLiteral("ADA_TOT"), v); }
    double ClassADA() const { return value(QStringLiteral("ClassADA")); }
    void setClassADA(double v) { setValue(QStringLiteral("ClassADA"), v); }

    void ctlCS_BA_11_Disable() { Disable(); }
    void ctlCS_BA_11_Enable() { Enable(); }
};

// The form-45 status that lets form 50's check run, for the context's school,
// fiscal year and period; empty when the check may run, else the message that
// says why not. A block grant form that shows no records has not passed.
QString blockGrantCheckRefusal(db::Connection& conn, const clsGlobalParam& ctx);

class frmCS_BA : public ResidenceFormWindow {
    Q_OBJECT
public:
    explicit frmCS_BA(QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration();

    ctlCS_BA_1* ctlCS_BA_11 = nullptr;

    // Whether the reminder to check the form again was shown in this opening.
    bool revalidateReminded() const { return m_reminded; }

protected:
    void setNewRowKeys(db::Recordset& rs) const override;
    QString checkRefusal(db::Connection& conn) override;
    const srv::ParamCollection* validationParams() override;
    void remindOnOpening() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void remindToRevalidate();

    srv::ParamCollection m_params;
    bool m_reminded = false;
};

// ---- Charter meal and English-learner counts --------------------------------------

class ctlEDS_CS_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlEDS_CS_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();

    double PUPIL_FREE_MEAL() const { return value(QStringLiteral("PUPIL_FREE_MEAL")); }
    void setPUPIL_FREE_MEAL(double v) { setValue(QStringLiteral("PUPIL_FREE_MEAL"), v); }
    double ENGLISH_LEARNERS() const { return value(QStringLiteral("ENGLISH_LEARNERS")); }
    void setENGLISH_LEARNERS(double v) { setValue(QStringLiteral("ENGLISH_LEARNERS"), v); }
};

class frmEDS_CS : public FormWindow {
    Q_OBJECT
public:
    explicit frmEDS_CS(QWidget* parent = nullptr);
    static FormWindowDecl formDeclaration();

    ctlEDS_CS_1* ctlEDS_CS_11 = nullptr;
};

}  // namespace pd
