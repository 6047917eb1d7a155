/*
 * Turns runtime error numbers into message texts and throws both together as a VbError, so a
 * caller can raise an error by number alone or supply its own wording.
 */
#include "platform/runtime/VbError.h"

namespace pd {

QString standardErrorText(int number)
{
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 14: return QStringLiteral("Out of string space");
    case 53: return QStringLiteral("File not found");
    case 70: return QStringLiteral("Permission denied");
    case 93: return QStringLiteral("Invalid pattern string");
    case 94: return QStringLiteral("Invalid use of Null");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 3021:
        // The two literals join into one string; the space ending the first keeps the sentences
        // apart.
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                              "Requested operation requires a current record.");
    case 3219: return QStringLiteral("Operation is not allowed in this context.");
    case 3265:
        return QStringLiteral("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal.");
    case 3704: return QStringLiteral("Operation is not allowed when the object is closed.");
    // A number without a case still gets a text, so the lookup never fails or returns an empty
    // string.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// Never returns normally. A null or empty description selects the standard text: number 6 with ""
// throws 6 with "Overflow", while a non-empty description replaces the text and leaves the number
// as given.
void raise(int number, const QString& description)
{
    throw VbError(number, description.isEmpty() ? standardErrorText(number) : description);
}

}  // namespace pd
