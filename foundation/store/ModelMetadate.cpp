/*
 * Builds the column list, the row readers and the SQL texts of a record class from its declared
 * properties. One pass over the properties fills lists that share one index per column; a second
 * picks the columns an insert names when the key is generated. The statement texts come last,
 * because they are assembled from those results. Quoting, parameter names and column order are
 * settled here, so whoever binds values has to follow the same order.
 */
#include "foundation/store/ModelMetadate.h"

#include "platform/core/JsonMappable.h"
#include "platform/db/SqliteIdentifier.h"

namespace parlivo {

namespace {

bool isAutoIncrementType(const std::string& type) {
    return type == "i" || type == "I";
}

ModelMetadate::ColumnReader readerForType(const std::string& type) {
    using Reader = ModelMetadate::ColumnReader;
    if (type == "NSDate") {
        return Reader::Date;
    }
    if (type == "NSData") {
        return Reader::Data;
    }
    // Only one-letter type codes are scalars here; a longer name such as "NSString" is read as an
    // object.
    if (type.size() == 1) {
        switch (type[0]) {
            case 'f':
            case 'd':
                return Reader::Double;
            case 'c':
            case 'B':
                return Reader::Bool;
            case 'i':
            case 'I':
                return Reader::Int;
            case 'l':
                return Reader::Long;
            case 'q':
                return Reader::LongLong;
            case 'Q':
                return Reader::UnsignedLongLong;
            default:
                break;
        }
    }
    return Reader::Object;
}

// Names and parameters grow in the same loop, so the nth name always pairs with the nth parameter:
// columns a and b give ("a","b") values (:a,:b).
template <typename Columns>
std::string insertStatement(const std::string& table, const Columns& columns) {
    // A record of its generated key alone has no column to name: "()" would be invalid SQL.
    if (columns.empty()) {
        return "INSERT OR REPLACE INTO " + sqliteQuotedIdentifier(table) + " DEFAULT VALUES";
    }
    std::string names;
    std::string parameters;
    for (const auto* column : columns) {
        if (!names.empty()) {
            names += ",";
            parameters += ",";
        }
        names += sqliteQuotedIdentifier(column->name());
        parameters += ":" + column->name();
    }
    return "INSERT OR REPLACE INTO " + sqliteQuotedIdentifier(table) + " (" + names + ") values (" +
           parameters + ")";
}

}  // namespace

ModelMetadate::ModelMetadate(const JsonMappableClass& type) {
    inspectProperty(type);
}

// Every list is emptied first, so a second call replaces the description instead of appending to
// it.
void ModelMetadate::inspectProperty(const JsonMappableClass& type) {
    // One path for every class: each declared property is described by its attribute text.
    propertys_.clear();
    columnReaders_.clear();
    std::vector<std::string> columnNames;
    selectSQLByColumn_.clear();
    primaryKey_.clear();
    isPrimaryKeyAutoIncreaseId_ = false;
    tableName_ = type.name();
    quotedTableName_ = sqliteQuotedIdentifier(tableName_);
    for (const auto& declared : type.properties()) {
        auto property = ModelClassProperty::property(declared.attributes(), declared.name());
        if (property.isPrimaryKey()) {
            primaryKey_ = property.name();
        }
        // One entry is added to each list per property, so a position found by columnIndex fits
        // them all.
        columnReaders_.push_back(readerForType(property.type()));
        columnNames.push_back(property.name());
        selectSQLByColumn_.push_back("SELECT * FROM " + quotedTableName_ + " WHERE " +
                                     sqliteQuotedIdentifier(property.name()) + " = ?");
        // The property is moved away last, since the lines above still read its name and type.
        propertys_.push_back(std::move(property));
    }
    columnNames_ = SqliteColumnNames(std::move(columnNames));
    // Looks the key up in the finished list; a class without a key gets no index.
    primaryKeyIndex_ = columnIndex(primaryKey_);
    insertColumnsWithOutPrimary_.clear();
    // For id (type i), name and age this leaves positions 1 and 2 and sets the flag; without such
    // an id every position stays.
    for (std::size_t index = 0; index < propertys_.size(); ++index) {
        if (isAutoIncrementColumn(propertys_[index])) {
            isPrimaryKeyAutoIncreaseId_ = true;
        } else {
            insertColumnsWithOutPrimary_.push_back(index);
        }
    }
    // These read propertys_, primaryKey_ and insertColumnsWithOutPrimary_, so they must follow
    // both loops.
    insertSQL_ = createINSERTSQL(tableName_);
    createSQL_ = createCREATESQL(tableName_);
    delectSQL_ = createDELETESQL(tableName_);
    insertSQLWithOutPrimary_ = createINSERTSQLWithourPrimaryKey(tableName_);
}

std::string ModelMetadate::createCREATESQL(const std::string& table) const {
    std::string columns;
    for (const auto& property : propertys_) {
        if (!columns.empty()) {
            columns += ",";
        }
        columns += sqliteQuotedIdentifier(property.name()) + " " + ocType2sqliteType(property.type());
        // SQLite accepts AUTOINCREMENT only on an INTEGER primary key, which types "i" and "I" map
        // to.
        if (isAutoIncrementColumn(property)) {
            columns += " PRIMARY KEY AUTOINCREMENT";
        } else if (property.isPrimaryKey()) {
            columns += " PRIMARY KEY";
        }
        if (property.isUnique()) {
            columns += " UNIQUE";
        }
    }
    // An existing table is left as it is, so a property added to a class later does not reach it
    // through this statement.
    return "CREATE TABLE IF NOT EXISTS " + sqliteQuotedIdentifier(table) + " (" + columns + ")";
}

std::string ModelMetadate::createINSERTSQL(const std::string& table) const {
    std::vector<const ModelClassProperty*> columns;
    for (const auto& property : propertys_) {
        columns.push_back(&property);
    }
    return insertStatement(table, columns);
}

std::string ModelMetadate::createINSERTSQLWithourPrimaryKey(const std::string& table) const {
    std::vector<const ModelClassProperty*> columns;
    // Follows the stored positions, so parameter 1 belongs to the first of them, not to the first
    // column of the table.
    for (const std::size_t index : insertColumnsWithOutPrimary_) {
        columns.push_back(&propertys_[index]);
    }
    return insertStatement(table, columns);
}

// Without a key the condition compares NULL with the parameter, which is never true in SQL, so no
// row is deleted.
std::string ModelMetadate::createDELETESQL(const std::string& table) const {
    // A class without a key names none, as the platform formatted a missing text.
    return "DELETE FROM " + sqliteQuotedIdentifier(table) + " WHERE " +
           (primaryKey_.empty() ? "(null)" : sqliteQuotedIdentifier(primaryKey_)) + " = ?";
}

std::string ModelMetadate::ocType2sqliteType(std::string_view type) {
    if (type == "f" || type == "d") {
        return "REAL";
    }
    if (type == "i" || type == "l" || type == "s" || type == "q" || type == "I" || type == "Q" ||
        type == "B") {
        return "INTEGER";
    }
    if (type == "NSDate") {
        return "DATETIME";
    }
    return "TEXT";
}

// The match is exact, including case, although SQLite itself ignores the case of ASCII letters in
// column names.
std::optional<std::size_t> ModelMetadate::columnIndex(std::string_view name) const {
    for (std::size_t index = 0; index < propertys_.size(); ++index) {
        if (propertys_[index].name() == name) {
            return index;
        }
    }
    return std::nullopt;
}

// Narrower than isPrimaryKey: a marked text key is a key too, but its value comes from the record,
// so it stays among the inserted columns.
bool ModelMetadate::isAutoIncrementColumn(const ModelClassProperty& property) const {
    return property.isPrimaryKey() && property.name() == "id" && isAutoIncrementType(property.type());
}

}  // namespace parlivo
