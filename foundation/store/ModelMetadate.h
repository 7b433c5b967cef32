#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/store/ModelClassProperty.h"
#include "platform/db/SqliteColumnNames.h"

namespace parlivo {

class JsonMappableClass;

// The description of one record class: its columns (its own declared properties, in
// declaration order), its primary key and the statement texts the record store runs on its
// table, which is named after the class. Built once per class and never changed. Every table
// and column name in a statement is quoted (sqliteQuotedIdentifier), so a property may be named
// like an SQL keyword.
class ModelMetadate {
  public:
    // How a column's value is read back from a row, chosen by the property's type.
    enum class ColumnReader { Date, Data, Double, Bool, Int, Long, LongLong, UnsignedLongLong, Object };

    ModelMetadate() = default;
    // The whole description of the class (`inspectProperty`).
    explicit ModelMetadate(const JsonMappableClass& type);

    // Fills every field from the class's declared properties.
    void inspectProperty(const JsonMappableClass& type);

    // 'CREATE TABLE IF NOT EXISTS "T" ("id" INTEGER PRIMARY KEY AUTOINCREMENT,"name" TEXT,...)'.
    std::string createCREATESQL(const std::string& table) const;
    // 'INSERT OR REPLACE INTO "T" ("a","b") values (:a,:b)' over every column.
    std::string createINSERTSQL(const std::string& table) const;
    // The same without the auto-increment "id" column (a class keyed otherwise keeps all).
    std::string createINSERTSQLWithourPrimaryKey(const std::string& table) const;
    // 'DELETE FROM "T" WHERE "key" = ?'.
    std::string createDELETESQL(const std::string& table) const;

    // The column type of a property type: "f", "d" -> REAL; "i", "l", "s", "q", "I", "Q", "B" ->
    // INTEGER; "NSDate" -> DATETIME; anything else -> TEXT.
    static std::string ocType2sqliteType(std::string_view type);

    // YES when the key is an "id" column of type "i" or "I": the table's auto-increment key.
    bool isPrimaryKeyAutoIncreaseId() const { return isPrimaryKeyAutoIncreaseId_; }

    const std::vector<ModelClassProperty>& propertys() const { return propertys_; }
    // The columns' names, in column order.
    const std::vector<std::string>& columnNames() const { return columnNames_.names(); }
    // The same names, with an identity for finding them in rows.
    const SqliteColumnNames& columnNamesForRows() const { return columnNames_; }
    // The key column's name; empty when the class has no key.
    const std::string& primaryKey() const { return primaryKey_; }
    const std::string& createSQL() const { return createSQL_; }
    const std::string& insertSQL() const { return insertSQL_; }
    const std::string& delectSQL() const { return delectSQL_; }
    // Nothing sets it; kept as part of the description's shape.
    const std::string& dbName() const { return dbName_; }
    const std::string& insertSQLWithOutPrimary() const { return insertSQLWithOutPrimary_; }

    // The table's name (the class's name), as it is and as statements write it.
    const std::string& tableName() const { return tableName_; }
    const std::string& quotedTableName() const { return quotedTableName_; }
    // The position of the named column, none when the class has no such column.
    std::optional<std::size_t> columnIndex(std::string_view name) const;
    std::optional<std::size_t> primaryKeyIndex() const { return primaryKeyIndex_; }
    // One per column, in column order.
    const std::vector<ColumnReader>& columnReaders() const { return columnReaders_; }
    // 'SELECT * FROM "T" WHERE "column" = ?' for the column at that position.
    const std::string& selectSQLByColumn(std::size_t index) const { return selectSQLByColumn_.at(index); }
    // The columns `insertSQLWithOutPrimary` binds, in the order of its parameters.
    const std::vector<std::size_t>& insertColumnsWithOutPrimary() const {
        return insertColumnsWithOutPrimary_;
    }

  private:
    bool isAutoIncrementColumn(const ModelClassProperty& property) const;

    std::vector<ModelClassProperty> propertys_;
    std::string primaryKey_;
    std::optional<std::size_t> primaryKeyIndex_;
    std::string createSQL_;
    std::string insertSQL_;
    std::string delectSQL_;
    std::string dbName_;
    std::string insertSQLWithOutPrimary_;
    std::string tableName_;
    std::string quotedTableName_;
    bool isPrimaryKeyAutoIncreaseId_ = false;
    std::vector<ColumnReader> columnReaders_;
    SqliteColumnNames columnNames_;
    std::vector<std::string> selectSQLByColumn_;
    std::vector<std::size_t> insertColumnsWithOutPrimary_;
};

}  // namespace parlivo
