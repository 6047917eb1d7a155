#pragma once
// Creates a server object from its class identifier "<ComponentName>.<ClassName>"
// (for example "Veritask2002_P2.clsValidate"): the component loader finds the
// library's exported server factory, which is asked for the class. An
// identifier that names no library, a library without the factory, or a class
// the library does not have yields no object and an error text; nothing here
// throws.

#include "platform/components/ComponentLoader.h"
#include "server_interfaces/ServerInterfaces.h"

#include <QString>
#include <memory>

namespace pd::srv {

class ServerLoader {
public:
    // The object of the identifier, or null with the reason in *error.
    static std::unique_ptr<ServerObject> createObject(const QString& classId, QString* error = nullptr) {
        const sys::ComponentLoader::Factory f =
            sys::ComponentLoader::resolveFactory(classId, PD_SERVER_FACTORY_SYMBOL, error);
        if (!f.symbol) return nullptr;
        auto factory = reinterpret_cast<PdCreateServerObjectFn>(f.symbol);
        ServerObject* object = nullptr;
        try {
            const QByteArray name = f.className.toLatin1();
            object = factory(name.constData());
        } catch (...) {
            object = nullptr;
        }
        if (!object) {
            if (error) *error = QStringLiteral("Component '%1' has no class '%2'").arg(f.component, f.className);
            return nullptr;
        }
        return std::unique_ptr<ServerObject>(object);
    }
    // The same, seen through the validation or calculation interface; null when
    // the object does not implement it.
    static std::unique_ptr<_clsValidate> createValidate(const QString& classId, QString* error = nullptr) {
        return createAs<_clsValidate>(classId, error, "_clsValidate");
    }
    static std::unique_ptr<_clsCalculate> createCalculate(const QString& classId, QString* error = nullptr) {
        return createAs<_clsCalculate>(classId, error, "_clsCalculate");
    }

private:
    template <typename T>
    static std::unique_ptr<T> createAs(const QString& classId, QString* error, const char* interfaceName) {
        std::unique_ptr<ServerObject> object = createObject(classId, error);
        if (!object) return nullptr;
        T* typed = dynamic_cast<T*>(object.get());
        if (!typed) {
            if (error) *error = QStringLiteral("'%1' does not implement %2").arg(classId, QLatin1String(interfaceName));
            return nullptr;
        }
        object.release();
        return std::unique_ptr<T>(typed);
    }
};

}  // namespace pd::srv
