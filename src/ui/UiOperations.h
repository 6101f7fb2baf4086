#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

// The operations of the rules that interface buttons are wired to by name (an OperationButton's
// "operation"), each with the kind of parameter it takes. Filled once per process by the registration
// functions of the game folders, before any content is read, so loading can refuse a button wired to an
// operation that does not exist; read by every world afterwards.
class UiOperations {
public:
    enum class Parameter {
        None,  // the parameter is not used
        Page,  // a page name
        Level, // a level number
        Text,  // anything
    };
    struct Operation {
        std::string name;
        Parameter parameter = Parameter::None;
        std::string description;
        std::function<void(const std::string& parameter)> action;
    };

    // A name given twice keeps its first entry.
    static void Add(Operation operation);
    // Null for an unknown name.
    static const Operation* Find(std::string_view name);
    static std::vector<std::string> Names();
    // Runs the named operation in the current world; an unknown name does nothing.
    static void Run(std::string_view name, const std::string& parameter);
};

// Registers the operations of the page service, the board, the session and the level list.
void RegisterUiOperations();

} // namespace Zelk
