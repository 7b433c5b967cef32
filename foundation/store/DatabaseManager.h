#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/store/ModelMetadate.h"
#include "platform/db/SqliteQueue.h"

namespace parlivo {

class JsonMappableClass;

// The record store's registry: the description of every record class used so far, the open
// databases (one serial queue per file in the caches folder, `DirectoryUtil::docPath`) and the
// database in which each class's table was created. One lock guards the three maps.
class DatabaseManager {
  public:
    // Made on first use. A fresh instance knows no description, table or database; the
    // databases of one let go of close once unused.
    static std::shared_ptr<DatabaseManager> sharedInstance();

    // Describes the class and keeps the description under its name (replacing an earlier one).
    std::shared_ptr<const ModelMetadate> inspectDBModel(const JsonMappableClass& type);
    // The kept description, none when the class was never described.
    std::shared_ptr<const ModelMetadate> dbModelMetadate(const JsonMappableClass& type) const;
    // The kept description, describing the class first when this is its first use.
    std::shared_ptr<const ModelMetadate> registeredMetadata(const JsonMappableClass& type);

    // Opens the named database (replacing a queue registered under the name; a damaged file is
    // set aside for a fresh one, openDatabaseReplacingDamagedFile) and creates the tables of
    // the described classes, in order; a class that was never described is skipped.
    // A failed CREATE is ignored: the class is mapped to the database all the same. Answers why
    // the database could not be opened, none when it was.
    std::optional<SqliteQueue::OpenFailure> createDBQueue_withTalbe(
        const std::string& name, const std::vector<const JsonMappableClass*>& types);
    // Opens the named database as above and registers its queue, creating no table; none when
    // no database can be opened.
    std::shared_ptr<SqliteQueue> createDBQueue(const std::string& name);
    std::shared_ptr<SqliteQueue> dbQueueWithName(const std::string& name) const;
    // The queue of the database holding the class's table, none when the class has no table.
    std::shared_ptr<SqliteQueue> getDBQueueWithClass(const JsonMappableClass& type) const;
    // At exit: closes every open database, so that its write-ahead log is folded back into the
    // file. The queues stay registered; a record operation after it stores nothing.
    void closeDBQueues();

    // What an operation of the record store needs, in one lookup: the class's description
    // (registered on first use) and its table's queue (none when it has no table).
    struct RecordStore {
        std::shared_ptr<const ModelMetadate> metadata;
        std::shared_ptr<SqliteQueue> queue;
    };
    RecordStore recordStoreForClass(const JsonMappableClass& type);
    // recordStoreForClass of the shared instance. Each thread remembers the last class it asked
    // for until the registry changes or is made anew, so that a run of operations on one class
    // takes no lock; what a thread remembers keeps no database open.
    static RecordStore sharedRecordStoreForClass(const JsonMappableClass& type);
    // Logs, once per class, that a class without a table was asked to write.
    void warnNoTable(const JsonMappableClass& type);

    std::unordered_map<std::string, std::shared_ptr<SqliteQueue>> dbQueues() const;
    std::unordered_map<std::string, std::shared_ptr<const ModelMetadate>> dbMetadataMaps() const;
    std::unordered_map<std::string, std::string> dbTableMaps() const;

    ~DatabaseManager();

  private:
    DatabaseManager();
    std::shared_ptr<SqliteQueue> openQueue(const std::string& name,
                                           SqliteQueue::OpenFailure* failure = nullptr);
    std::shared_ptr<SqliteQueue> queueForClassLocked(const std::string& className) const;
    // Any change to the three maps changes what a class's record store is.
    void forgetRecordStoresLocked();

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<SqliteQueue>> dbQueues_;
    std::unordered_map<std::string, std::shared_ptr<const ModelMetadate>> dbMetadataMaps_;
    std::unordered_map<std::string, std::string> dbTableMaps_;
    std::set<std::string> warnedClasses_;
    // Every record operation asks for its store: the answers by class, so that one asks once.
    // The name is kept with each, as a class at a reused address is another class.
    struct KnownStore {
        std::string className;
        RecordStore store;
    };
    std::unordered_map<const JsonMappableClass*, KnownStore> recordStores_;
};

}  // namespace parlivo
