#pragma once
// Run-time failure carrying a numbered error, the way every procedure of the
// program reports an unexpected condition to its caller or to the error box.

#include <QString>
#include <stdexcept>

namespace pd {

// Error numbers used by the runtime, the database layer and the program.
namespace err {
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int OutOfStringSpace = 14;
constexpr int InvalidProcedureCall = 5;
constexpr int FileNotFound = 53;
constexpr int PermissionDenied = 70;
constexpr int InvalidUseOfNull = 94;
constexpr int ObjectRequired = 424;
constexpr int CannotCreateObject = 429;
constexpr int ItemNotFound = 3265;       // field or item not in collection
constexpr int NoCurrentRecord = 3021;    // BOF or EOF
constexpr int OperationNotAllowed = 3219;
constexpr int ObjectClosed = 3704;
constexpr int DatabaseError = -2147467259;  // provider-level failure
}  // namespace err

class VbError : public std::runtime_error {
public:
    VbError(int number, const QString& description, const QString& source = QString())
        : std::runtime_error(description.toStdString()),
          m_number(number), m_description(description), m_source(source) {}

    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const QString& source() const noexcept { return m_source; }

private:
    int m_number;
    QString m_description;
    QString m_source;
};

// Standard texts of the runtime's own errors.
QString standardErrorText(int number);
[[noreturn]] void raise(int number, const QString& description = QString());

}  // namespace pd
