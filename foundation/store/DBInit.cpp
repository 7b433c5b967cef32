/*
 * Collects the table registrations made during static initialisation, checks that they fill every
 * position, and opens the database with its tables in that order. The Table constructor only
 * stores a function pointer; the class descriptions are first asked for in tablesInOrder, which
 * dbInit runs.
 */
#include "foundation/store/DBInit.h"

#include <stdexcept>
#include <string>

#include "foundation/store/DatabaseManager.h"

namespace parlivo {

namespace {

// Filled while statics are set up, before main.
std::vector<DBInit::Registration>& registrations() {
    // A local static is constructed on first use, so a Table in any source file can register
    // however early its own initialisation runs.
    static std::vector<DBInit::Registration> registered;
    return registered;
}

std::string positionList(const std::vector<std::size_t>& positions) {
    std::string list;
    for (const auto position : positions) {
        list += (list.empty() ? "" : ", ") + std::to_string(position);
    }
    return list;
}

}  // namespace

DBInit::Table::Table(std::size_t position, ClassOf type) {
    registrations().push_back({position, type});
}

std::vector<const JsonMappableClass*> DBInit::tablesInOrder(const std::vector<Registration>& registrations) {
    std::vector<ClassOf> byPosition(kTableCount, nullptr);
    std::vector<std::size_t> wrong;
    for (const auto& [position, type] : registrations) {
        // The range check must come first, as it guards the index. With 14 tables, position 14 is
        // wrong; if 3 comes twice, the first is kept and the second reported.
        if (position >= kTableCount || byPosition[position]) {
            wrong.push_back(position);
        } else {
            byPosition[position] = type;
        }
    }
    std::vector<std::size_t> missing;
    for (std::size_t position = 0; position < kTableCount; ++position) {
        if (!byPosition[position]) {
            missing.push_back(position);
        }
    }
    if (!wrong.empty() || !missing.empty()) {
        throw std::logic_error(
            "The application database's tables are registered wrongly: missing positions [" +
            positionList(missing) + "], positions taken twice or too high [" + positionList(wrong) + "]");
    }
    std::vector<const JsonMappableClass*> types;
    for (const auto classOf : byPosition) {
        types.push_back(&classOf());
    }
    return types;
}

std::optional<SqliteQueue::OpenFailure> DBInit::dbInit() {
    const auto types = tablesInOrder(registrations());
    auto manager = DatabaseManager::sharedInstance();
    // createDBQueue_withTalbe passes over classes that have no metadata yet, so each must be
    // described beforehand.
    for (const auto* type : types) {
        manager->registeredMetadata(*type);
    }
    return manager->createDBQueue_withTalbe("Parlivo.db", types);
}

}  // namespace parlivo
