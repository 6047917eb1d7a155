/*
 * Answers which import rules hold a table by searching one static list of declarations for the
 * table's name. Each declaration pairs a name with marks, and a mark points at one flag of
 * AsciiRules and says how strictly the name must be spelled for that flag to count. The look-up
 * starts from a rule set with its defaults, switches on the flags whose marks apply, copies the
 * two enum settings and returns the set by value. The list is built on the first call and only
 * read after that, so callers share no changeable state.
 */
#include "exchange/AsciiFormRules.h"

#include <vector>

// Every table's rules of the ASCII import's check. A table named here is held
// to the rules its line lists, each for the exact spelling or in any letter
// case; the row look-ups and the checks of a further section go by the
// table's name in any case.

namespace pd::exchange::asciiimport {

namespace {

using R = AsciiRules;

// One flag to switch on, held as a pointer to a member of AsciiRules, so a misspelled rule name in
// the list fails to compile instead of being ignored at run time.
struct Mark {
    bool R::*rule;
    bool anyCase;
};
constexpr Mark exact(bool R::*rule) { return {rule, false}; }
constexpr Mark anyCase(bool R::*rule) { return {rule, true}; }

// The list fills these members by position, and trailing ones left out keep the defaults below. A
// line that sets only further must therefore still write RowLookups::None before it, as AECOE
// does.
struct Declared {
    const char* table;  // as the catalog spells it
    // The order does not matter, and the list may be empty: ROCPDISTRICT has no flags and is
    // declared for its row look-up alone.
    std::vector<Mark> marks;
    RowLookups rowLookups = RowLookups::None;
    FurtherRows further = FurtherRows::Plain;
};

const std::vector<Declared>& declared() {
    // Give a table one line only, as the search stops at the first name that matches in any case
    // and a second line for it would have no effect.
    static const std::vector<Declared> tables{
        // District attendance and its residence forms.
        {"ATT_SD", {exact(&R::districtsOwnForm)}},
        {"ATT_SD_SUPP", {exact(&R::suppDistricts), exact(&R::residenceIds), exact(&R::residenceNames)}},
        {"ATT_SD_BS", {exact(&R::residenceIds), exact(&R::residenceNames)}},
        {"CS_BA", {exact(&R::districtsOwnForm), exact(&R::residenceIds), exact(&R::residenceNames)}},
        // Class size penalty, special education of the county office, GATE.
        {"BRL_SD_CSP_NEW", {exact(&R::districtsOwnForm), exact(&R::ownWidthRules), exact(&R::classSize)}},
        {"SE_SDCOE_ROCPH",
         {exact(&R::districtsOwnForm), exact(&R::ownWidthRules), exact(&R::noEmptyNumber), exact(&R::annualTotal)}},
        {"GATE_ALL",
         {exact(&R::districtsOwnForm), exact(&R::remembersDistrict), exact(&R::ownWidthRules), anyCase(&R::noEmptyNumber),
          anyCase(&R::gateSchoolRows)}},
        {"GATE", {anyCase(&R::gateDistrict)}},
        // Necessary small schools.
        {"BRL_SD_NSCHS_ADA", {exact(&R::districtsOwnForm), exact(&R::remembersDistrict), exact(&R::smallSchools)}},
        {"BRL_SD_NSES_ADA",
         {exact(&R::districtsOwnForm), exact(&R::remembersDistrict), exact(&R::smallSchools), exact(&R::smallSchoolExceptions)}},
        {"BRL_SD_NSHS_ADA",
         {exact(&R::districtsOwnForm), exact(&R::remembersDistrict), exact(&R::smallSchools), exact(&R::smallSchoolExceptions)}},
        {"BRL_SD_NSCHS", {anyCase(&R::approvedRows)}},
        // Charter schools.
        {"ATT_CS_RL",
         {exact(&R::remembersDistrict), exact(&R::schoolOfDistrict), anyCase(&R::datedRows), anyCase(&R::keepsFileRecordKey)}},
        {"ATT_CS_BG_U",
         {exact(&R::remembersDistrict), exact(&R::schoolOfDistrict), anyCase(&R::residenceIds), anyCase(&R::typeAndForm),
          anyCase(&R::datedRows), anyCase(&R::keepsFileRecordKey)}},
        {"EDS_CS", {exact(&R::remembersDistrict), exact(&R::schoolOfDistrict)}},
        {"SCICS", {anyCase(&R::remembersDistrict), anyCase(&R::schoolOfDistrict), anyCase(&R::keepsFileRecordKey)}},
        {"ATTCSBGCOE",
         {anyCase(&R::remembersDistrict), anyCase(&R::schoolOfDistrict), anyCase(&R::datedRows), anyCase(&R::keepsFileRecordKey)}},
        {"ATTCSBGCOEADA", {anyCase(&R::partOfForm)}, RowLookups::None, FurtherRows::OfResidence},
        // SELPA allocations of the district of residence.
        {"SELPAADAALLOC", {exact(&R::remembersDistrict), exact(&R::smallSchools), exact(&R::selpaAllocation)},
         RowLookups::ResidenceSelpa},
        {"SPEDTAXALLOC",
         {exact(&R::remembersDistrict), exact(&R::smallSchools), exact(&R::selpaAllocation), anyCase(&R::notForCountyAuditor)},
         RowLookups::ResidenceSelpa},
        // Forms of the district of residence.
        {"AECOE", {anyCase(&R::residenceIds), anyCase(&R::residenceNames)}, RowLookups::None, FurtherRows::OfResidence},
        {"TAXMISC", {anyCase(&R::residenceIds), anyCase(&R::residenceNames)}},
        {"TAX", {anyCase(&R::residenceIds), anyCase(&R::residenceNames), anyCase(&R::taxType)}},
        {"ATTCOECCSE", {anyCase(&R::residenceIds), anyCase(&R::residenceNames)}},
        {"ATTCOECHCCSE", {anyCase(&R::residenceIds), anyCase(&R::residenceNames)}},
        // Revenue limits.
        {"BASICAID", {anyCase(&R::residenceIds), anyCase(&R::ownWidthRules), anyCase(&R::noEmptyNumber)}},
        {"DISTRICTLIMITK12", {anyCase(&R::ownWidthRules), anyCase(&R::noEmptyNumber)}},
        {"COUNTYREVENUELIMITFORMO", {anyCase(&R::ownWidthRules), anyCase(&R::noEmptyNumber)}},
        // The SELPA-wide forms and their further tables.
        {"SENPSLCI", {anyCase(&R::selpaWide), anyCase(&R::ownWidthRules)}, RowLookups::NonpublicPlaces},
        {"SECOSTPOOL", {anyCase(&R::selpaWide), anyCase(&R::ownWidthRules)}, RowLookups::CostPool},
        {"INFANTFUNDING", {anyCase(&R::selpaWide)}, RowLookups::InfantProgram},
        {"INFANTFUNDINGALLOCATION", {anyCase(&R::selpaWide), anyCase(&R::ownWidthRules), anyCase(&R::partOfForm)},
         RowLookups::None, FurtherRows::Allocation},
        {"INFANTFUNDINGTRANSFER", {anyCase(&R::selpaWide), anyCase(&R::ownWidthRules), anyCase(&R::partOfForm)},
         RowLookups::None, FurtherRows::Transfer},
        // ROC/P.
        {"ROCPDISTRICT", {}, RowLookups::RocpMembers},
        {"ROCPSCHOOLADA", {anyCase(&R::partOfForm)}},
    };
    return tables;
}

}  // namespace

// For example, "GATE_ALL" gets all five of its flags, while "gate_all" gets only noEmptyNumber and
// gateSchoolRows, the two marked anyCase.
AsciiRules asciiRulesOf(const QString& table) {
    // Every flag starts false, with RowLookups::None and FurtherRows::Plain; marks can only turn a
    // flag on, so an unlisted table leaves with these defaults.
    AsciiRules rules;
    for (const Declared& d : declared()) {
        const QLatin1String name(d.table);
        if (table.compare(name, Qt::CaseInsensitive) != 0) continue;
        // The line is already chosen without regard to case; this second, case-sensitive
        // comparison decides only whether its exact marks count.
        const bool exactly = table == name;
        for (const Mark& m : d.marks)
            if (m.anyCase || exactly) rules.*m.rule = true;
        // Set outside the test of the marks, so "selpaadaalloc" gets ResidenceSelpa although none
        // of its flags, all marked exact, are switched on.
        rules.rowLookups = d.rowLookups;
        rules.further = d.further;
        break;
    }
    return rules;
}

}  // namespace pd::exchange::asciiimport
