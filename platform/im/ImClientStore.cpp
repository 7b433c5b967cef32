#include "platform/im/ImClientStore.h"

#include "platform/im/ImStoreDatabase.h"

namespace parlivo {

namespace {

using Arguments = std::vector<Value>;

std::shared_ptr<ImMessage> readMessage(const SqliteResultSet& row) {
    const auto fields = Value::parse(row.stringForColumn("message"), nullptr, false);
    return fields.is_discarded() ? nullptr : ImMessage::decode(fields);
}

std::vector<Value> sessionKey(const std::string& account, const ImSession& session) {
    return {account, session.sessionId, static_cast<int>(session.sessionType)};
}

// The device's tables.
const std::vector<const char*> kClientTables = {
    "CREATE TABLE IF NOT EXISTS messages (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
    "account TEXT NOT NULL, message_id TEXT NOT NULL, session_id TEXT NOT NULL, "
    "session_type INTEGER NOT NULL, timestamp REAL NOT NULL, message TEXT NOT NULL, "
    "UNIQUE (account, message_id))",
    "CREATE INDEX IF NOT EXISTS messages_session ON messages (account, session_id, "
    "session_type, timestamp)",
    "CREATE TABLE IF NOT EXISTS recent_sessions (account TEXT NOT NULL, session_id TEXT "
    "NOT NULL, session_type INTEGER NOT NULL, unread INTEGER NOT NULL, "
    "position INTEGER NOT NULL, PRIMARY KEY (account, session_id, session_type))",
    "CREATE TABLE IF NOT EXISTS sync_state (account TEXT PRIMARY KEY, serial INTEGER NOT "
    "NULL)",
};

}  // namespace

std::shared_ptr<ImClientStore> ImClientStore::open(const std::string& path) {
    return std::shared_ptr<ImClientStore>(new ImClientStore(path));
}

ImClientStore::ImClientStore(const std::string& path) : database_(path, "messaging client", kClientTables) {}

bool ImClientStore::saveMessage(const std::string& account, const ImMessage& message, bool replace) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        const std::vector<Value> row{account,
                                     message.messageId,
                                     message.session.sessionId,
                                     static_cast<int>(message.session.sessionType),
                                     message.timestamp,
                                     message.encode().dump()};
        if (replace) {
            // Keeps the row's place (its serial) when the message is there already.
            const bool updated =
                db.executeUpdate(
                    "UPDATE messages SET message = ?, timestamp = ? WHERE account = ? AND message_id = ?",
                    Arguments{row[5], row[4], account, message.messageId}) &&
                db.changes() > 0;
            if (updated) {
                return true;
            }
        }
        return db.executeUpdate(
                   "INSERT OR IGNORE INTO messages (account, message_id, session_id, session_type, "
                   "timestamp, "
                   "message) VALUES (?, ?, ?, ?, ?, ?)",
                   row) &&
               db.changes() > 0;
    });
}

std::shared_ptr<ImMessage> ImClientStore::message(const std::string& account, const std::string& messageId) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::shared_ptr<ImMessage> {
        auto row = db.executeQuery("SELECT message FROM messages WHERE account = ? AND message_id = ?",
                                   Arguments{account, messageId});
        return row.next() ? readMessage(row) : nullptr;
    });
}

std::vector<std::shared_ptr<ImMessage>> ImClientStore::messages(const std::string& account,
                                                                const ImSession& session, double before,
                                                                int limit) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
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
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("DELETE FROM messages WHERE account = ? AND message_id = ?",
                         Arguments{account, messageId});
    });
}

void ImClientStore::deleteMessages(const std::string& account, const ImSession& session) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("DELETE FROM messages WHERE account = ? AND session_id = ? AND session_type = ?",
                         sessionKey(account, session));
        db.executeUpdate(
            "UPDATE recent_sessions SET unread = 0 WHERE account = ? AND session_id = ? AND "
            "session_type = ?",
            sessionKey(account, session));
    });
}

void ImClientStore::deleteAllMessages(const std::string& account, bool removeSessions) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("DELETE FROM messages WHERE account = ?", Arguments{account});
        db.executeUpdate(removeSessions ? "DELETE FROM recent_sessions WHERE account = ?"
                                        : "UPDATE recent_sessions SET unread = 0 WHERE account = ?",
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
        auto arguments = sessionKey(account, session);
        arguments.insert(arguments.end(), {unread, account});
        db.executeUpdate(
            std::string("INSERT INTO recent_sessions (account, session_id, session_type, unread, "
                        "position) VALUES (?, ?, ?, MAX(?, 0), (SELECT IFNULL(MAX(position), 0) + 1 "
                        "FROM recent_sessions WHERE account = ?)) ON CONFLICT "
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

std::vector<ImRecentSession> ImClientStore::recentSessionsWithoutMessages(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<ImRecentSession> sessions;
        // The last message's time from the messages' session index alone.
        auto row = db.executeQuery(
            "SELECT session_id, session_type, unread, (SELECT MAX(timestamp) FROM messages WHERE "
            "messages.account = recent_sessions.account AND messages.session_id = recent_sessions.session_id "
            "AND messages.session_type = recent_sessions.session_type) AS last_time FROM recent_sessions "
            "WHERE account = ? ORDER BY position DESC",
            Arguments{account});
        while (row.next()) {
            ImRecentSession recent{ImSession{row.stringForColumn("session_id"),
                                             static_cast<ImSessionType>(row.intForColumn("session_type"))},
                                   row.longLongIntForColumn("unread"), nullptr};
            recent.lastMessagePending = !row.columnIsNull("last_time");
            recent.lastMessageTime = recent.lastMessagePending ? row.doubleForColumn("last_time") : 0;
            sessions.push_back(std::move(recent));
        }
        return sessions;
    });
}

std::shared_ptr<ImMessage> ImClientStore::lastMessage(const std::string& account, const ImSession& session) {
    return database_.queue().inDatabase(
        [&](SqliteDatabase& db) { return lastMessage(db, account, session); });
}

std::int64_t ImClientStore::allUnreadCount(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::int64_t {
        auto row =
            db.executeQuery("SELECT IFNULL(SUM(unread), 0) AS total FROM recent_sessions WHERE account = ?",
                            Arguments{account});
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
