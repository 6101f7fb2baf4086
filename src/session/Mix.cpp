#include "session/Mix.h"

#include "session/SessionAssistant.h"

#include <map>
#include <mutex>

namespace Zelk {

namespace {

// Filled at start-up and read by every world of the process (the bot runs several on threads).
struct OperationTable {
    std::mutex mutex;
    std::map<std::string, Mix::Operation, std::less<>> operations;
};

OperationTable& Operations() {
    static OperationTable table;
    return table;
}

} // namespace

bool Mix::Compare(std::string_view a, std::string_view b) const {
    // The unordered pair's own equality, without building a pair of strings on every lookup: the move
    // search asks this for every candidate swap.
    return (pair.a == a && pair.b == b) || (pair.a == b && pair.b == a);
}

bool Mix::ContainsThisMix(std::string_view a, std::string_view b) {
    return FindMix(a, b) != nullptr;
}

const Mix* Mix::FindMix(std::string_view a, std::string_view b) {
    const SessionAssistant* session = SessionAssistant::main;
    if (!session)
        return nullptr;
    for (const Mix& mix : session->mixes)
        if (mix.Compare(a, b))
            return &mix;
    return nullptr;
}

const Mix::OperationName* Mix::FindOperation(std::string_view name) {
    for (const OperationName& operation : operations)
        if (operation.name == name)
            return &operation;
    return nullptr;
}

bool Mix::IsRegistered(std::string_view name) {
    OperationTable& table = Operations();
    const std::lock_guard lock(table.mutex);
    const auto it = table.operations.find(name);
    return it != table.operations.end() && it->second;
}

void Mix::AddOperation(std::string name, Operation operation) {
    OperationTable& table = Operations();
    const std::lock_guard lock(table.mutex);
    table.operations[std::move(name)] = std::move(operation);
}

bool Mix::Invoke(std::string_view function, Chip& primary, Chip& secondary) {
    Operation operation;
    {
        OperationTable& table = Operations();
        const std::lock_guard lock(table.mutex);
        const auto it = table.operations.find(function);
        if (it == table.operations.end() || !it->second)
            return false;
        operation = it->second;
    }
    operation(primary, secondary);
    return true;
}

} // namespace Zelk
