#pragma once
// Finds the factory of a class identifier "<ComponentName>.<ClassName>" (for
// example "Veritask2002_P2.clsValidate"): loads the shared library
// "lib<ComponentName>.so" from the program folder and resolves the factory
// symbol its caller names in it. What the factory makes, and how it is called,
// is the caller's business. An identifier that names no library, or a library
// without the symbol, yields no factory and an error text; nothing here throws.
//
// A component name and a class name consist of letters, digits and "_" only; an
// identifier holding anything else (a path, "..", blanks) is refused before any
// file is touched. A library once loaded stays loaded for the rest of the
// process, so every object created from it, and the library's own module
// values, stay valid.

#include <QString>

namespace pd::sys {

class ComponentLoader {
public:
    // The folder the libraries are loaded from: the program folder
    // (QCoreApplication::applicationDirPath()) unless another was set.
    static QString programDir();
    // Sets another folder (tests); an empty text restores the program folder.
    static void setProgramDir(const QString& dir);

    // The exported symbol factorySymbol of the identifier's library, with the
    // names the identifier holds; symbol null with the reason in *error.
    struct Factory {
        void* symbol = nullptr;
        QString component;
        QString className;
    };
    static Factory resolveFactory(const QString& classId, const char* factorySymbol, QString* error = nullptr);

    // Splits "<ComponentName>.<ClassName>" and checks both names; false when the
    // identifier is malformed.
    static bool parseClassId(const QString& classId, QString* component, QString* className);
};

}  // namespace pd::sys
