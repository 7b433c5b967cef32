#pragma once

namespace parlivo {

// Makes SQLite's process-wide settings, which can only be made before SQLite is first used: every
// opening of a database calls this first.
void configureSqliteOnce();

}  // namespace parlivo
