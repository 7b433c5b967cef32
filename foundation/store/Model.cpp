/*
 * Stores records as rows and reads rows back into records, building the SQL from the description
 * of the record's class. An operation first fetches the class's store, then checks property names
 * against its columns, since names are put into the statement's text while values are bound.
 * Single changes go through runChange and queries through select, which makes a record per row and
 * hands it to the caller's sink. Bulk inserts share one transaction and one repeated statement
 * through RecordInserter. Properties that a record keeps out of the database are stored elsewhere
 * on the way, and their column gets null.
 */
#include "foundation/store/Model.h"

#include <atomic>
#include <optional>
#include <type_traits>

#include <spdlog/spdlog.h>

#include "foundation/store/DatabaseManager.h"
#include "foundation/store/ModelMetadate.h"
#include "platform/core/Text.h"
#include "platform/db/SqliteIdentifier.h"
#include "platform/db/SqliteParameterBinder.h"
#include "platform/db/SqliteQueue.h"

namespace parlivo {

namespace {

using RecordStore = DatabaseManager::RecordStore;

// The answer is a copy holding shared pointers, so the description and the queue stay alive for
// the whole operation even when the registry replaces them meanwhile.
RecordStore storeFor(const JsonMappableClass& type) {
    return DatabaseManager::sharedRecordStoreForClass(type);
}

// Names in statements come only from the class's columns: anything else is refused.
std::optional<std::size_t> columnOf(const JsonMappableClass& type, const ModelMetadate& metadata,
                                    const std::string& name) {
    const auto column = metadata.columnIndex(name);
    if (!column) {
        spdlog::warn("{} has no column named \"{}\": the operation is refused", type.name(), name);
    }
    return column;
}

bool isColumn(const JsonMappableClass& type, const ModelMetadate& metadata, const std::string& name) {
    return columnOf(type, metadata, name).has_value();
}

// The per-record operations find a row by the class's key.
bool hasKey(const JsonMappableClass& type, const ModelMetadate& metadata) {
    if (!metadata.primaryKey().empty()) {
        return true;
    }
    spdlog::warn("{} has no primary key: a row cannot be found by record", type.name());
    return false;
}

// Null and the empty dictionary have no entries and pass. Callers test isDictionary first, because
// other kinds of value would yield entries without real names.
bool allColumns(const JsonMappableClass& type, const ModelMetadate& metadata, const Value& dictionary) {
    for (const auto& entry : dictionary.items()) {
        if (!isColumn(type, metadata, entry.key())) {
            return false;
        }
    }
    return true;
}

// A dictionary argument: a dictionary, or null for none.
bool isDictionary(const Value& value) {
    return value.is_object() || value.is_null();
}

// A full disk refuses every change until there is room again: said once, not for each change.
std::atomic<bool> diskRefusalTold{false};

// Runs one changing statement on the queue of the class and answers whether it succeeded. The
// arguments are either a list of values or InsertParameters; both are taken by reference and used
// before the call returns, so temporaries will do.
template <typename Arguments>
bool runChange(const JsonMappableClass& type, const RecordStore& store, const std::string& sql,
               const Arguments& arguments) {
    if (!store.queue) {
        DatabaseManager::sharedInstance()->warnNoTable(type);
        return false;
    }
    return store.queue->inDatabase([&](SqliteDatabase& db) {
        if (db.executeUpdate(sql, arguments)) {
            // Any change that succeeds, of whatever class, rearms the warning, so a disk that
            // fills up again later is reported again.
            diskRefusalTold.store(false, std::memory_order_relaxed);
            return true;
        }
        if (!db.lastErrorIsFromTheDisk()) {
            // Logs the statement with its placeholders; the bound values stay out of the log.
            spdlog::warn("{}: \"{}\" failed: {}", type.name(), sql, db.lastErrorMessage());
        } else if (!diskRefusalTold.exchange(true, std::memory_order_relaxed)) {
            spdlog::warn("The records cannot be stored until the disk has room: {}", db.lastErrorMessage());
        }
        return false;
    });
}

int intValueOf(const Value& value) {
    return value.is_string() ? text::intValue(value.get_ref<const std::string&>())
                             : static_cast<int>(jsontype::integerOf(value));
}

// Left out of the pairs of updateByPropertyMaps_updatePropertyMaps.
bool isEmptyPairValue(const Value& value) {
    // Null, the text "null" and blank text count as empty. Numbers and booleans do not: 0 and
    // false are real values and stay in the pairs.
    if (value.is_null()) {
        return true;
    }
    if (!value.is_string()) {
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    return text == "null" || text::isBlank(text);
}

}  // namespace

// The parameters of `insertSQLWithOutPrimary`, bound in order straight from the record's
// properties, each by its kind.
class Model::InsertParameters final : public SqliteParameters {
  public:
    // Keeps references, so it must not outlive the record or the description. Its users build it
    // as a temporary inside the call that runs the statement.
    InsertParameters(const Model& record, const ModelMetadate& metadata)
        : record_(record), metadata_(metadata) {}

    void bindTo(SqliteParameterBinder& binder) const override {
        const auto& properties = record_.jsonClass().properties();
        // The placeholders are filled by position, so each pass must bind exactly one value, in
        // the order of this list. If the second of three columns is kept out, the bindings are
        // value, null, value; skipping the null would shift the third value into the second
        // column.
        for (const std::size_t index : metadata_.insertColumnsWithOutPrimary()) {
            const auto& name = properties[index].name();
            if (record_.keepsOutOfDatabase(name)) {
                // This happens while binding, thus before the row itself is written.
                record_.storeOutsideDatabase(name, record_.valueAt(index));
                binder.bindNull();
                continue;
            }
            // The branch is chosen at compile time from the type the property is held as, which
            // spares building a Value for each column.
            record_.visitAt(index, [&](const auto& value) {
                using Kept = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Kept, std::nullptr_t>) {
                    binder.bindNull();
                } else if constexpr (std::is_same_v<Kept, std::string>) {
                    binder.bindText(value);
                } else if constexpr (std::is_same_v<Kept, Value>) {
                    binder.bindValue(value);
                } else if constexpr (std::is_same_v<Kept, double>) {
                    binder.bindReal(value);
                } else {
                    // Integers, unsigned ones keeping their 64 bits, and booleans as 1 or 0.
                    binder.bindInteger(static_cast<std::int64_t>(value));
                }
            });
        }
    }

  private:
    const Model& record_;
    const ModelMetadate& metadata_;
};

bool Model::insert() const {
    const auto store = storeFor(jsonClass());
    return runChange(jsonClass(), store, store.metadata->insertSQLWithOutPrimary(),
                     InsertParameters(*this, *store.metadata));
}

// Finds the row by the record's current key value, so a key changed since the record was read
// addresses another row.
bool Model::delete_() const {
    const auto store = storeFor(jsonClass());
    if (!hasKey(jsonClass(), *store.metadata)) {
        return false;
    }
    return runChange(jsonClass(), store, store.metadata->delectSQL(),
                     std::vector<Value>{keyValue(*store.metadata)});
}

// Changes the row and not the record: the method is const, and the record's own property keeps its
// value. The row is found by the record's key.
bool Model::updateByProperty_propertyValue(const std::string& name, const Value& value) const {
    const auto store = storeFor(jsonClass());
    const auto& metadata = *store.metadata;
    if (!isColumn(jsonClass(), metadata, name) || !hasKey(jsonClass(), metadata)) {
        return false;
    }
    const auto sql = "UPDATE " + metadata.quotedTableName() + " SET " + sqliteQuotedIdentifier(name) +
                     " = ? WHERE " + sqliteQuotedIdentifier(metadata.primaryKey()) + " = ?";
    // The order follows the statement: the new value for SET, then the key for WHERE. A property
    // kept out of the database is stored elsewhere at this point, before the statement runs, and
    // its column is set to null.
    return runChange(jsonClass(), store, sql,
                     std::vector<Value>{storedValueForProperty(name, value), keyValue(metadata)});
}

// More than a plain read: a property kept out of the database is written to its outside store
// again by this call and appears as null in the dictionary.
Value Model::toModleDictionary() const {
    Value dictionary = Value::object();
    auto& entries = dictionary.get_ref<Value::object_t&>();
    const auto& properties = jsonClass().properties();
    entries.reserve(properties.size());
    // The names are the class's own, so each is new: append without looking it up.
    for (std::size_t index = 0; index < properties.size(); ++index) {
        entries.emplace_back(properties[index].name(),
                             storedValueForProperty(properties[index].name(), valueAt(index)));
    }
    return dictionary;
}

// Gives the value to put in the column. Calling it has an effect for kept-out properties, whose
// value is stored outside the database, so call it once per value to be written.
Value Model::storedValueForProperty(const std::string& name, Value value) const {
    if (!keepsOutOfDatabase(name)) {
        return value;
    }
    storeOutsideDatabase(name, value);
    return nullptr;
}

// Reads the row on which the result set already stands; nothing here advances it. The column
// positions are looked up on each call, whereas select does that once for all its rows.
void Model::initWithResultSet(const SqliteResultSet& row) {
    const auto metadata = DatabaseManager::sharedInstance()->registeredMetadata(jsonClass());
    readRow(row, jsonClass(), *metadata, row.columnIndexesForNames(metadata->columnNamesForRows()));
}

// Fills the record from the current row. Readers, properties and column positions are parallel
// lists: the same index means the same property in all three, so the columns must come from
// columnNamesForRows of this same description.
void Model::readRow(const SqliteResultSet& row, const JsonMappableClass& type, const ModelMetadate& metadata,
                    const std::vector<int>& columns) {
    using Reader = ModelMetadate::ColumnReader;
    const auto values = clearValuesForWriting(type);
    // Held in locals, so that the calls in the loop do not make them be read again each time.
    const Reader* const readers = metadata.columnReaders().data();
    const JsonProperty* const properties = type.properties().data();
    const int* const columnAt = columns.data();
    const std::size_t count = metadata.columnReaders().size();
    for (std::size_t index = 0; index < count; ++index) {
        const int column = columnAt[index];
        const JsonKind kind = properties[index].kind();
        // A column read as the kind its property holds goes straight into the property; any
        // other goes through the property's conversion.
        const auto store = [&]<typename Read>(JsonKind read, Read value) {
            // An Int column for an Int32 property is written directly. The same column for a Text
            // property becomes a Value and goes through assignAs, which is told the kind the
            // property wants.
            if (kind == read) {
                values.store<Read>(index) = std::move(value);
            } else {
                assignAs(kind, index, Value(std::move(value)));
            }
        };
        switch (readers[index]) {
            case Reader::Date:
                // A null date or data column writes nothing, so the property stays as
                // clearValuesForWriting left it. The number and boolean readers below have no such
                // test and store what the row answers.
                if (!row.columnIndexIsNull(column)) {
                    store(JsonKind::Date, row.doubleForColumnIndex(column));
                }
                break;
            case Reader::Data:
                if (!row.columnIndexIsNull(column)) {
                    store(JsonKind::Data, Value::binary(row.dataForColumnIndex(column)));
                }
                break;
            case Reader::Double:
                store(JsonKind::Double, row.doubleForColumnIndex(column));
                break;
            case Reader::Bool:
                store(JsonKind::Bool, row.boolForColumnIndex(column));
                break;
            case Reader::Int:
                // Widened because the direct store is made with the type of the value passed:
                // Int32 and Int64 properties are both written as std::int64_t.
                store(JsonKind::Int32, static_cast<std::int64_t>(row.intForColumnIndex(column)));
                break;
            case Reader::Long:
            case Reader::LongLong:
                store(JsonKind::Int64, row.longLongIntForColumnIndex(column));
                break;
            case Reader::UnsignedLongLong:
                store(JsonKind::UInt64, row.unsignedLongLongIntForColumnIndex(column));
                break;
            case Reader::Object:
                // Three cases in order: text for a text property is copied straight in, text for
                // an array or dictionary is parsed, and everything else is taken as the row's own
                // object, with null skipped.
                if (const auto text = row.textViewForColumnIndex(column); text && kind == JsonKind::Text) {
                    values.store<std::string>(index).assign(*text);
                } else if (text && (kind == JsonKind::Array || kind == JsonKind::Dictionary)) {
                    // Arrays and dictionaries are written as their JSON text; text that is not
                    // JSON of the property's kind reads as none, as any other mismatch does.
                    auto parsed = Value::parse(*text, nullptr, false);
                    if (!parsed.is_discarded()) {
                        assignAs(kind, index, std::move(parsed));
                    }
                } else if (auto value = row.objectForColumnIndex(column); !value.is_null()) {
                    assignAs(kind, index, std::move(value));
                }
                break;
        }
    }
    // Called last, when all columns have been read, so that it finds the record filled.
    didLoadFromResultSet();
}

int Model::getPrimaryKeyAutoIncreaseIdValue(const ModelMetadate& metadata) const {
    return objOfPrimaryKeyAutoIncreaseIdValue_withPrimaryKey(*this, metadata.primaryKey());
}

int Model::objOfPrimaryKeyAutoIncreaseIdValue_withPrimaryKey(const Model& record, const std::string& key) {
    return intValueOf(record.valueForKey(key));
}

// Callers check hasKey first, as the description's key name may be empty. An auto-increment key is
// turned into an integer, so one that the record holds as text is compared as a number; other keys
// are bound as they are.
Value Model::keyValue(const ModelMetadate& metadata) const {
    if (metadata.isPrimaryKeyAutoIncreaseId()) {
        return getPrimaryKeyAutoIncreaseIdValue(metadata);
    }
    return valueForKey(metadata.primaryKey());
}

// The path shared by all queries. Named arguments, when given, are used instead of the positional
// ones. Without a queue or with a failing statement the sink receives nothing; a missing table is
// not logged here, unlike in runChange.
void Model::select(const JsonMappableClass& type, const ModelMetadate& metadata, SqliteQueue* queue,
                   const std::string& sql, std::span<const Value* const> arguments,
                   const Value* namedArguments, RecordSink into) {
    if (!queue) {
        return;
    }
    queue->inDatabase([&](SqliteDatabase& db) {
        auto rows = namedArguments ? db.executeQuery(sql, *namedArguments) : db.executeQuery(sql, arguments);
        if (!rows.isValid()) {
            spdlog::warn("{}: \"{}\" failed: {}", type.name(), sql, db.lastErrorMessage());
            return;
        }
        // Looked up once for the whole result, since the positions are the same for all its rows.
        const auto& columns = rows.columnIndexesForNames(metadata.columnNamesForRows());
        const auto key = metadata.primaryKeyIndex();
        while (rows.next()) {
            auto record = std::static_pointer_cast<Model>(type.make());
            record->readRow(rows, type, metadata, columns);
            // Outside auto-increment classes a record is handed on when its key was read as
            // something other than null. A class with neither an auto-increment key nor a key
            // index therefore yields no records.
            if (metadata.isPrimaryKeyAutoIncreaseId() || (key && !record->isNullAt(*key))) {
                // The sink runs inside the queue's block while the result is still open, and it
                // becomes the owner of the record. Records arrive one by one, so it may have
                // received some before the later rows are read.
                into(std::move(record));
            }
        }
        // Closed before the block ends, so that the statement is finished when the queue takes its
        // next work.
        rows.close();
    });
}

void Model::allInto(const JsonMappableClass& type, RecordSink into) {
    const auto store = storeFor(type);
    select(type, *store.metadata, store.queue.get(), "SELECT * FROM " + store.metadata->quotedTableName(), {},
           nullptr, into);
}

void Model::selectByPropertyInto(const JsonMappableClass& type, const std::string& name, const Value& value,
                                 RecordSink into) {
    const auto store = storeFor(type);
    const auto column = columnOf(type, *store.metadata, name);
    if (!column) {
        return;
    }
    // A pointer to the caller's value, not a copy; this works because select is done with it
    // before returning.
    const Value* const arguments[] = {&value};
    select(type, *store.metadata, store.queue.get(), store.metadata->selectSQLByColumn(*column), arguments,
           nullptr, into);
}

void Model::selectByPropertyMapsInto(const JsonMappableClass& type, const Value& propertyMaps,
                                     RecordSink into) {
    const auto store = storeFor(type);
    if (!isDictionary(propertyMaps) || !allColumns(type, *store.metadata, propertyMaps)) {
        return;
    }
    // Null and the empty dictionary both mean no condition, so all records are read.
    if (propertyMaps.empty()) {
        allInto(type, into);
        return;
    }
    std::string conditions;
    for (const auto& entry : propertyMaps.items()) {
        if (!conditions.empty()) {
            conditions += " AND";
        }
        // The parameter bears the column's name, by which the dictionary's value is found. For
        // {"a": 1, "b": 2} the conditions read a = :a AND b = :b, with the identifiers quoted. A
        // null value matches no row, as SQL's = is never true for null.
        conditions += " " + sqliteQuotedIdentifier(entry.key()) + " = :" + entry.key();
    }
    select(type, *store.metadata, store.queue.get(),
           "SELECT * FROM " + store.metadata->quotedTableName() + " WHERE " + conditions, {}, &propertyMaps,
           into);
}

// Runs the caller's statement as it stands, with the dictionary supplying its named parameters.
// Rows are still read by the class's column names, so the statement has to deliver those columns
// under their own names.
void Model::selectBySQLInto(const JsonMappableClass& type, const std::string& sql, const Value& propertyMaps,
                            RecordSink into) {
    if (!isDictionary(propertyMaps)) {
        return;
    }
    const auto store = storeFor(type);
    // Null becomes an empty dictionary, so that the statement runs with named parameters either
    // way.
    const Value parameters = propertyMaps.is_null() ? Value::object() : propertyMaps;
    select(type, *store.metadata, store.queue.get(), sql, {}, &parameters, into);
}

bool Model::deleteAll(const JsonMappableClass& type) {
    const auto store = storeFor(type);
    return runChange(type, store, "DELETE FROM " + store.metadata->quotedTableName() + " ",
                     std::vector<Value>{});
}

// Deletes all rows whose column equals the value. A null value deletes none, because = is not true
// for null in SQL.
bool Model::deleteByProperty_propertyValue(const JsonMappableClass& type, const std::string& name,
                                           const Value& value) {
    const auto store = storeFor(type);
    if (!isColumn(type, *store.metadata, name)) {
        return false;
    }
    return runChange(type, store,
                     "DELETE FROM " + store.metadata->quotedTableName() + " WHERE " +
                         sqliteQuotedIdentifier(name) + " = ?",
                     std::vector<Value>{value});
}

// Works on the table without a record, so the value goes to the column as given. The name is
// checked before the key, and the key is needed just when a key value is passed.
bool Model::updateByProperty_propertyValue_keyValue(const JsonMappableClass& type, const std::string& name,
                                                    const Value& value, const Value& keyValue) {
    const auto store = storeFor(type);
    if (!isColumn(type, *store.metadata, name)) {
        return false;
    }
    const auto update =
        "UPDATE " + store.metadata->quotedTableName() + " SET " + sqliteQuotedIdentifier(name) + " = ? ";
    // A null key value means no WHERE at all: the column is set in every row of the table, even
    // for a class without a key.
    if (keyValue.is_null()) {
        return runChange(type, store, update, std::vector<Value>{value});
    }
    if (!hasKey(type, *store.metadata)) {
        return false;
    }
    return runChange(type, store,
                     update + "WHERE " + sqliteQuotedIdentifier(store.metadata->primaryKey()) + " = ?",
                     std::vector<Value>{value, keyValue});
}

// The condition is put into the text as it stands. The new value is the one bound argument, so the
// condition must hold its values itself and have no placeholders. An empty condition leaves a bare
// WHERE, which SQLite rejects, and the answer is false.
bool Model::updateByWHERE_propertyName_propertyValue(const JsonMappableClass& type, const std::string& where,
                                                     const std::string& name, const Value& value) {
    const auto store = storeFor(type);
    if (!isColumn(type, *store.metadata, name)) {
        return false;
    }
    return runChange(type, store,
                     "UPDATE " + store.metadata->quotedTableName() + " SET " + sqliteQuotedIdentifier(name) +
                         " = ? WHERE " + where,
                     std::vector<Value>{value});
}

// Sets the non-empty pairs of the second dictionary in the rows matching the non-empty pairs of
// the first. Updating {"id": 5, "name": "x", "note": ""} where {"kind": 2, "tag": null} becomes
// SET name = ? WHERE kind = ?, bound to "x" and 2. Names are checked before any pair is left out,
// so an unknown name refuses the call even if its value is empty.
bool Model::updateByPropertyMaps_updatePropertyMaps(const JsonMappableClass& type, const Value& propertyMaps,
                                                    const Value& updatePropertyMaps) {
    const auto store = storeFor(type);
    const auto& metadata = *store.metadata;
    if (!isDictionary(propertyMaps) || !isDictionary(updatePropertyMaps) ||
        !allColumns(type, metadata, propertyMaps) || !allColumns(type, metadata, updatePropertyMaps)) {
        return false;
    }
    std::string assignments;
    std::vector<Value> arguments;
    for (const auto& entry : updatePropertyMaps.items()) {
        // "id" is never assigned, though it may serve as a condition below.
        if (entry.key() == "id" || isEmptyPairValue(entry.value())) {
            continue;
        }
        assignments += (assignments.empty() ? "" : ",") + sqliteQuotedIdentifier(entry.key()) + " = ?";
        arguments.push_back(entry.value());
    }
    // Without an assignment the statement would be malformed, so nothing is run.
    if (assignments.empty()) {
        return false;
    }
    std::string conditions;
    for (const auto& entry : propertyMaps.items()) {
        // An empty pair drops its condition instead of matching empty columns. When all are
        // dropped there is no WHERE and the update reaches the whole table.
        if (isEmptyPairValue(entry.value())) {
            continue;
        }
        conditions +=
            (conditions.empty() ? " WHERE " : " AND ") + sqliteQuotedIdentifier(entry.key()) + " = ?";
        // Added after all the assignments, because the placeholders of WHERE follow those of SET.
        arguments.push_back(entry.value());
    }
    return runChange(type, store, "UPDATE " + metadata.quotedTableName() + " SET " + assignments + conditions,
                     arguments);
}

// Inserts one record with the statement shared by the whole run. It is prepared at the first
// record, so a run without records prepares none, and a failed preparation is tried again with the
// next record. A null record counts as a failed insert.
bool RecordInserter::operator()(const Model* record) {
    if (record && !insert_) {
        insert_ = db_.statementToRepeat(metadata_.insertSQLWithOutPrimary());
    }
    if (record && insert_ && db_.executeUpdate(*insert_, Model::InsertParameters(*record, metadata_))) {
        return true;
    }
    spdlog::warn("{}: an insert of a bulk insert failed: {}", type_.name(),
                 record ? db_.lastErrorMessage() : "no record");
    // Stays false for the rest of the run, whatever later inserts answer.
    allInserted_ = false;
    return false;
}

// Continues past a record that fails: the others are still inserted and the answer is false. An
// empty list answers true when the class has a table.
bool Model::insertAll(const JsonMappableClass& type, const std::vector<const Model*>& records) {
    return insertEach(type, [&](RecordInserter& insert) {
        for (const auto* record : records) {
            insert(record);
        }
    });
}

// Lets the caller produce records one at a time inside a single transaction. Without a table the
// producer is not called at all.
bool Model::insertEach(const JsonMappableClass& type, const std::function<void(RecordInserter&)>& produce) {
    const auto store = storeFor(type);
    if (!store.queue) {
        DatabaseManager::sharedInstance()->warnNoTable(type);
        return false;
    }
    bool allInserted = true;
    // The flag handed to the block is left alone, so a failed insert shows in the answer and does
    // not ask for the others to be undone.
    store.queue->inTransaction([&](SqliteDatabase& db, bool&) {
        // Lives as long as this block, so the producer must not keep the reference it is given.
        // The result is copied out before the inserter goes.
        RecordInserter insert(type, *store.metadata, db);
        produce(insert);
        allInserted = insert.allInserted_;
    });
    return allInserted;
}

// Answers the text of the statement and creates no table; the class is described if this is its
// first use.
std::string Model::create(const JsonMappableClass& type) {
    return DatabaseManager::sharedInstance()->registeredMetadata(type)->createSQL();
}

// The same text that insert and RecordInserter run, with its placeholders unfilled.
std::string Model::insertStatement(const JsonMappableClass& type) {
    return DatabaseManager::sharedInstance()->registeredMetadata(type)->insertSQLWithOutPrimary();
}

}  // namespace parlivo
