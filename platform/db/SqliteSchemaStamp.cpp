#include "platform/db/SqliteSchemaStamp.h"

#include <string>

namespace parlivo {

std::int32_t sqliteSchemaStamp(std::string_view statements) {
    // FNV-1a: fixed by its definition, unlike std::hash, so a stamp outlives the build.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : statements) {
        hash = (hash ^ c) * 16777619u;
    }
    return static_cast<std::int32_t>(hash & 0x7fffffffu) | 1;
}

std::int32_t storedSqliteSchemaStamp(SqliteDatabase& db) {
    auto version = db.executeQuery("PRAGMA user_version");
    const std::int32_t stamp = version.next() ? version.intForColumnIndex(0) : 0;
    version.close();
    return stamp;
}

bool storeSqliteSchemaStamp(SqliteDatabase& db, std::int32_t stamp) {
    // A pragma takes no bound parameter; the stamp is a number made here.
    return db.executeUpdate("PRAGMA user_version = " + std::to_string(stamp));
}

}  // namespace parlivo
