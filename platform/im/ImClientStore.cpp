#include "platform/im/ImClientStore.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/core/JsonNesting.h"
#include "platform/im/ImStoreDatabase.h"

namespace parlivo {

namespace {

using Arguments = std::vector<Value>;

// None for a row that is not a message's JSON or nests too deep to copy (a stored custom
// message's content is a text: its own nesting is its decoder's to refuse).
std::shared_ptr<ImMessage> readMessage(const SqliteResultSet& row) {
    const auto fields = parseBoundedJson(row.stringForColumn("message"));
    return fields.is_discarded() ? nullptr : ImMessage::decode(fields);
}

std::vector<Value> sessionKey(const std::string& account, const ImSession& session) {
    return {account, session.sessionId, static_cast<int>(session.sessionType)};
}

// The device's tables. A recent session keeps its last message's time (NULL: it has none) and
// each account its unread total beside the rows they come from, so the list and the badges read
// them without going through every message or every conversation.
const std::vector<const char*> kClientTables = {
    "CREATE TABLE IF NOT EXISTS messages (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
    "account TEXT NOT NULL, message_id TEXT NOT NULL, session_id TEXT NOT NULL, "
    "session_type INTEGER NOT NULL, timestamp REAL NOT NULL, message TEXT NOT NULL, "
    "UNIQUE (account, message_id))",
    "CREATE INDEX IF NOT EXISTS messages_session ON messages (account, session_id, "
    "session_type, timestamp)",
    "CREATE TABLE IF NOT EXISTS recent_sessions (account TEXT NOT NULL, session_id TEXT "
    "NOT NULL, session_type INTEGER NOT NULL, unread INTEGER NOT NULL, "
    "position INTEGER NOT NULL, last_time REAL, PRIMARY KEY (account, session_id, session_type))",
    // The list read in its order from the index alone, and the next position without going
    // through the account's list.
    "CREATE INDEX IF NOT EXISTS recent_sessions_order ON recent_sessions (account, position, session_id, "
    "session_type, unread, last_time)",
    "CREATE TABLE IF NOT EXISTS unread_totals (account TEXT PRIMARY KEY, total INTEGER NOT NULL)",
    // Whatever statement changes a count, the total follows it.
    "CREATE TRIGGER IF NOT EXISTS recent_sessions_unread_added AFTER INSERT ON recent_sessions BEGIN "
    "INSERT INTO unread_totals (account, total) VALUES (new.account, new.unread) "
    "ON CONFLICT (account) DO UPDATE SET total = total + excluded.total; END",
    "CREATE TRIGGER IF NOT EXISTS recent_sessions_unread_changed AFTER UPDATE OF unread ON recent_sessions "
    "WHEN new.unread <> old.unread BEGIN "
    "UPDATE unread_totals SET total = total + new.unread - old.unread WHERE account = new.account; END",
    "CREATE TRIGGER IF NOT EXISTS recent_sessions_unread_removed AFTER DELETE ON recent_sessions BEGIN "
    "UPDATE unread_totals SET total = total - old.unread WHERE account = old.account; END",
    "CREATE TABLE IF NOT EXISTS sync_state (account TEXT PRIMARY KEY, serial INTEGER NOT "
    "NULL)",
};

// What files of earlier builds lack (the statements above have them).
const std::vector<ImAddedColumn> kClientAddedColumns = {
    {"recent_sessions", "last_time", "REAL"},
};

// Sets recent sessions' last times from their messages (NULL when a session has none); the
// messages' session index finds each.
constexpr const char* kSetLastTimes =
    "UPDATE recent_sessions SET last_time = (SELECT MAX(timestamp) FROM messages WHERE messages.account = "
    "recent_sessions.account AND messages.session_id = recent_sessions.session_id AND "
    "messages.session_type = recent_sessions.session_type)";

// A file of an earlier build gets the last times and the totals from its rows.
const std::vector<const char*> kClientRefills = {
    kSetLastTimes,
    "DELETE FROM unread_totals",
    "INSERT INTO unread_totals (account, total) SELECT account, SUM(unread) FROM recent_sessions GROUP BY "
    "account",
};

// Sets the session's last time from its messages.
bool refreshLastTime(SqliteDatabase& db, const std::string& account, const ImSession& session) {
    static const std::string sql =
        std::string(kSetLastTimes) + " WHERE account = ? AND session_id = ? AND session_type = ?";
    return db.executeUpdate(sql, sessionKey(account, session));
}

// The session of the account's stored message of that id; none when it is not stored.
std::optional<ImSession> storedSession(SqliteDatabase& db, const std::string& account,
                                       const std::string& messageId) {
    auto row =
        db.executeQuery("SELECT session_id, session_type FROM messages WHERE account = ? AND message_id = ?",
                        Arguments{account, messageId});
    if (!row.next()) {
        return std::nullopt;
    }
    return ImSession{row.stringForColumnIndex(0), static_cast<ImSessionType>(row.intForColumnIndex(1))};
}

// Inserts the message, or replaces the one with its id, and sets its session's last time. NO when
// it was there already and `replace` is NO, or when it was not written.
bool writeMessage(SqliteDatabase& db, const std::string& account, const ImMessage& message, bool replace) {
    const auto json = message.encode().dump();
    if (replace) {
        // Keeps the row's place (its serial) when the message is there already.
        const bool updated =
            db.executeUpdate(
                "UPDATE messages SET message = ?, timestamp = ? WHERE account = ? AND message_id = ?",
                Arguments{json, message.timestamp, account, message.messageId}) &&
            db.changes() > 0;
        if (updated) {
            // The row keeps the session it was stored in.
            const auto stored = storedSession(db, account, message.messageId);
            return stored && refreshLastTime(db, account, *stored);
        }
    }
    const bool inserted =
        db.executeUpdate(
            "INSERT OR IGNORE INTO messages (account, message_id, session_id, "
            "session_type, timestamp, message) VALUES (?, ?, ?, ?, ?, ?)",
            Arguments{account, message.messageId, message.session.sessionId,
                      static_cast<int>(message.session.sessionType), message.timestamp, json}) &&
        db.changes() > 0;
    return inserted && refreshLastTime(db, account, message.session);
}

}  // namespace

std::shared_ptr<ImClientStore> ImClientStore::open(const std::string& path) {
    return std::shared_ptr<ImClientStore>(new ImClientStore(path));
}

ImClientStore::ImClientStore(const std::string& path)
    : database_(path, "messaging client", kClientTables, kClientAddedColumns, kClientRefills) {}

bool ImClientStore::saveMessage(const std::string& account, const ImMessage& message, bool replace,
                                bool* diskFull) {
    // Never encoded: that recurses once per level of its extensions, and no read would take it back.
    if (message.nestingRefusal()) {
        if (diskFull) {
            *diskFull = false;
        }
        return false;
    }
    const bool saved = database_.queue().inDatabase([&](SqliteDatabase& db) {
        // The message and its session's last time in one commit, saved only once it is committed:
        // a full disk may refuse the commit alone.
        const bool written =
            db.beginTransaction() && writeMessage(db, account, message, replace) && db.commit();
        if (diskFull) {
            *diskFull = !written && db.lastErrorIsFromTheDisk();  // before the rollback answers
        }
        if (!written && db.isInTransaction()) {
            db.rollback();
        }
        return written;
    });
    if (saved) {
        dropUnsaved([&](const UnsavedMessage& held) {
            return held.account == account && held.message->messageId == message.messageId;
        });
    }
    return saved;
}

void ImClientStore::holdUnsaved(const std::string& account, const std::shared_ptr<ImMessage>& message) {
    std::lock_guard lock(unsavedMutex_);
    const auto found = std::find_if(unsaved_.begin(), unsaved_.end(), [&](const UnsavedMessage& held) {
        return held.account == account && held.message->messageId == message->messageId;
    });
    if (found == unsaved_.end()) {
        unsaved_.push_back({account, message});
    } else {
        found->message = message;
    }
}

std::vector<std::shared_ptr<ImMessage>> ImClientStore::unsavedIn(const std::string& account,
                                                                 const ImSession& session,
                                                                 double before) const {
    std::lock_guard lock(unsavedMutex_);
    std::vector<std::shared_ptr<ImMessage>> found;
    for (const auto& held : unsaved_) {
        if (held.account == account && held.message->session == session &&
            (before <= 0 || held.message->timestamp < before)) {
            found.push_back(held.message);
        }
    }
    return found;
}

void ImClientStore::dropUnsaved(const std::function<bool(const UnsavedMessage& held)>& drops) {
    std::lock_guard lock(unsavedMutex_);
    std::erase_if(unsaved_, drops);
}

std::shared_ptr<ImMessage> ImClientStore::message(const std::string& account, const std::string& messageId) {
    auto stored = database_.queue().inDatabase([&](SqliteDatabase& db) -> std::shared_ptr<ImMessage> {
        auto row = db.executeQuery("SELECT message FROM messages WHERE account = ? AND message_id = ?",
                                   Arguments{account, messageId});
        return row.next() ? readMessage(row) : nullptr;
    });
    if (stored) {
        return stored;
    }
    std::lock_guard lock(unsavedMutex_);
    const auto found = std::find_if(unsaved_.begin(), unsaved_.end(), [&](const UnsavedMessage& held) {
        return held.account == account && held.message->messageId == messageId;
    });
    return found == unsaved_.end() ? nullptr : found->message;
}

std::vector<std::shared_ptr<ImMessage>> ImClientStore::messages(const std::string& account,
                                                                const ImSession& session, double before,
                                                                int limit) {
    auto stored = database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto arguments = sessionKey(account, session);
        arguments.insert(arguments.end(), {before, before, limit});
        auto row = db.executeQuery(
            "SELECT message FROM (SELECT serial, timestamp, message FROM messages WHERE account = ? AND "
            "session_id = ? AND session_type = ? AND (? <= 0 OR timestamp < ?) ORDER BY timestamp DESC, "
            "serial DESC "
            "LIMIT ?) ORDER BY timestamp, serial",
            arguments);
        std::vector<std::shared_ptr<ImMessage>> messages;
        while (row.next()) {
            if (auto message = readMessage(row)) {
                messages.push_back(std::move(message));
            }
        }
        return messages;
    });
    const auto held = unsavedIn(account, session, before);
    if (held.empty()) {
        return stored;
    }
    stored.insert(stored.end(), held.begin(), held.end());
    std::stable_sort(stored.begin(), stored.end(),
                     [](const auto& one, const auto& other) { return one->timestamp < other->timestamp; });
    if (limit >= 0 && stored.size() > static_cast<std::size_t>(limit)) {
        stored.erase(stored.begin(), stored.end() - limit);
    }
    return stored;
}

void ImClientStore::eachMessage(const std::string& account, const ImSession& session, bool oldestFirst,
                                const std::function<bool(const std::shared_ptr<ImMessage>& message)>& take) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto row = db.executeQuery(
            oldestFirst
                ? "SELECT message FROM messages WHERE account = ? AND session_id = ? AND session_type = ? "
                  "ORDER BY timestamp, serial"
                : "SELECT message FROM messages WHERE account = ? AND session_id = ? AND session_type = ? "
                  "ORDER BY timestamp DESC, serial DESC",
            sessionKey(account, session));
        while (row.next()) {
            if (!take(readMessage(row))) {
                return;
            }
        }
    });
}

void ImClientStore::deleteMessage(const std::string& account, const std::string& messageId) {
    dropUnsaved([&](const UnsavedMessage& held) {
        return held.account == account && held.message->messageId == messageId;
    });
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        const auto stored = storedSession(db, account, messageId);
        if (!stored) {
            return;
        }
        db.executeUpdate("DELETE FROM messages WHERE account = ? AND message_id = ?",
                         Arguments{account, messageId});
        refreshLastTime(db, account, *stored);
    });
}

void ImClientStore::deleteMessages(const std::string& account, const ImSession& session) {
    dropUnsaved([&](const UnsavedMessage& held) {
        return held.account == account && held.message->session == session;
    });
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        db.executeUpdate("DELETE FROM messages WHERE account = ? AND session_id = ? AND session_type = ?",
                         sessionKey(account, session));
        db.executeUpdate(
            "UPDATE recent_sessions SET unread = 0, last_time = NULL WHERE account = ? AND session_id = ? "
            "AND session_type = ?",
            sessionKey(account, session));
    });
}

void ImClientStore::deleteAllMessages(const std::string& account, bool removeSessions) {
    dropUnsaved([&](const UnsavedMessage& held) { return held.account == account; });
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        db.executeUpdate("DELETE FROM messages WHERE account = ?", Arguments{account});
        db.executeUpdate(removeSessions
                             ? "DELETE FROM recent_sessions WHERE account = ?"
                             : "UPDATE recent_sessions SET unread = 0, last_time = NULL WHERE account = ?",
                         Arguments{account});
    });
}

std::shared_ptr<ImMessage> ImClientStore::lastMessage(SqliteDatabase& db, const std::string& account,
                                                      const ImSession& session) {
    auto row = db.executeQuery(
        "SELECT message FROM messages WHERE account = ? AND session_id = ? AND session_type = ? "
        "ORDER BY timestamp DESC, serial DESC LIMIT 1",
        sessionKey(account, session));
    return row.next() ? readMessage(row) : nullptr;
}

ImRecentSession ImClientStore::readRecent(SqliteDatabase& db, const std::string& account,
                                          SqliteResultSet& row) {
    ImRecentSession recent{ImSession{row.stringForColumn("session_id"),
                                     static_cast<ImSessionType>(row.intForColumn("session_type"))},
                           row.longLongIntForColumn("unread"), nullptr};
    recent.lastMessage = lastMessage(db, account, recent.session);
    recent.lastMessageTime = recent.lastMessage ? recent.lastMessage->timestamp : 0;
    return recent;
}

std::pair<ImRecentSession, bool> ImClientStore::updateRecent(const std::string& account,
                                                             const ImSession& session,
                                                             const char* unreadExpression,
                                                             std::int64_t unread) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto existing = db.executeQuery(
            "SELECT 1 FROM recent_sessions WHERE account = ? AND session_id = ? AND session_type = ?",
            sessionKey(account, session));
        const bool added = !existing.next();
        existing.close();
        const auto key = sessionKey(account, session);
        auto arguments = key;
        arguments.insert(arguments.end(), {unread, account});
        arguments.insert(arguments.end(), key.begin(), key.end());
        // The next position and a new row's last time each from an index, however long the list.
        db.executeUpdate(
            std::string(
                "INSERT INTO recent_sessions (account, session_id, session_type, unread, "
                "position, last_time) VALUES (?, ?, ?, MAX(?, 0), IFNULL((SELECT MAX(position) "
                "FROM recent_sessions WHERE account = ?), 0) + 1, (SELECT MAX(timestamp) FROM messages "
                "WHERE account = ? AND session_id = ? AND session_type = ?)) ON CONFLICT "
                "(account, session_id, session_type) DO UPDATE SET ") +
                unreadExpression,
            arguments);
        auto row = db.executeQuery(
            "SELECT session_id, session_type, unread FROM recent_sessions WHERE account = ? AND session_id = "
            "? "
            "AND session_type = ?",
            sessionKey(account, session));
        row.next();
        auto recent = readRecent(db, account, row);
        return std::make_pair(recent, added);
    });
}

std::pair<ImRecentSession, bool> ImClientStore::touchRecentSession(const std::string& account,
                                                                   const ImSession& session,
                                                                   std::int64_t unreadDelta) {
    return updateRecent(account, session,
                        "unread = MAX(unread + excluded.unread, 0), position = excluded.position",
                        unreadDelta);
}

std::pair<ImRecentSession, bool> ImClientStore::setUnreadCount(const std::string& account,
                                                               const ImSession& session,
                                                               std::int64_t unreadCount) {
    return updateRecent(account, session, "unread = excluded.unread", unreadCount);
}

void ImClientStore::clearUnreadCounts(const std::string& account) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("UPDATE recent_sessions SET unread = 0 WHERE account = ?", Arguments{account});
    });
}

bool ImClientStore::removeRecentSession(const std::string& account, const ImSession& session,
                                        ImRecentSession* removed) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto row = db.executeQuery(
            "SELECT session_id, session_type, unread FROM recent_sessions WHERE account = ? AND session_id = "
            "? "
            "AND session_type = ?",
            sessionKey(account, session));
        if (!row.next()) {
            return false;
        }
        *removed = readRecent(db, account, row);
        row.close();
        db.executeUpdate(
            "DELETE FROM recent_sessions WHERE account = ? AND session_id = ? AND session_type = ?",
            sessionKey(account, session));
        return true;
    });
}

std::vector<ImRecentSession> ImClientStore::recentSessions(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<ImRecentSession> sessions;
        auto row = db.executeQuery(
            "SELECT session_id, session_type, unread FROM recent_sessions WHERE account = ? ORDER BY "
            "position DESC",
            Arguments{account});
        while (row.next()) {
            sessions.push_back(readRecent(db, account, row));
        }
        return sessions;
    });
}

ImRecentSessionPage ImClientStore::recentSessionsWithoutMessages(const std::string& account,
                                                                 std::optional<std::int64_t> after,
                                                                 std::optional<int> limit) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        ImRecentSessionPage page;
        // From the order index alone, each row with its last time: no message is read. A page
        // goes on below the position where the one before it ended; one row past the limit
        // tells whether another follows.
        const std::int64_t below = after.value_or(std::numeric_limits<std::int64_t>::max());
        const std::size_t pageRows = limit ? static_cast<std::size_t>(std::max(*limit, 1)) : 0;
        auto row = db.executeQuery(
            "SELECT session_id, session_type, unread, last_time, position FROM recent_sessions "
            "WHERE account = ? AND position < ? ORDER BY position DESC LIMIT ?",
            Arguments{account, below, limit ? static_cast<std::int64_t>(pageRows) + 1 : std::int64_t{-1}});
        while (row.next()) {
            if (limit && page.sessions.size() == pageRows) {
                page.next = after;
                break;
            }
            ImRecentSession recent{
                ImSession{row.stringForColumnIndex(0), static_cast<ImSessionType>(row.intForColumnIndex(1))},
                row.longLongIntForColumnIndex(2), nullptr};
            recent.lastMessagePending = !row.columnIndexIsNull(3);
            recent.lastMessageTime = recent.lastMessagePending ? row.doubleForColumnIndex(3) : 0;
            page.sessions.push_back(std::move(recent));
            after = row.longLongIntForColumnIndex(4);
        }
        return page;
    });
}

std::shared_ptr<ImMessage> ImClientStore::lastMessage(const std::string& account, const ImSession& session) {
    return database_.queue().inDatabase(
        [&](SqliteDatabase& db) { return lastMessage(db, account, session); });
}

std::int64_t ImClientStore::allUnreadCount(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::int64_t {
        auto row = db.executeQuery("SELECT total FROM unread_totals WHERE account = ?", Arguments{account});
        return row.next() ? row.longLongIntForColumn("total") : 0;
    });
}

std::int64_t ImClientStore::unreadCount(const std::string& account, const ImSession& session) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::int64_t {
        auto row = db.executeQuery(
            "SELECT unread FROM recent_sessions WHERE account = ? AND session_id = ? AND session_type = ?",
            sessionKey(account, session));
        return row.next() ? row.longLongIntForColumn("unread") : 0;
    });
}

std::int64_t ImClientStore::syncedSerial(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::int64_t {
        auto row = db.executeQuery("SELECT serial FROM sync_state WHERE account = ?", Arguments{account});
        return row.next() ? row.longLongIntForColumn("serial") : 0;
    });
}

void ImClientStore::setSyncedSerial(const std::string& account, std::int64_t serial) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "INSERT INTO sync_state (account, serial) VALUES (?, ?) ON CONFLICT (account) DO UPDATE "
            "SET serial = MAX(serial, excluded.serial)",
            Arguments{account, serial});
    });
}

int ImClientStore::markRemoteRead(const std::string& account, const ImSession& session,
                                  const std::string& messageId, double time) {
    int marked = 0;
    database_.queue().inTransaction([&](SqliteDatabase& db, bool& rollback) {
        (void)rollback;
        auto arguments = sessionKey(account, session);
        arguments.insert(arguments.end(), {time, time, account, messageId});
        auto row = db.executeQuery(
            "SELECT message FROM messages WHERE account = ? AND session_id = ? AND session_type = ? AND "
            "(timestamp < ? OR (timestamp = ? AND serial <= "
            "(SELECT serial FROM messages WHERE account = ? AND message_id = ?)))",
            arguments);
        std::vector<std::shared_ptr<ImMessage>> unread;
        while (row.next()) {
            auto message = readMessage(row);
            if (message && message->isOutgoingMsg() && !message->isRemoteRead) {
                unread.push_back(std::move(message));
            }
        }
        row.close();
        for (const auto& message : unread) {
            message->isRemoteRead = true;
            db.executeUpdate("UPDATE messages SET message = ? WHERE account = ? AND message_id = ?",
                             Arguments{message->encode().dump(), account, message->messageId});
        }
        marked = static_cast<int>(unread.size());
    });
    return marked;
}

}  // namespace parlivo
