#pragma once
// Where the custom rule functions plug into the edit-check engine.
//
// A formula whose first two characters are "<@" is not an expression but one
// token naming a custom function ("<@S_41_1_A>", "<@DIV_35_1_A>"). For every
// evaluation of such a formula the engine makes a fresh custom-function object
// (CustomCalcObject, see create()) and asks it for the token's value.
//
// Two ways to provide functions:
//   - registerFunction(token, fn): a function by its token (exact text, case
//     counts). The default object made by create() serves exactly the
//     registered tokens.
//   - setFactory(make): the class that holds the functions (clsCustCalc) makes
//     its own objects; create() then returns what make() gives.
// A token that the object does not serve (Serves() false), and so every token
// while nothing is registered, is an evaluation error of the formula: a rule
// using it becomes a finding that says the rule could not be evaluated.

#include "platform/runtime/Variant.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace pd {

// The object that computes one token formula.
class CustomCalcObject {
public:
    virtual ~CustomCalcObject() = default;
    // True when the object has a function for this exact token.
    virtual bool Serves(const QString& token) const = 0;
    // The function's value: a Boolean for a truth-valued token, a number (or
    // Empty) for a number-valued one. Failures are raised as VbError.
    virtual Variant Calc(const QString& token) = 0;
};

class CustomFunctions {
public:
    using Function = std::function<Variant()>;
    using Factory = std::function<std::unique_ptr<CustomCalcObject>()>;

    static void registerFunction(const QString& token, Function fn) {
        functions().insert(token, std::move(fn));
    }
    static void unregisterFunction(const QString& token) { functions().remove(token); }
    static bool isRegistered(const QString& token) { return functions().contains(token); }

    // Installs (or, with an empty function, removes) the maker of the
    // custom-function objects.
    static void setFactory(Factory make) { factory() = std::move(make); }

    // Forgets every registered function and the factory.
    static void clear() {
        functions().clear();
        factory() = nullptr;
    }

    // A new object for one evaluation.
    static std::unique_ptr<CustomCalcObject> create() {
        if (factory()) {
            if (auto obj = factory()()) return obj;
        }
        return std::make_unique<Registered>();
    }

private:
    // The default object: the registered functions by their tokens.
    class Registered : public CustomCalcObject {
    public:
        bool Serves(const QString& token) const override { return functions().contains(token); }
        Variant Calc(const QString& token) override {
            auto it = functions().constFind(token);
            if (it == functions().constEnd()) return Variant(std::int16_t(0));
            return (*it)();
        }
    };

    static QHash<QString, Function>& functions() {
        static QHash<QString, Function> map;
        return map;
    }
    static Factory& factory() {
        static Factory make;
        return make;
    }
};

}  // namespace pd
