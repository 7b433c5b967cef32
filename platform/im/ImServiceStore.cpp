/*
 * Keeps the messaging service's state in one SQLite database, with accounts, friends, lists,
 * teams, messages and notifications as rows keyed by the account or team they belong to. A public
 * method hands a block to the database's queue and runs its SQL there: inDatabase for most work,
 * inTransaction where several statements must stand or fall together. Profiles, messages and
 * custom notifications are stored as JSON text and come back through parsedOrEmpty. Cloud
 * messages, team numbers and system notifications get rising numbers from SQLite, which serve as
 * sync position, new id and page mark. The methods named take... read rows and use them up in one
 * step, so a repeated call does not get the same thing twice unless the row is meant for more
 * sign-ins.
 */
#include "platform/im/ImServiceStore.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/JsonNesting.h"
#include "platform/im/ImStoreDatabase.h"

namespace parlivo {

namespace {

using Arguments = std::vector<Value>;

// Text that parseBoundedJson refuses becomes an empty object, so one unreadable row does not stop
// the reading of a whole list. The caller cannot tell it from a value stored as an empty object.
Value parsedOrEmpty(const std::string& text) {
    auto value = parseBoundedJson(text);
    return value.is_discarded() ? Value::object() : value;
}

// The service's tables, each with every column.
const std::vector<const char*> kServiceTables = {
    "CREATE TABLE IF NOT EXISTS accounts (account TEXT PRIMARY KEY, token TEXT NOT NULL, "
    "profile TEXT NOT NULL DEFAULT '{}')",
    "CREATE TABLE IF NOT EXISTS friends (account TEXT NOT NULL, user_id TEXT NOT NULL, "
    "alias TEXT NOT NULL DEFAULT '', PRIMARY KEY (account, user_id))",
    "CREATE TABLE IF NOT EXISTS black_list (account TEXT NOT NULL, user_id TEXT NOT NULL, "
    "PRIMARY KEY (account, user_id))",
    "CREATE TABLE IF NOT EXISTS muted_list (account TEXT NOT NULL, user_id TEXT NOT NULL, "
    "PRIMARY KEY (account, user_id))",
    "CREATE TABLE IF NOT EXISTS teams (team_id TEXT PRIMARY KEY, name TEXT NOT NULL, "
    "type INTEGER NOT NULL, owner TEXT NOT NULL, join_mode INTEGER NOT NULL DEFAULT 0, "
    "intro TEXT NOT NULL DEFAULT '', avatar_url TEXT NOT NULL DEFAULT '', "
    "invite_mode INTEGER NOT NULL DEFAULT 0, update_info_mode INTEGER NOT NULL DEFAULT 0, "
    "be_invite_mode INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS team_members (team_id TEXT NOT NULL, account TEXT NOT NULL, "
    "position INTEGER NOT NULL, nickname TEXT NOT NULL DEFAULT '', "
    "manager INTEGER NOT NULL DEFAULT 0, muted INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (team_id, account))",
    "CREATE TABLE IF NOT EXISTS cloud_messages (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
    "owner TEXT NOT NULL, session_id TEXT NOT NULL, session_type INTEGER NOT NULL, "
    "message_id TEXT NOT NULL, timestamp REAL NOT NULL, in_history INTEGER NOT NULL, "
    "message TEXT NOT NULL, later_sign_ins INTEGER NOT NULL DEFAULT 2)",
    "CREATE INDEX IF NOT EXISTS cloud_messages_owner ON cloud_messages (owner, serial)",
    // Receipts, revokes and history pages look a message up by its id: without this index each
    // lookup reads every message the account ever stored.
    "CREATE INDEX IF NOT EXISTS cloud_messages_message ON cloud_messages (owner, message_id)",
    "CREATE TABLE IF NOT EXISTS kept_notifications (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
    "receiver TEXT NOT NULL, notification TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS system_notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "receiver TEXT NOT NULL, type INTEGER NOT NULL, timestamp REAL NOT NULL, source TEXT NOT NULL, "
    "target TEXT NOT NULL, postscript TEXT NOT NULL, read INTEGER NOT NULL, "
    "handle_status INTEGER NOT NULL, operation_type INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS team_ids (serial INTEGER PRIMARY KEY AUTOINCREMENT)",
    "CREATE TABLE IF NOT EXISTS team_requests (team_id TEXT NOT NULL, account TEXT NOT NULL, "
    "kind INTEGER NOT NULL, from_account TEXT NOT NULL, "
    "PRIMARY KEY (team_id, account, kind, from_account))",
    "CREATE TABLE IF NOT EXISTS read_receipts (owner TEXT NOT NULL, reader TEXT NOT NULL, "
    "message_id TEXT NOT NULL, time REAL NOT NULL, PRIMARY KEY (owner, reader))",
    "CREATE TABLE IF NOT EXISTS identity (name TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS push_settings (account TEXT PRIMARY KEY, no_disturbing INTEGER NOT NULL, "
    "start_hour INTEGER NOT NULL, start_minute INTEGER NOT NULL, end_hour INTEGER NOT NULL, "
    "end_minute INTEGER NOT NULL)",
};

// What files of earlier builds lack (the statements above have them).
const std::vector<ImAddedColumn> kServiceAddedColumns = {
    {"teams", "join_mode", "INTEGER NOT NULL DEFAULT 0"},
    {"teams", "intro", "TEXT NOT NULL DEFAULT ''"},
    {"teams", "avatar_url", "TEXT NOT NULL DEFAULT ''"},
    {"team_members", "nickname", "TEXT NOT NULL DEFAULT ''"},
    {"team_members", "manager", "INTEGER NOT NULL DEFAULT 0"},
    {"cloud_messages", "later_sign_ins", "INTEGER NOT NULL DEFAULT 2"},
    {"teams", "invite_mode", "INTEGER NOT NULL DEFAULT 0"},
    {"teams", "update_info_mode", "INTEGER NOT NULL DEFAULT 0"},
    {"teams", "be_invite_mode", "INTEGER NOT NULL DEFAULT 0"},
    {"team_members", "muted", "INTEGER NOT NULL DEFAULT 0"},
};

}  // namespace

std::shared_ptr<ImServiceStore> ImServiceStore::open(const std::string& path) {
    return std::shared_ptr<ImServiceStore>(new ImServiceStore(path));
}

// A column added to a table belongs in both lists. CREATE TABLE IF NOT EXISTS leaves an existing
// table as it is, so an older file gets the column from kServiceAddedColumns alone.
ImServiceStore::ImServiceStore(const std::string& path)
    : database_(path, "messaging service", kServiceTables, kServiceAddedColumns) {}

// The name is made on the first call and read back on later ones, so it lasts as long as the
// database file. Looking and inserting share one transaction, which keeps the table at a single
// name.
std::string ImServiceStore::identity() {
    std::string name;
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        auto row = db.executeQuery("SELECT name FROM identity LIMIT 1");
        if (row.next()) {
            name = row.stringForColumn("name");
            return;
        }
        // The query is closed before its own table is written, so no reading statement is still
        // open on it during the insert.
        row.close();
        name = Device::makeUuid();
        db.executeUpdate("INSERT INTO identity (name) VALUES (?)", Arguments{name});
    });
    return name;
}

// An existing account gets the new token and nothing else. INSERT OR REPLACE would delete the old
// row first and put the profile back to its default '{}'.
void ImServiceStore::putAccount(const std::string& account, const std::string& token) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "INSERT INTO accounts (account, token) VALUES (?, ?) "
            "ON CONFLICT (account) DO UPDATE SET token = excluded.token",
            Arguments{account, token});
    });
}

// One transaction covers all the tables, so a failure part way does not leave an account gone with
// its rows still there, or the reverse.
void ImServiceStore::removeAccount(const std::string& account) {
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        db.executeUpdate("DELETE FROM accounts WHERE account = ?", Arguments{account});
        // Friend rows go in both directions: the account's own friends and the rows in which
        // others have it as a friend. Team requests below are matched on both of their account
        // columns in the same way, while the two lists lose the rows the account itself owns.
        db.executeUpdate("DELETE FROM friends WHERE account = ? OR user_id = ?", Arguments{account, account});
        db.executeUpdate("DELETE FROM black_list WHERE account = ?", Arguments{account});
        db.executeUpdate("DELETE FROM muted_list WHERE account = ?", Arguments{account});
        db.executeUpdate("DELETE FROM push_settings WHERE account = ?", Arguments{account});
        db.executeUpdate("DELETE FROM cloud_messages WHERE owner = ?", Arguments{account});
        db.executeUpdate("DELETE FROM system_notifications WHERE receiver = ?", Arguments{account});
        db.executeUpdate("DELETE FROM team_requests WHERE account = ? OR from_account = ?",
                         Arguments{account, account});
    });
}

// None means there is no such account, which sets it apart from an account whose token merely
// differs. This also makes it the way to ask whether an account exists, since profileOf answers an
// empty object in either case.
std::optional<std::string> ImServiceStore::tokenOf(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::optional<std::string> {
        auto row = db.executeQuery("SELECT token FROM accounts WHERE account = ?", Arguments{account});
        if (!row.next()) {
            return std::nullopt;
        }
        return row.stringForColumn("token");
    });
}

// This is an update, not an insert: the account must have been put first, and for an unknown one
// nothing is written.
void ImServiceStore::setProfile(const std::string& account, const Value& profile) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("UPDATE accounts SET profile = ? WHERE account = ?",
                         Arguments{profile.dump(), account});
    });
}

// An unknown account, an unreadable profile and a profile never set all give an empty object.
Value ImServiceStore::profileOf(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto row = db.executeQuery("SELECT profile FROM accounts WHERE account = ?", Arguments{account});
        return row.next() ? parsedOrEmpty(row.stringForColumn("profile")) : Value::object();
    });
}

// Replacing the whole row loses nothing here because every column of the table is written. A
// column added to push_settings must be added to this statement too, or each call would put it
// back to its default.
void ImServiceStore::setPushSetting(const std::string& account, const ImPushSetting& setting) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "INSERT OR REPLACE INTO push_settings (account, no_disturbing, start_hour, start_minute, "
            "end_hour, end_minute) VALUES (?, ?, ?, ?, ?, ?)",
            Arguments{account, setting.noDisturbing ? 1 : 0, setting.noDisturbingStartH,
                      setting.noDisturbingStartM, setting.noDisturbingEndH, setting.noDisturbingEndM});
    });
}

// None means the account has never stored a setting; choosing the defaults is left to the caller.
std::optional<ImPushSetting> ImServiceStore::pushSettingOf(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::optional<ImPushSetting> {
        auto row = db.executeQuery(
            "SELECT no_disturbing, start_hour, start_minute, end_hour, end_minute FROM push_settings "
            "WHERE account = ?",
            Arguments{account});
        if (!row.next()) {
            return std::nullopt;
        }
        // The braces fill ImPushSetting by position, so the order of these reads must follow the
        // order of its fields: the switch, then start hour and minute, then end hour and minute.
        return ImPushSetting{row.intForColumn("no_disturbing") != 0, row.intForColumn("start_hour"),
                             row.intForColumn("start_minute"), row.intForColumn("end_hour"),
                             row.intForColumn("end_minute")};
    });
}

// Writes one direction of the friendship, from `account` to the entry's user. For a friend already
// there the alias changes in place and the row keeps its rowid, so the friend keeps its place in
// friendsOf; a replaced row would move to the end.
void ImServiceStore::putFriend(const std::string& account, const ImFriendEntry& entry) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "INSERT INTO friends (account, user_id, alias) VALUES (?, ?, ?) "
            "ON CONFLICT (account, user_id) DO UPDATE SET alias = excluded.alias",
            Arguments{account, entry.userId, entry.alias});
    });
}

// Removes the one direction; a row in which `userId` has `account` as a friend stays.
void ImServiceStore::removeFriend(const std::string& account, const std::string& userId) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("DELETE FROM friends WHERE account = ? AND user_id = ?", Arguments{account, userId});
    });
}

// Ordering by rowid lists friends in the order they were added. With a, b and c added in turn,
// giving a a new alias still lists a first.
std::vector<ImFriendEntry> ImServiceStore::friendsOf(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<ImFriendEntry> friends;
        auto row = db.executeQuery("SELECT user_id, alias FROM friends WHERE account = ? ORDER BY rowid",
                                   Arguments{account});
        while (row.next()) {
            friends.push_back({row.stringForColumn("user_id"), row.stringForColumn("alias")});
        }
        return friends;
    });
}

namespace {

// Friends joined to their accounts' profiles; the caller adds its condition and order.
constexpr const char* kFriendRecordsQuery =
    "SELECT friends.user_id, friends.alias, accounts.profile FROM friends "
    "LEFT JOIN accounts ON accounts.account = friends.user_id WHERE friends.account = ?";

// Reads the row the result set stands on, so next() must have answered true before. The left join
// keeps a friend who has no account row: its profile column is then null rather than the friend
// missing from the list.
ImFriendRecord friendRecordIn(SqliteResultSet& row) {
    return {{row.stringForColumn("user_id"), row.stringForColumn("alias")},
            parsedOrEmpty(row.stringForColumn("profile"))};
}

}  // namespace

// The join brings each friend's profile along in one query instead of one lookup per friend. The
// shared text ends inside its WHERE clause, so an order can be appended here and a further
// condition in friendRecord.
std::vector<ImFriendRecord> ImServiceStore::friendRecordsOf(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<ImFriendRecord> records;
        auto row =
            db.executeQuery(std::string(kFriendRecordsQuery) + " ORDER BY friends.rowid", Arguments{account});
        while (row.next()) {
            records.push_back(friendRecordIn(row));
        }
        return records;
    });
}

// None means `userId` is not a friend of `account`, even when an account of that name exists.
std::optional<ImFriendRecord> ImServiceStore::friendRecord(const std::string& account,
                                                           const std::string& userId) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::optional<ImFriendRecord> {
        auto row = db.executeQuery(std::string(kFriendRecordsQuery) + " AND friends.user_id = ?",
                                   Arguments{account, userId});
        // The record is wrapped because the two arms of ?: need a common type, which a bare record
        // and nullopt do not have.
        return row.next() ? std::optional(friendRecordIn(row)) : std::nullopt;
    });
}

namespace {

// The tables of the lists: fixed names, never outside text.
const char* tableOf(ImUserList list) {
    // Whatever is not Black falls to the muted table, so a further kind of list needs its own case
    // here or its entries would mix with the muted ones. The name is joined into the SQL because
    // SQLite cannot bind a table name as a parameter.
    return list == ImUserList::Black ? "black_list" : "muted_list";
}

}  // namespace

// Both directions can be repeated without harm: listing a user twice keeps the first row and its
// place, and taking off a user who is not listed deletes nothing.
void ImServiceStore::setListed(ImUserList list, const std::string& account, const std::string& userId,
                               bool listed) {
    const std::string table = tableOf(list);
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        if (listed) {
            db.executeUpdate("INSERT OR IGNORE INTO " + table + " (account, user_id) VALUES (?, ?)",
                             Arguments{account, userId});
        } else {
            db.executeUpdate("DELETE FROM " + table + " WHERE account = ? AND user_id = ?",
                             Arguments{account, userId});
        }
    });
}

// Asks about the list `account` keeps. Whether `userId` has `account` on its own list is a
// separate question, with the two names exchanged.
bool ImServiceStore::isListed(ImUserList list, const std::string& account, const std::string& userId) {
    const std::string table = tableOf(list);
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto row = db.executeQuery("SELECT 1 FROM " + table + " WHERE account = ? AND user_id = ?",
                                   Arguments{account, userId});
        return row.next();
    });
}

// Users come in the order they were listed. One who was taken off and listed again gets a new row
// and so comes last.
std::vector<std::string> ImServiceStore::listed(ImUserList list, const std::string& account) {
    const std::string table = tableOf(list);
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<std::string> users;
        auto row = db.executeQuery("SELECT user_id FROM " + table + " WHERE account = ? ORDER BY rowid",
                                   Arguments{account});
        while (row.next()) {
            users.push_back(row.stringForColumn("user_id"));
        }
        return users;
    });
}

// Each try uses up one number of team_ids, and AUTOINCREMENT does not give a number again even
// after its row is gone. Two calls before either team is stored therefore still get different ids,
// and the id of a removed team does not come back.
std::string ImServiceStore::newTeamId() {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        for (;;) {
            db.executeUpdate("INSERT INTO team_ids DEFAULT VALUES");
            // The first row gives "100001". If a team "100001" already exists, the loop inserts
            // row 2 and answers "100002"; the rejected number stays used.
            const auto id = std::to_string(100000 + db.lastInsertRowId());
            auto taken = db.executeQuery("SELECT 1 FROM teams WHERE team_id = ?", Arguments{id});
            if (!taken.next()) {
                return id;  // a test may have declared a team with a number of its own
            }
        }
    });
}

// Stores the team as given, with `members` as the complete list: whoever is not in it is removed.
// The team row and the member rows change in one transaction, so the two cannot disagree after a
// failure.
void ImServiceStore::putTeam(const ImTeamEntry& team) {
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        // Every column of teams is written, so replacing the row drops nothing. A new column must
        // be added here and in readTeam, or storing a team would put it back to its default.
        db.executeUpdate(
            "INSERT OR REPLACE INTO teams (team_id, name, type, owner, join_mode, intro, avatar_url, "
            "invite_mode, update_info_mode, be_invite_mode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            Arguments{team.teamId, team.teamName, team.type, team.owner, team.joinMode, team.intro,
                      team.avatarUrl, team.inviteMode, team.updateInfoMode, team.beInviteMode});
        // Members who stay keep the nickname they gave themselves and their alert setting.
        std::vector<Value> kept{team.teamId};
        std::string placeholders;
        for (const auto& member : team.members) {
            // Three members give "?, ?, ?" against four values in `kept`, the team id filling the
            // first parameter of the statement. With no members the text is "NOT IN ()", which
            // SQLite accepts and takes as true, so the team loses all its member rows.
            placeholders += placeholders.empty() ? "?" : ", ?";
            kept.emplace_back(member);
        }
        db.executeUpdate(
            "DELETE FROM team_members WHERE team_id = ? AND account NOT IN (" + placeholders + ")", kept);
        // Positions follow the order of team.members and are what readTeam sorts by. A member
        // named twice ends at the later place: a, b, a writes a at 0, b at 1, then moves a to 2,
        // and the team reads back as b, a.
        int position = 0;
        for (const auto& member : team.members) {
            // The flag is worked out for members alone, so an account in team.managers that is not
            // also in team.members is not stored.
            const bool manager =
                std::find(team.managers.begin(), team.managers.end(), member) != team.managers.end();
            // On conflict just the position and the manager flag are overwritten, which is what
            // leaves the other columns of a staying member alone. Someone who left and is added
            // again starts from the defaults, because the row was deleted in between.
            db.executeUpdate(
                "INSERT INTO team_members (team_id, account, position, manager) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (team_id, account) DO UPDATE SET position = excluded.position, "
                "manager = excluded.manager",
                Arguments{team.teamId, member, position++, manager ? 1 : 0});
        }
    });
}

// The number in team_ids is left in place, so newTeamId does not hand this id to another team.
void ImServiceStore::removeTeam(const std::string& teamId) {
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        db.executeUpdate("DELETE FROM teams WHERE team_id = ?", Arguments{teamId});
        db.executeUpdate("DELETE FROM team_members WHERE team_id = ?", Arguments{teamId});
        db.executeUpdate("DELETE FROM team_requests WHERE team_id = ?", Arguments{teamId});
    });
}

// `row` must stand on a full row of teams, and `db` must be the connection of the block the caller
// is in, since the members are read with a second query on it.
ImTeamEntry ImServiceStore::readTeam(SqliteDatabase& db, SqliteResultSet& row) {
    // The braces fill ImTeamEntry by position; the empty pair holds the place of the members,
    // which are read below. The last three modes are set by name afterwards.
    ImTeamEntry team{row.stringForColumn("team_id"),
                     row.stringForColumn("name"),
                     row.intForColumn("type"),
                     row.stringForColumn("owner"),
                     {},
                     row.intForColumn("join_mode"),
                     row.stringForColumn("intro"),
                     row.stringForColumn("avatar_url")};
    team.inviteMode = row.intForColumn("invite_mode");
    team.updateInfoMode = row.intForColumn("update_info_mode");
    team.beInviteMode = row.intForColumn("be_invite_mode");
    auto members =
        db.executeQuery("SELECT account, manager FROM team_members WHERE team_id = ? ORDER BY position",
                        Arguments{team.teamId});
    while (members.next()) {
        team.members.push_back(members.stringForColumn("account"));
        // Managers are gathered while walking the members, so they come back in member order,
        // whatever order putTeam was given them in.
        if (members.intForColumn("manager") != 0) {
            team.managers.push_back(team.members.back());
        }
    }
    return team;
}

std::optional<ImTeamEntry> ImServiceStore::team(const std::string& teamId) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::optional<ImTeamEntry> {
        // All columns are selected because readTeam looks them up by name and fails to find what a
        // shorter list leaves out.
        auto row = db.executeQuery("SELECT * FROM teams WHERE team_id = ?", Arguments{teamId});
        if (!row.next()) {
            return std::nullopt;
        }
        auto team = readTeam(db, row);
        return team;
    });
}

std::vector<ImTeamEntry> ImServiceStore::teamsOf(const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<std::string> ids;
        // The ids are text and sort as text: a team "200" comes after "100001", since "2" is
        // greater than "1". Ids from newTeamId sort as numbers while they have six digits.
        auto row = db.executeQuery("SELECT team_id FROM team_members WHERE account = ? ORDER BY team_id",
                                   Arguments{account});
        while (row.next()) {
            ids.push_back(row.stringForColumn("team_id"));
        }
        // The ids are collected and this query closed first, so the reads below, two for each
        // team, do not run inside an open walk over team_members.
        row.close();
        std::vector<ImTeamEntry> teams;
        for (const auto& id : ids) {
            auto team = db.executeQuery("SELECT * FROM teams WHERE team_id = ?", Arguments{id});
            // A member row whose team has no row in teams is passed over rather than answered as
            // an empty team.
            if (team.next()) {
                teams.push_back(readTeam(db, team));
            }
        }
        return teams;
    });
}

// Changes an existing member row; for an account that is not in the team nothing is written. The
// nickname then outlives later putTeam calls for as long as the account stays a member.
void ImServiceStore::setTeamNickname(const std::string& teamId, const std::string& account,
                                     const std::string& nickname) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("UPDATE team_members SET nickname = ? WHERE team_id = ? AND account = ?",
                         Arguments{nickname, teamId, account});
    });
}

// Empty both for a member without a nickname and for an account that is not in the team.
std::string ImServiceStore::teamNickname(const std::string& teamId, const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto row = db.executeQuery("SELECT nickname FROM team_members WHERE team_id = ? AND account = ?",
                                   Arguments{teamId, account});
        return row.next() ? row.stringForColumn("nickname") : std::string();
    });
}

// Kept in the member row, so it is one member's setting for one team, and it has no effect for an
// account outside the team.
void ImServiceStore::setTeamMuted(const std::string& teamId, const std::string& account, bool muted) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("UPDATE team_members SET muted = ? WHERE team_id = ? AND account = ?",
                         Arguments{muted ? 1 : 0, teamId, account});
    });
}

// An account that is not a member counts as not muted.
bool ImServiceStore::isTeamMuted(const std::string& teamId, const std::string& account) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        auto row = db.executeQuery("SELECT muted FROM team_members WHERE team_id = ? AND account = ?",
                                   Arguments{teamId, account});
        return row.next() && row.intForColumn("muted") != 0;
    });
}

// The four values together are the table's key, so the same request made twice is kept once, while
// requests that differ in kind or in `from` stand side by side.
void ImServiceStore::putTeamRequest(const std::string& teamId, const std::string& account, int kind,
                                    const std::string& from) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "INSERT OR IGNORE INTO team_requests (team_id, account, kind, from_account) VALUES (?, ?, ?, ?)",
            Arguments{teamId, account, kind, from});
    });
}

// Checks for the request and removes it in a single statement, so one request can be acted on
// once: the first call answers true and a second with the same values false. All four values must
// match those given to putTeamRequest.
bool ImServiceStore::takeTeamRequest(const std::string& teamId, const std::string& account, int kind,
                                     const std::string& from) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "DELETE FROM team_requests WHERE team_id = ? AND account = ? AND kind = ? AND from_account = ?",
            Arguments{teamId, account, kind, from});
        // The count belongs to the connection's latest change, so it must be read in this block
        // before another statement runs.
        return db.changes() > 0;
    });
}

// Stores one owner's copy of a message; a conversation with several accounts needs one call for
// each. The serial orders the owner's copies and is the position takeCloudMessagesAfter continues
// from.
std::int64_t ImServiceStore::addCloudMessage(const std::string& owner, const ImSession& session,
                                             const std::string& messageId, double timestamp, bool inHistory,
                                             ImLaterSignIns laterSignIns, const Value& message) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::int64_t {
        const bool added = db.executeUpdate(
            "INSERT INTO cloud_messages (owner, session_id, session_type, message_id, timestamp, in_history, "
            "message, later_sign_ins) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            Arguments{owner, session.sessionId, static_cast<int>(session.sessionType), messageId, timestamp,
                      inHistory, message.dump(), static_cast<int>(laterSignIns)});
        // Serials start at 1, so 0 can stand for a message that was not stored.
        return added ? db.lastInsertRowId() : 0;
    });
}

// Answers up to `limit` of the owner's messages after `serial`, oldest first, and marks those
// meant for the first sign-in as handed out. To go on, the caller passes the serial of the last
// message it got. The query tests for values above 0, so ImLaterSignIns::None must not be a
// positive number.
std::vector<ImCloudMessage> ImServiceStore::takeCloudMessagesAfter(const std::string& owner,
                                                                   std::int64_t serial, int limit) {
    std::vector<ImCloudMessage> messages;
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        auto row = db.executeQuery(
            "SELECT serial, message FROM cloud_messages WHERE owner = ? AND serial > ? AND later_sign_ins > "
            "0 ORDER BY serial LIMIT ?",
            Arguments{owner, serial, limit});
        while (row.next()) {
            messages.push_back(
                {row.longLongIntForColumn("serial"), parsedOrEmpty(row.stringForColumn("message"))});
        }
        row.close();
        // Without a message there is no last serial to bound the update by, and nothing to mark.
        if (messages.empty()) {
            return;
        }
        // The upper bound keeps the marking to the page just read. With serials 7 and 9 waiting
        // after 4 and a limit of 1, message 7 is answered and marked; without the bound 9 would be
        // marked too and never be answered. Messages with another setting keep it and are read
        // again by later sign-ins.
        db.executeUpdate(
            "UPDATE cloud_messages SET later_sign_ins = ? WHERE owner = ? AND serial > ? AND serial <= ? AND "
            "later_sign_ins = ?",
            Arguments{static_cast<int>(ImLaterSignIns::None), owner, serial, messages.back().serial,
                      static_cast<int>(ImLaterSignIns::First)});
    });
    return messages;
}

// Reads one page of a conversation from the owner's own copies, leaving out those stored with
// `inHistory` false. The direction decides which messages a limit keeps: newest first takes those
// nearest the end time, oldest first those nearest the start.
std::vector<ImCloudMessage> ImServiceStore::cloudHistory(const std::string& owner, const ImSession& session,
                                                         const ImCloudHistoryRange& range) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<ImCloudMessage> messages;
        // Ties at the end time are broken by the serial of the message the page ends at.
        const std::string direction = range.newestFirst ? "DESC" : "ASC";
        // Both times are exclusive, and a value of 0 or less lifts that bound. If serials 11, 12
        // and 13 share time 50 and the page ends at 50 with the message of serial 12, then 11
        // passes while 12 and 13 do not. An unknown message id gives 0, so no tie passes. Without
        // an end time the message id has no effect. Names are used for the parameters because
        // several of them occur more than once.
        auto row = db.executeQuery(
            "SELECT serial, message FROM cloud_messages WHERE owner = :owner AND session_id = :session AND "
            "session_type = :type AND in_history = 1 AND (:start <= 0 OR timestamp > :start) AND "
            "(:end <= 0 OR timestamp < :end OR (timestamp = :end AND serial < COALESCE((SELECT serial FROM "
            "cloud_messages WHERE owner = :owner AND message_id = :current), 0))) "
            "ORDER BY timestamp " +
                direction + ", serial " + direction + " LIMIT :limit",
            Value{{"owner", owner},
                  {"session", session.sessionId},
                  {"type", static_cast<int>(session.sessionType)},
                  {"start", range.startTime},
                  {"end", range.endTime},
                  {"current", range.beforeMessageId},
                  {"limit", range.limit}});
        while (row.next()) {
            messages.push_back(
                {row.longLongIntForColumn("serial"), parsedOrEmpty(row.stringForColumn("message"))});
        }
        return messages;
    });
}

// Marks the messages stored so far, so takeCloudMessagesAfter skips them, while cloudHistory,
// which does not look at this column, still finds them. A message added afterwards brings its own
// setting and can make the session appear again.
void ImServiceStore::keepSessionFromLaterSignIns(const std::string& owner, const ImSession& session) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "UPDATE cloud_messages SET later_sign_ins = ? WHERE owner = ? AND session_id = ? AND "
            "session_type = ?",
            Arguments{static_cast<int>(ImLaterSignIns::None), owner, session.sessionId,
                      static_cast<int>(session.sessionType)});
    });
}

void ImServiceStore::keepCustomNotification(const std::string& receiver, const Value& notification) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("INSERT INTO kept_notifications (receiver, notification) VALUES (?, ?)",
                         Arguments{receiver, notification.dump()});
    });
}

// Answers the receiver's notifications in the order they were kept and empties the store for it.
// Reading and deleting share one transaction, so the delete covers what was read and a second call
// answers nothing.
std::vector<Value> ImServiceStore::takeCustomNotifications(const std::string& receiver) {
    std::vector<Value> taken;
    database_.queue().inTransaction([&](SqliteDatabase& db, bool&) {
        auto row =
            db.executeQuery("SELECT notification FROM kept_notifications WHERE receiver = ? ORDER BY serial",
                            Arguments{receiver});
        while (row.next()) {
            taken.push_back(parsedOrEmpty(row.stringForColumn("notification")));
        }
        // The reading statement is closed before the delete on the same table.
        row.close();
        db.executeUpdate("DELETE FROM kept_notifications WHERE receiver = ?", Arguments{receiver});
    });
    return taken;
}

// The notification is taken by value and answered with its new number; a number it came with is
// ignored. Of the attachment, the operation type is what gets stored.
ImSystemNotification ImServiceStore::addSystemNotification(const std::string& receiver,
                                                           ImSystemNotification notification) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate(
            "INSERT INTO system_notifications (receiver, type, timestamp, source, target, postscript, read, "
            "handle_status, operation_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            Arguments{receiver, notification.type, notification.timestamp, notification.sourceID,
                      notification.targetID, notification.postscript, notification.read ? 1 : 0,
                      notification.handleStatus, notification.attachment.operationType});
        // Read in the same block as the insert, before another insert on the connection can change
        // it. Numbers rise and are not used again after a deletion, so a page mark held by a
        // client stays valid.
        notification.notificationId = db.lastInsertRowId();
        return notification;
    });
}

std::vector<ImSystemNotification> ImServiceStore::systemNotifications(const std::string& receiver,
                                                                      std::int64_t beforeId, int limit) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<ImSystemNotification> notifications;
        // `beforeId` is passed twice because each plain ? takes its own value. With numbers 1 to
        // 5, beforeId 4 and limit 2 answer 3 and 2; passing 2 next answers 1, and 0 starts from
        // the newest.
        auto row = db.executeQuery(
            "SELECT * FROM system_notifications WHERE receiver = ? AND (? = 0 OR id < ?) ORDER BY id DESC "
            "LIMIT ?",
            Arguments{receiver, beforeId, beforeId, limit});
        while (row.next()) {
            ImSystemNotification notification;
            notification.notificationId = row.longLongIntForColumn("id");
            notification.type = row.intForColumn("type");
            notification.timestamp = row.doubleForColumn("timestamp");
            notification.sourceID = row.stringForColumn("source");
            notification.targetID = row.stringForColumn("target");
            notification.postscript = row.stringForColumn("postscript");
            notification.read = row.intForColumn("read") != 0;
            notification.handleStatus = row.intForColumn("handle_status");
            notification.attachment.operationType = row.intForColumn("operation_type");
            notifications.push_back(std::move(notification));
        }
        return notifications;
    });
}

// The receiver is part of the condition, so a number that belongs to another account's
// notification deletes nothing.
void ImServiceStore::deleteSystemNotification(const std::string& receiver, std::int64_t notificationId) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("DELETE FROM system_notifications WHERE receiver = ? AND id = ?",
                         Arguments{receiver, notificationId});
    });
}

void ImServiceStore::deleteAllSystemNotifications(const std::string& receiver) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("DELETE FROM system_notifications WHERE receiver = ?", Arguments{receiver});
    });
}

void ImServiceStore::markAllSystemNotificationsRead(const std::string& receiver) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("UPDATE system_notifications SET read = 1 WHERE receiver = ?", Arguments{receiver});
    });
}

// Matches the receiver as well as the number, and leaves the read flag alone, so the unread count
// stays as it was.
void ImServiceStore::setSystemNotificationHandleStatus(const std::string& receiver,
                                                       std::int64_t notificationId, int handleStatus) {
    database_.queue().inDatabase([&](SqliteDatabase& db) {
        db.executeUpdate("UPDATE system_notifications SET handle_status = ? WHERE receiver = ? AND id = ?",
                         Arguments{handleStatus, receiver, notificationId});
    });
}

// COUNT(*) answers one row even when nothing matches; the 0 covers a query that gives no row at
// all.
std::int64_t ImServiceStore::unreadSystemNotificationCount(const std::string& receiver) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::int64_t {
        auto row =
            db.executeQuery("SELECT COUNT(*) AS n FROM system_notifications WHERE receiver = ? AND read = 0",
                            Arguments{receiver});
        return row.next() ? row.longLongIntForColumn("n") : 0;
    });
}

// Finds the owner's copy whatever its history flag or sign-in setting. None means the owner has no
// such message, while a copy whose text cannot be parsed comes back as an empty object.
std::optional<Value> ImServiceStore::cloudMessage(const std::string& owner, const std::string& messageId) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) -> std::optional<Value> {
        auto row = db.executeQuery("SELECT message FROM cloud_messages WHERE owner = ? AND message_id = ?",
                                   Arguments{owner, messageId});
        if (!row.next()) {
            return std::nullopt;
        }
        return parsedOrEmpty(row.stringForColumn("message"));
    });
}

// Keeps one receipt for each owner and reader, the latest by time, and answers whether this one
// was taken. With 100 stored, a receipt of time 90 changes no row and gives false; one of 100 or
// later replaces it and gives true. Receipts that arrive out of order thus cannot move the reading
// position back.
bool ImServiceStore::putReadReceipt(const std::string& owner, const std::string& reader,
                                    const std::string& messageId, double time) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        return db.executeUpdate(
                   "INSERT INTO read_receipts (owner, reader, message_id, time) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (owner, reader) DO UPDATE SET message_id = excluded.message_id, "
                   "time = excluded.time WHERE excluded.time >= read_receipts.time",
                   Arguments{owner, reader, messageId, time}) &&
               db.changes() > 0;
    });
}

// At most one receipt for each reader, in no set order.
std::vector<ImMessageReceipt> ImServiceStore::readReceipts(const std::string& owner) {
    return database_.queue().inDatabase([&](SqliteDatabase& db) {
        std::vector<ImMessageReceipt> receipts;
        auto row = db.executeQuery("SELECT reader, message_id, time FROM read_receipts WHERE owner = ?",
                                   Arguments{owner});
        while (row.next()) {
            ImMessageReceipt receipt;
            // The session is named after the reader, because from the owner's side a one-to-one
            // conversation goes by the other account.
            receipt.session = ImSession::make(row.stringForColumn("reader"), ImSessionType::P2P);
            receipt.messageId = row.stringForColumn("message_id");
            receipt.timestamp = row.doubleForColumn("time");
            receipts.push_back(std::move(receipt));
        }
        return receipts;
    });
}

}  // namespace parlivo
