#pragma once
// Which rules of the ASCII import's check hold a table's rows: every table's
// rules declared in one place (AsciiFormRules.cpp), read by the stages and the
// file reader through the rules of the table as a file's header spells it.
//
// A rule names the tables it holds either by their exact spelling (the upper
// case the database's catalog gives) or in any letter case: a file that
// spells a table otherwise is held to the rules that take any case only.
//
// Internal to the ASCII import's and export's units.

#include <QString>

namespace pd::exchange::asciiimport {

// The row look-ups a table's rows get past their year, period and county
// (at most one kind per table).
enum class RowLookups {
    None,
    CostPool,        // dates, the LEA in its SELPA's county, the nonpublic school, not added by a user
    NonpublicPlaces, // the LEA in its SELPA's county, the nonpublic school or agency and institution
    InfantProgram,   // the LEA an open SELPA of the infant program
    RocpMembers,     // the ROC/P and its member district, each by name
    ResidenceSelpa,  // the SELPA of residence by name
};

// The checks of a further section of a group form.
enum class FurtherRows {
    Plain,           // the row's LEA open in the logon county
    Allocation,      // the allocation's district in the allocation program
    Transfer,        // the transfer's type and its SELPA administrative unit and district
    OfResidence,     // also the district of residence open
};

// The rules a table's rows are held to, for the table as the file spells it.
struct AsciiRules {
    // The file: a part of a form that never heads a file; a form a County
    // Auditor does not import; rows that keep the record key the file gives.
    bool partOfForm = false;
    bool notForCountyAuditor = false;
    bool keepsFileRecordKey = false;

    // The value look-ups of a row's LEAs.
    bool selpaWide = false;          // rows of a SELPA's LEAs, of any county: no logon-county tests
    bool suppDistricts = false;      // supplemental attendance: residence in the listed districts
    bool districtsOwnForm = false;   // a form a district filling its charter's forms still sends
    bool remembersDistrict = false;  // the district open, remembered for the row's school
    bool gateDistrict = false;       // the district remembered; a school an open charter school of it
    bool schoolOfDistrict = false;   // the school open in the remembered district
    bool smallSchools = false;       // the school a small school (or SELPA) of the remembered district
    bool smallSchoolExceptions = false;  // ... one marked for the exception
    bool selpaAllocation = false;    // the district of residence a SELPA of the logon county
    bool residenceIds = false;       // the county and district of residence by id
    bool residenceNames = false;     // ... and by name

    // The width and form rules.
    bool ownWidthRules = false;      // no general width rule
    bool noEmptyNumber = false;      // a number column takes no empty value (with its own width rules)
    bool classSize = false;          // the class size penalty form's grades and values
    bool annualTotal = false;        // its total given in the Annual period only
    bool gateSchoolRows = false;     // a school's row holds no pupils
    bool taxType = false;            // the tax type against the district of residence
    bool typeAndForm = false;        // the charter block grant's type and form number

    // The row rules.
    bool datedRows = false;          // DATER a date
    bool approvedRows = false;       // DATERAPPROVED a date
    RowLookups rowLookups = RowLookups::None;
    FurtherRows further = FurtherRows::Plain;
};

// The rules of a table as the file's header spells it (a table no rule
// names: the general rules).
AsciiRules asciiRulesOf(const QString& table);

}  // namespace pd::exchange::asciiimport
