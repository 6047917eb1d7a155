#pragma once
// Whether a form applies to an LEA: the opening tests of the charter forms and
// of the district forms, as pure functions over the LEA directory's values and
// the session's flags, so they can be tested without a window or a database.
//
// Conditions on column values follow three-valued logic: a comparison with a
// missing value (Null or Empty) is undecided; an "or" is true when any operand
// is true, else undecided when any is undecided; an "and" is false when any
// operand is false, else undecided when any is undecided; the negation of
// undecided is undecided. A condition that ends undecided is not met. Text is
// compared exactly (letter case counts); only the form name is upper-cased.

#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace pd {

enum class Tri { False, True, Unknown };

Tri triNot(Tri a);
Tri triAnd(std::initializer_list<Tri> operands);
Tri triOr(std::initializer_list<Tri> operands);
// The value equals the number (numbers compared as numbers, a text as the
// number it spells; a text that is no number is unequal).
Tri triEquals(const Variant& value, int number);
// The value is a text equal, letter for letter, to text.
Tri triEquals(const Variant& value, const QString& text);
// The value equals one of the numbers / texts.
Tri triIn(const Variant& value, std::initializer_list<int> numbers);
Tri triIn(const Variant& value, std::initializer_list<const char*> texts);

// The values of a charter school's open row of the LEA directory that the
// charter test reads.
struct CharterLeaValues {
    Variant charterType;      // CHARTER_TYPE
    Variant fillByDistrict;   // CS_BA_CHARTER_FILL_BY_DIST
    Variant fundingType;      // CharterFundingType
};

// The charter test for a form name (any case). No row (the LEA is no open
// charter school of the year) refuses every form; a name that is none of the
// seven charter forms is refused. districtType is read for ATT_CS_BG_U only.
bool charterFormApplies(const QString& formName, const std::optional<CharterLeaValues>& row,
                        const QString& districtType);

// The district test: every form applies unless the district is an all-charter
// district (allCharterDistrict other than 0); then only the eleven district forms.
bool districtAttendanceFormApplies(const QString& formName, std::int16_t allCharterDistrict);

// The catalog column whose 'Y' marks the forms the forms grid lists for the
// LEAs of a logon's LEA list: userGroup the list's kind of LEA (2 county
// office, 3 district, 4 charter school, 5 SELPA, 7 county auditor), districtId
// the LEA's district (a county office's charter school lists the forms marked
// for county offices).
QString formsGridKindColumn(std::int32_t logonUserGroup, std::int32_t userGroup, std::int32_t districtId);

}  // namespace pd
