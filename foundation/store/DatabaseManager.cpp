/*
 * Keeps the registry that leads from a record class to its metadata and to the open queue of the
 * database holding its table. Three maps guarded by mutex_ carry it: class name to metadata, class
 * name to database name, and database name to queue. recordStores_ caches the joined answer per
 * class, and each thread also remembers its last one to avoid the lock. A change that could make
 * such an answer stale must go through forgetRecordStoresLocked, which clears the cache and moves
 * the generation on.
 */
#include "foundation/store/DatabaseManager.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "foundation/store/DirectoryUtil.h"
#include "platform/core/JsonMappable.h"
#include "platform/core/SingleInstance.h"
#include "platform/db/DamagedDatabaseFile.h"
#include "platform/db/SqliteSchemaStamp.h"

namespace parlivo {

namespace {

// Changes with every registry made or let go and every change to one, so that a store a thread
// remembers is used only while what it was taken from stands.
std::atomic<std::uint64_t> registryGeneration{1};

void registryChanged() {
    registryGeneration.fetch_add(1, std::memory_order_acq_rel);
}

// The last store a thread asked the shared registry for.
struct RememberedStore {
    const JsonMappableClass* type = nullptr;
    // A class at a reused address is another class.
    std::uint64_t classSerial = 0;
    // Starts below the counter's first value of 1, so an unused slot matches no generation.
    std::uint64_t generation = 0;
    // Weak, so that a thread's memory does not keep metadata or a queue alive after the registry
    // lets go of them.
    std::weak_ptr<const ModelMetadate> metadata;
    std::weak_ptr<SqliteQueue> queue;
    // Tells a class that had no queue, which is a valid answer, from one whose queue has since
    // expired.
    bool hasQueue = false;
};

thread_local RememberedStore rememberedStore;

}  // namespace

DatabaseManager::DatabaseManager() {
    // A new registry must not be answered for with stores remembered from an earlier one.
    registryChanged();
}

DatabaseManager::~DatabaseManager() {
    registryChanged();
}

// The caller holds mutex_, so no other thread can cache a store between the change and the
// clearing.
void DatabaseManager::forgetRecordStoresLocked() {
    recordStores_.clear();
    registryChanged();
}

DatabaseManager::RecordStore DatabaseManager::sharedRecordStoreForClass(const JsonMappableClass& type) {
    auto& remembered = rememberedStore;
    // Read before asking the registry: a change made meanwhile makes the next call ask again.
    const auto generation = registryGeneration.load(std::memory_order_acquire);
    if (remembered.type == &type && remembered.classSerial == type.serial() &&
        remembered.generation == generation) {
        RecordStore store{remembered.metadata.lock(), remembered.queue.lock()};
        // Metadata must still be alive, and the queue too if there was one; otherwise the registry
        // is asked again.
        if (store.metadata && (store.queue || !remembered.hasQueue)) {
            return store;
        }
    }
    auto store = sharedInstance()->recordStoreForClass(type);
    remembered = {&type, type.serial(), generation, store.metadata, store.queue, store.queue != nullptr};
    return store;
}

std::shared_ptr<DatabaseManager> DatabaseManager::sharedInstance() {
    return SingleInstance<DatabaseManager>::get(
        [] { return std::shared_ptr<DatabaseManager>(new DatabaseManager()); });
}

// Describes the class anew and replaces any metadata it had, whereas recordStoreForClass keeps
// what is there.
std::shared_ptr<const ModelMetadate> DatabaseManager::inspectDBModel(const JsonMappableClass& type) {
    auto metadata = std::make_shared<const ModelMetadate>(type);
    std::lock_guard lock(mutex_);
    dbMetadataMaps_[type.name()] = metadata;
    forgetRecordStoresLocked();
    return metadata;
}

std::shared_ptr<const ModelMetadate> DatabaseManager::dbModelMetadate(const JsonMappableClass& type) const {
    std::lock_guard lock(mutex_);
    const auto found = dbMetadataMaps_.find(type.name());
    return found != dbMetadataMaps_.end() ? found->second : nullptr;
}

std::shared_ptr<const ModelMetadate> DatabaseManager::registeredMetadata(const JsonMappableClass& type) {
    return recordStoreForClass(type).metadata;
}

// Opens the database, then creates and maps the tables in the order of types. Only a failure to
// open is returned. A table that cannot be created is logged, and its class is mapped to the
// database all the same.
std::optional<SqliteQueue::OpenFailure> DatabaseManager::createDBQueue_withTalbe(
    const std::string& name, const std::vector<const JsonMappableClass*>& types) {
    SqliteQueue::OpenFailure failure;
    auto queue = openQueue(name, &failure);
    if (!queue) {
        return failure;
    }
    std::vector<std::pair<const JsonMappableClass*, std::shared_ptr<const ModelMetadate>>> tables;
    std::string statements;
    for (const auto* type : types) {
        // A class not described before this call is left out, without a table or a mapping.
        if (auto metadata = dbModelMetadate(*type)) {
            statements += metadata->createSQL() + ";";
            tables.emplace_back(type, std::move(metadata));
        }
    }
    // A launch whose tables are already there as described skips creating them.
    const std::int32_t stamp = sqliteSchemaStamp(statements);
    // One transaction: a first launch then syncs the file once instead of once per table.
    queue->inTransaction([&](SqliteDatabase& db, bool&) {
        // The stamp is made from all the CREATE statements in order, so a changed, added or
        // reordered table gives new statements to run.
        const bool created = storedSqliteSchemaStamp(db) == stamp;
        bool allCreated = true;
        for (const auto& [type, metadata] : tables) {
            if (!created && !db.executeUpdate(metadata->createSQL())) {
                spdlog::warn("Creating the table {} failed: {}", type->name(), db.lastErrorMessage());
                allCreated = false;
            }
            // Taken while the queue runs this block, so the order is queue first, then mutex_.
            // Waiting on a queue with mutex_ held could deadlock against it.
            std::lock_guard lock(mutex_);
            dbTableMaps_[type->name()] = name;
            forgetRecordStoresLocked();
        }
        // Stored only when every table succeeded, so that after a failure the next launch tries
        // again.
        if (!created && allCreated) {
            storeSqliteSchemaStamp(db, stamp);
        }
    });
    return std::nullopt;
}

std::shared_ptr<SqliteQueue> DatabaseManager::createDBQueue(const std::string& name) {
    return openQueue(name);
}

std::shared_ptr<SqliteQueue> DatabaseManager::dbQueueWithName(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto found = dbQueues_.find(name);
    return found != dbQueues_.end() ? found->second : nullptr;
}

std::shared_ptr<SqliteQueue> DatabaseManager::getDBQueueWithClass(const JsonMappableClass& type) const {
    std::lock_guard lock(mutex_);
    return queueForClassLocked(type.name());
}

void DatabaseManager::closeDBQueues() {
    // Closed outside the registry's lock: a close waits for the block running on its queue.
    for (const auto& entry : dbQueues()) {
        // Works on a copy of the map, and the closed queues stay registered under their names.
        entry.second->close();
    }
}

// Tries the joined cache, then the metadata map, and describes the class only when both miss. The
// store's queue is null while the class has no table in an open database.
DatabaseManager::RecordStore DatabaseManager::recordStoreForClass(const JsonMappableClass& type) {
    {
        std::lock_guard lock(mutex_);
        // The cache is keyed by address, so the name is compared too, in case another class now
        // lives there.
        if (const auto known = recordStores_.find(&type);
            known != recordStores_.end() && known->second.className == type.name()) {
            return known->second.store;
        }
        const auto found = dbMetadataMaps_.find(type.name());
        if (found != dbMetadataMaps_.end()) {
            RecordStore store{found->second, queueForClassLocked(type.name())};
            recordStores_[&type] = KnownStore{type.name(), store};
            return store;
        }
    }
    // First use of the class: describe it outside the lock. Two threads may both describe it;
    // the descriptions are equal, and the first one kept wins.
    auto metadata = std::make_shared<const ModelMetadate>(type);
    std::lock_guard lock(mutex_);
    // emplace leaves an existing entry alone, so every thread gets the same metadata object. The
    // joined store is not cached here; the next call does that.
    const auto kept = dbMetadataMaps_.emplace(type.name(), std::move(metadata)).first->second;
    return {kept, queueForClassLocked(type.name())};
}

void DatabaseManager::warnNoTable(const JsonMappableClass& type) {
    std::lock_guard lock(mutex_);
    // insert reports true only for a name not yet in the set, which limits the warning to one per
    // class.
    if (warnedClasses_.insert(type.name()).second) {
        spdlog::warn("The record class {} has no table: nothing of it is stored", type.name());
    }
}

std::unordered_map<std::string, std::shared_ptr<SqliteQueue>> DatabaseManager::dbQueues() const {
    std::lock_guard lock(mutex_);
    return dbQueues_;
}

std::unordered_map<std::string, std::shared_ptr<const ModelMetadate>> DatabaseManager::dbMetadataMaps()
    const {
    std::lock_guard lock(mutex_);
    return dbMetadataMaps_;
}

std::unordered_map<std::string, std::string> DatabaseManager::dbTableMaps() const {
    std::lock_guard lock(mutex_);
    return dbTableMaps_;
}

std::shared_ptr<SqliteQueue> DatabaseManager::openQueue(const std::string& name,
                                                        SqliteQueue::OpenFailure* failure) {
    const auto path = (std::filesystem::path(DirectoryUtil::docPath()) / name).string();
    auto queue = openDatabaseReplacingDamagedFile(path, "The database", nullptr, failure);
    if (queue) {
        std::lock_guard lock(mutex_);
        // Opening a name again replaces its queue, so stores that carry the old one have to be
        // forgotten.
        dbQueues_[name] = queue;
        forgetRecordStoresLocked();
    }
    return queue;
}

// The caller must hold mutex_. Goes from class name to database name to queue, and answers null
// when either step finds nothing.
std::shared_ptr<SqliteQueue> DatabaseManager::queueForClassLocked(const std::string& className) const {
    const auto table = dbTableMaps_.find(className);
    if (table == dbTableMaps_.end()) {
        return nullptr;
    }
    const auto queue = dbQueues_.find(table->second);
    return queue != dbQueues_.end() ? queue->second : nullptr;
}

}  // namespace parlivo
