#pragma once
// Creates a server object from its class identifier "<ComponentName>.<ClassName>"
// (for example "Veritask2002_P2.clsValidate"): loads the shared library
// "lib<ComponentName>.so" from the program folder, resolves its exported factory
// and asks it for the class. An identifier that names no library, a library
// without the factory, or a class the library does not have yields no object and
// an error text; nothing here throws.
//
// A component name and a class name consist of letters, digits and "_" only; an
// identifier holding anything else (a path, "..", blanks) is refused before any
// file is touched. A library once loaded stays loaded for the rest of the
// process, so every object created from it, and the library's own module
// values, stay valid.

#include "server_interfaces/ServerInterfaces.h"

#include <QString>
#include <memory>

namespace pd::sys {

class ComponentLoader {
public:
    // The folder the libraries are loaded from: the program folder
    // (QCoreApplication::applicationDirPath()) unless another was set.
    static QString programDir();
    // Sets another folder (tests); an empty text restores the program folder.
    static void setProgramDir(const QString& dir);

    // The object of the identifier, or null with the reason in *error.
    static std::unique_ptr<srv::ServerObject> createObject(const QString& classId,
                                                           QString* error = nullptr);
    // The same, seen through the validation or calculation interface; null when
    // the object does not implement it.
    static std::unique_ptr<srv::_clsValidate> createValidate(const QString& classId,
                                                             QString* error = nullptr);
    static std::unique_ptr<srv::_clsCalculate> createCalculate(const QString& classId,
                                                               QString* error = nullptr);

    // Splits "<ComponentName>.<ClassName>" and checks both names; false when the
    // identifier is malformed.
    static bool parseClassId(const QString& classId, QString* component, QString* className);
};

}  // namespace pd::sys
