#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/db/SqliteQueue.h"

namespace parlivo {

class JsonMappableClass;

// The start-up step that opens the application database "Parlivo.db" in the caches folder and
// creates the tables of its record classes when they are missing (an existing table is left as
// it is).
//
// Each record class registers its table in its own source, with its place in the order of
// creation:
//
//     const DBInit::Table modelBookStoreShareTable(0, &ModelBookStoreShare::staticClass);
//
// A registration is an object at namespace scope, and two things could lose one without a
// sound: the application is a static library, whose linker leaves out an object file that
// nothing refers to (a record source may hold nothing else), and the order of initialisation
// across files is unspecified. So every program links the whole library (CMakeLists.txt), the
// order comes from the positions alone, and dbInit refuses to run unless each position below
// kTableCount came exactly once.
class DBInit {
  public:
    static constexpr std::size_t kTableCount = 14;

    // Answers the record class's description; called at dbInit, never while statics are set up.
    using ClassOf = const JsonMappableClass& (*)();
    struct Registration {
        std::size_t position;
        ClassOf type;
    };
    // Registers one table; only for objects of static storage duration.
    struct Table {
        Table(std::size_t position, ClassOf type);
    };

    // std::logic_error, before the database is opened, when the registrations are not complete.
    // Answers why the database could not be opened (a full disk), none when it was.
    static std::optional<SqliteQueue::OpenFailure> dbInit();

    // The classes in the order of their positions. std::logic_error naming the positions that
    // are missing, taken twice or not below kTableCount.
    static std::vector<const JsonMappableClass*> tablesInOrder(
        const std::vector<Registration>& registrations);
};

}  // namespace parlivo
