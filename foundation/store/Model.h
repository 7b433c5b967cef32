#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/JsonMappable.h"
#include "platform/core/Value.h"
#include "platform/db/SqliteIdentifier.h"

namespace parlivo {

class JsonMappableClass;
class Model;
class ModelMetadate;
class SqliteDatabase;
class SqliteStatement;
class SqliteQueue;
class SqliteResultSet;

// Where a query puts the records it reads: the caller's list of the class's own record type, so
// that no list of base pointers is made and copied.
class RecordSink {
  public:
    template <typename Record>
    explicit RecordSink(std::vector<std::shared_ptr<Record>>& records)
        : records_(&records), append_(&appendTo<Record>) {}

    void operator()(std::shared_ptr<Model>&& record) const { append_(records_, std::move(record)); }

  private:
    template <typename Record>
    static void appendTo(void* records, std::shared_ptr<Model>&& record) {
        static_cast<std::vector<std::shared_ptr<Record>>*>(records)->push_back(
            std::static_pointer_cast<Record>(std::move(record)));
    }

    void* records_;
    void (*append_)(void*, std::shared_ptr<Model>&&);
};

// What a bulk insert in progress (Model::insertEach) is handed its records through: each record is
// bound and written when it is handed over, so that the caller may change it or let it go at
// once, and no list of all the records is ever made.
class RecordInserter {
  public:
    RecordInserter(const RecordInserter&) = delete;
    RecordInserter& operator=(const RecordInserter&) = delete;

    // Inserts the record now; NO when its insert failed (or there is no record), and the records
    // handed over after it are inserted all the same.
    bool operator()(const Model* record);
    bool operator()(const Model& record) { return (*this)(&record); }

  private:
    friend class Model;
    RecordInserter(const JsonMappableClass& type, const ModelMetadate& metadata, SqliteDatabase& db)
        : type_(type), metadata_(metadata), db_(db) {}

    const JsonMappableClass& type_;
    const ModelMetadate& metadata_;
    SqliteDatabase& db_;
    std::shared_ptr<SqliteStatement> insert_;  // prepared by the first record
    bool allInserted_ = true;
};

// The base of every stored record: a record class declares its properties with PARLIVO_MODEL
// (below) and is stored in the table named after it, one column per property in declaration
// order (see ModelMetadate). Each operation runs one statement, synchronously, on the serial
// queue of the class's database. Values always go to SQLite as bound parameters; table and
// column names come only from the class's declaration, always quoted (a property may be named
// like an SQL keyword), and an operation given a property name that is not a column of the
// class refuses it (NO, or no rows). A class that has no table
// (used before DBInit::dbInit, or never listed there) answers NO to every change and returns
// no rows. Statement failures answer NO (changes) or no rows (queries).
//
// Every property of a record may be none (every column may be NULL), so filling a record from
// a dictionary never fails for a missing key.
class Model : public JsonMappable {
  public:
    // INSERT OR REPLACE of this record without the auto-increment key (its `id` is not updated:
    // inserting the same unsaved record twice makes two rows).
    bool insert() const;
    // Deletes the row with this record's key value.
    bool delete_() const;
    // Sets one column of the row with this record's key value (the record itself is unchanged);
    // a record whose auto-increment id is 0 matches no row and answers YES.
    bool updateByProperty_propertyValue(const std::string& name, const Value& value) const;

    // The statement parameters of this record: every column's name with its value, null for
    // none, and null for a column kept out of the database, as the inserts bind them.
    Value toModleDictionary() const;
    // Makes this record the current row of the query: every property is first set to none, then
    // read from the column of the same name (an SQL NULL leaves an object property none and
    // reads as 0 for a number), then `didLoadFromResultSet` runs.
    void initWithResultSet(const SqliteResultSet& row);
    // The key value as an integer (the auto-increment id).
    int getPrimaryKeyAutoIncreaseIdValue(const ModelMetadate& metadata) const;
    static int objOfPrimaryKeyAutoIncreaseIdValue_withPrimaryKey(const Model& record, const std::string& key);

    // The class operations, for the described class, answering its records as `Record` (Model
    // unless the caller names the class's own type); PARLIVO_MODEL gives each record class static
    // forms of these without the first argument, answering records of its own type.
    template <typename Record = Model>
    static std::vector<std::shared_ptr<Record>> all(const JsonMappableClass& type) {
        return collect<Record>([&](RecordSink into) { allInto(type, into); });
    }
    template <typename Record = Model>
    static std::vector<std::shared_ptr<Record>> selectByProperty_propertyValue(const JsonMappableClass& type,
                                                                               const std::string& name,
                                                                               const Value& value) {
        return collect<Record>([&](RecordSink into) { selectByPropertyInto(type, name, value, into); });
    }
    // Rows matching every pair of the dictionary (every row for an empty dictionary).
    template <typename Record = Model>
    static std::vector<std::shared_ptr<Record>> selectByPropertyMaps(const JsonMappableClass& type,
                                                                     const Value& propertyMaps) {
        return collect<Record>([&](RecordSink into) { selectByPropertyMapsInto(type, propertyMaps, into); });
    }
    // The caller's query text, with the dictionary as its named parameters.
    template <typename Record = Model>
    static std::vector<std::shared_ptr<Record>> selectBySQL_propertyMaps(const JsonMappableClass& type,
                                                                         const std::string& sql,
                                                                         const Value& propertyMaps) {
        return collect<Record>([&](RecordSink into) { selectBySQLInto(type, sql, propertyMaps, into); });
    }
    // 'SELECT * FROM "T" WHERE ' and the caller's condition, with the dictionary as parameters.
    template <typename Record = Model>
    static std::vector<std::shared_ptr<Record>> selectByWHERE_propertyMaps(const JsonMappableClass& type,
                                                                           const std::string& where,
                                                                           const Value& propertyMaps) {
        return selectBySQL_propertyMaps<Record>(
            type, "SELECT * FROM " + sqliteQuotedIdentifier(type.name()) + " WHERE " + where, propertyMaps);
    }
    static bool deleteAll(const JsonMappableClass& type);
    static bool deleteByProperty_propertyValue(const JsonMappableClass& type, const std::string& name,
                                               const Value& value);
    // Sets the column in the row with the key value, or in every row when the key value is null.
    static bool updateByProperty_propertyValue_keyValue(const JsonMappableClass& type,
                                                        const std::string& name, const Value& value,
                                                        const Value& keyValue);
    // Sets the column in the rows matching the caller's condition text.
    static bool updateByWHERE_propertyName_propertyValue(const JsonMappableClass& type,
                                                         const std::string& where, const std::string& name,
                                                         const Value& value);
    // Sets the pairs of `updatePropertyMaps` in the rows matching the pairs of `propertyMaps`.
    // Pairs whose value is null, blank text or the text "null" are left out of both, and "id" is
    // never set; with nothing to set it answers NO, with no condition it sets every row.
    static bool updateByPropertyMaps_updatePropertyMaps(const JsonMappableClass& type,
                                                        const Value& propertyMaps,
                                                        const Value& updatePropertyMaps);
    // Inserts every record in one transaction, which is committed even when an insert failed;
    // answers NO when any insert failed (YES for none).
    static bool insertAll(const JsonMappableClass& type, const std::vector<const Model*>& records);
    // insertAll for records made as they are inserted: `produce` hands each record to the inserter
    // it is given, which writes it at once, in one transaction on the class's queue, committed
    // even when an insert failed; answers NO when any insert failed (YES for none). `produce` runs
    // holding the class's queue, so it must not use the record store of a class in the same
    // database; when it throws, nothing it handed over is kept and the exception goes on. A class
    // without a table answers NO without calling it.
    static bool insertEach(const JsonMappableClass& type,
                           const std::function<void(RecordInserter&)>& produce);
    // The class's CREATE statement text; runs nothing.
    static std::string create(const JsonMappableClass& type);
    // The class's insert statement text (INSERT OR REPLACE without the auto-increment key); runs
    // nothing. The platform named it `insert` as well; C++ cannot give a static and an instance
    // function the same name and arguments, so the class form is `insertStatement`.
    static std::string insertStatement(const JsonMappableClass& type);

  protected:
    // A column this class keeps out of the database (a secret): every write of the record itself
    // (insert, insertAll, updateByProperty_propertyValue) binds NULL for it and hands its value
    // to `storeOutsideDatabase` instead, as toModleDictionary does.
    virtual bool keepsOutOfDatabase(const std::string& /*name*/) const { return false; }
    virtual void storeOutsideDatabase(const std::string& /*name*/, const Value& /*value*/) const {}
    // Runs after `initWithResultSet` has read a row into this record (a class that keeps a
    // secret elsewhere fills it in here).
    virtual void didLoadFromResultSet() {}

  private:
    friend class RecordInserter;
    class InsertParameters;

    // A new list of `Record`s, filled by `query` through the sink it is given.
    template <typename Record, typename Query>
    static std::vector<std::shared_ptr<Record>> collect(Query&& query) {
        std::vector<std::shared_ptr<Record>> records;
        std::forward<Query>(query)(RecordSink(records));
        return records;
    }
    // The class operations' queries, handing each record to the caller's list as it is read.
    static void allInto(const JsonMappableClass& type, RecordSink into);
    static void selectByPropertyInto(const JsonMappableClass& type, const std::string& name,
                                     const Value& value, RecordSink into);
    static void selectByPropertyMapsInto(const JsonMappableClass& type, const Value& propertyMaps,
                                         RecordSink into);
    static void selectBySQLInto(const JsonMappableClass& type, const std::string& sql,
                                const Value& propertyMaps, RecordSink into);
    // Runs a query on the class's table and makes a record of each row (rows of a class keyed
    // by a text key are left out when the key is NULL).
    static void select(const JsonMappableClass& type, const ModelMetadate& metadata, SqliteQueue* queue,
                       const std::string& sql, std::span<const Value* const> arguments,
                       const Value* namedArguments, RecordSink into);
    // `type` is this record's class, which the caller has at hand.
    void readRow(const SqliteResultSet& row, const JsonMappableClass& type, const ModelMetadate& metadata,
                 const std::vector<int>& columns);
    // The value written for a column: `value` itself, or null for a column kept out of the
    // database (handed to storeOutsideDatabase).
    Value storedValueForProperty(const std::string& name, Value value) const;
    // The value that finds this record's row: the auto-increment id as an integer, or the key.
    Value keyValue(const ModelMetadate& metadata) const;
};

}  // namespace parlivo

// The declaration of a stored record class, inside its body:
//
//     class ModelLearningRecord final : public Model {
//     public:
//         PARLIVO_MODEL(ModelLearningRecord,
//             (i, id, setId),
//             (i, userId, setUserId),
//             (NSString, learningDate, setLearningDate))
//     };
//
// Entries as for PARLIVO_JSON_MODEL (type code, getter, setter, markers...). A text key is
// marked PrimaryKey; an `(i, id, setId)` entry is the auto-increment key. Besides the accessors
// and the description it gives the class operations of Model as static functions answering the
// class's own records: all(), selectByProperty_propertyValue(...), ..., insertAll(records),
// insertEach(produce), create() and insertStatement().
#define PARLIVO_MODEL(Class, ...)                       \
    PARLIVO_JSON_DESCRIPTION_(Class, true, __VA_ARGS__) \
    PARLIVO_JSON_FROM_DICTIONARY_(Class)                \
    PARLIVO_MODEL_OPERATIONS_(Class)

#define PARLIVO_MODEL_OPERATIONS_(Class)                                                                    \
    using Records = std::vector<std::shared_ptr<Class>>;                                                    \
    static Records all() {                                                                                  \
        return ::parlivo::Model::all<Class>(staticClass());                                                 \
    }                                                                                                       \
    static Records selectByProperty_propertyValue(const std::string& name, const ::parlivo::Value& value) { \
        return ::parlivo::Model::selectByProperty_propertyValue<Class>(staticClass(), name, value);         \
    }                                                                                                       \
    static Records selectByPropertyMaps(const ::parlivo::Value& propertyMaps) {                             \
        return ::parlivo::Model::selectByPropertyMaps<Class>(staticClass(), propertyMaps);                  \
    }                                                                                                       \
    static Records selectBySQL_propertyMaps(const std::string& sql, const ::parlivo::Value& propertyMaps) { \
        return ::parlivo::Model::selectBySQL_propertyMaps<Class>(staticClass(), sql, propertyMaps);         \
    }                                                                                                       \
    static Records selectByWHERE_propertyMaps(const std::string& where,                                     \
                                              const ::parlivo::Value& propertyMaps) {                       \
        return ::parlivo::Model::selectByWHERE_propertyMaps<Class>(staticClass(), where, propertyMaps);     \
    }                                                                                                       \
    static bool deleteAll() {                                                                               \
        return ::parlivo::Model::deleteAll(staticClass());                                                  \
    }                                                                                                       \
    static bool deleteByProperty_propertyValue(const std::string& name, const ::parlivo::Value& value) {    \
        return ::parlivo::Model::deleteByProperty_propertyValue(staticClass(), name, value);                \
    }                                                                                                       \
    static bool updateByProperty_propertyValue_keyValue(                                                    \
        const std::string& name, const ::parlivo::Value& value, const ::parlivo::Value& keyValue) {         \
        return ::parlivo::Model::updateByProperty_propertyValue_keyValue(staticClass(), name, value,        \
                                                                         keyValue);                         \
    }                                                                                                       \
    static bool updateByWHERE_propertyName_propertyValue(const std::string& where, const std::string& name, \
                                                         const ::parlivo::Value& value) {                   \
        return ::parlivo::Model::updateByWHERE_propertyName_propertyValue(staticClass(), where, name,       \
                                                                          value);                           \
    }                                                                                                       \
    static bool updateByPropertyMaps_updatePropertyMaps(const ::parlivo::Value& propertyMaps,               \
                                                        const ::parlivo::Value& updatePropertyMaps) {       \
        return ::parlivo::Model::updateByPropertyMaps_updatePropertyMaps(staticClass(), propertyMaps,       \
                                                                         updatePropertyMaps);               \
    }                                                                                                       \
    static bool insertAll(const Records& records) {                                                         \
        return insertEach([&](::parlivo::RecordInserter& insert) {                                          \
            for (const auto& record : records) {                                                            \
                insert(record.get());                                                                       \
            }                                                                                               \
        });                                                                                                 \
    }                                                                                                       \
    static bool insertEach(const std::function<void(::parlivo::RecordInserter&)>& produce) {                \
        return ::parlivo::Model::insertEach(staticClass(), produce);                                        \
    }                                                                                                       \
    static std::string create() {                                                                           \
        return ::parlivo::Model::create(staticClass());                                                     \
    }                                                                                                       \
    static std::string insertStatement() {                                                                  \
        return ::parlivo::Model::insertStatement(staticClass());                                            \
    }
