/*
 * Pins the SQL text that ModelMetadate builds from a class's properties, and how a property's
 * attribute text is read into a name, a type and key markers. Metadata is made straight from
 * staticClass(), so no database is opened here. A key arises in two ways: a property marked
 * PrimaryKey, or one named "id" with a 32-bit integer type. Just the second kind is generated by
 * SQLite, and that decides whether an insert may leave the key out.
 */
#include "foundation/store/ModelMetadate.h"

#include <gtest/gtest.h>

#include "foundation/store/Model.h"
#include "records/ModelLearningRecord.h"

namespace parlivo {
namespace {

class TextKeyedDownload final : public Model {
  public:
    PARLIVO_MODEL(TextKeyedDownload, (NSString, identityOfDownload, setIdentityOfDownload, PrimaryKey),
                  (q, currentMeta, setCurrentMeta), (NSDate, timeStamp, setTimeStamp))
};

class UniqueKeyed final : public Model {
  public:
    // The markers stand in the opposite order to the SQL, where PRIMARY KEY comes before UNIQUE
    // whatever the order here. The second property shows Unique on its own.
    PARLIVO_MODEL(UniqueKeyed, (NSString, code, setCode, Unique, PrimaryKey),
                  (NSString, name, setName, Unique))
};

class WideId final : public Model {
  public:
    PARLIVO_MODEL(WideId, (q, id, setId), (NSNumber, amount, setAmount))
};

TEST(ModelMetadateTest, TheLearningRecordGetsItsStatementsToTheLetter) {
    const ModelMetadate metadata(ModelLearningRecord::staticClass());
    EXPECT_EQ(metadata.createSQL(),
              R"sql(CREATE TABLE IF NOT EXISTS "ModelLearningRecord" ("id" INTEGER PRIMARY KEY )sql"
              R"sql(AUTOINCREMENT,"userId" INTEGER,"learningDate" TEXT,"type" INTEGER,"interval" REAL,)sql"
              R"sql("uploaded" INTEGER))sql");
    // The generated key is left out, so SQLite assigns the next id and each insert makes a new
    // row. The statement below names the id and could replace an existing row.
    EXPECT_EQ(
        metadata.insertSQLWithOutPrimary(),
        R"sql(INSERT OR REPLACE INTO "ModelLearningRecord" ("userId","learningDate","type","interval",)sql"
        R"sql("uploaded") values (:userId,:learningDate,:type,:interval,:uploaded))sql");
    EXPECT_EQ(metadata.insertSQL(),
              R"sql(INSERT OR REPLACE INTO "ModelLearningRecord" ("id","userId","learningDate","type",)sql"
              R"sql("interval","uploaded") values (:id,:userId,:learningDate,:type,:interval,:uploaded))sql");
    EXPECT_EQ(metadata.delectSQL(), R"sql(DELETE FROM "ModelLearningRecord" WHERE "id" = ?)sql");
    EXPECT_EQ(metadata.primaryKey(), "id");
    EXPECT_TRUE(metadata.isPrimaryKeyAutoIncreaseId());
    EXPECT_EQ(metadata.dbName(), "");
    ASSERT_EQ(metadata.propertys().size(), 6u);
    // The properties keep their order of declaration, counted from 0: id, userId, learningDate,
    // type. The columns in the statements follow the same order.
    EXPECT_EQ(metadata.propertys()[3].name(), "type");
    EXPECT_EQ(metadata.propertys()[3].type(), "Q");
    // The record class's own statements must match the metadata's, and its insert is the one
    // without the key.
    EXPECT_EQ(ModelLearningRecord::create(), metadata.createSQL());
    EXPECT_EQ(ModelLearningRecord::insertStatement(), metadata.insertSQLWithOutPrimary());
}

TEST(ModelMetadateTest, AMarkedTextKeyIsKeptInTheInsert) {
    const ModelMetadate metadata(TextKeyedDownload::staticClass());
    EXPECT_EQ(
        metadata.createSQL(),
        R"sql(CREATE TABLE IF NOT EXISTS "TextKeyedDownload" ("identityOfDownload" TEXT PRIMARY KEY,)sql"
        R"sql("currentMeta" INTEGER,"timeStamp" DATETIME))sql");
    EXPECT_EQ(metadata.insertSQLWithOutPrimary(),
              R"sql(INSERT OR REPLACE INTO "TextKeyedDownload" ("identityOfDownload","currentMeta",)sql"
              R"sql("timeStamp") values (:identityOfDownload,:currentMeta,:timeStamp))sql");
    // A marked key has to come from the record itself, so there is nothing to leave out and the
    // two inserts are the same text.
    EXPECT_EQ(metadata.insertSQLWithOutPrimary(), metadata.insertSQL());
    EXPECT_EQ(metadata.delectSQL(),
              R"sql(DELETE FROM "TextKeyedDownload" WHERE "identityOfDownload" = ?)sql");
    EXPECT_FALSE(metadata.isPrimaryKeyAutoIncreaseId());
}

TEST(ModelMetadateTest, UniqueAndPrimaryKeyMarkersBothApply) {
    const ModelMetadate metadata(UniqueKeyed::staticClass());
    EXPECT_EQ(metadata.createSQL(),
              R"sql(CREATE TABLE IF NOT EXISTS "UniqueKeyed" ("code" TEXT PRIMARY KEY UNIQUE,"name" TEXT )sql"
              R"sql(UNIQUE))sql");
    EXPECT_EQ(metadata.primaryKey(), "code");
}

// An "id" with the 64-bit code q stays an ordinary column. The table then has no declared key, and
// the insert "without primary" still names the id.
TEST(ModelMetadateTest, AnIdOfSixtyFourBitsIsNoKey) {
    const ModelMetadate metadata(WideId::staticClass());
    EXPECT_EQ(metadata.createSQL(),
              R"sql(CREATE TABLE IF NOT EXISTS "WideId" ("id" INTEGER,"amount" TEXT))sql");
    EXPECT_EQ(metadata.primaryKey(), "");
    EXPECT_FALSE(metadata.isPrimaryKeyAutoIncreaseId());
    EXPECT_EQ(metadata.insertSQLWithOutPrimary(),
              R"sql(INSERT OR REPLACE INTO "WideId" ("id","amount") values (:id,:amount))sql");
}

TEST(ModelMetadateTest, PropertyTypesMapToColumnTypes) {
    // The floating codes give REAL, the listed integer codes and B give INTEGER, and NSDate gives
    // DATETIME. The others shown end up as TEXT, the code c among them, although it is a scalar
    // too.
    const std::pair<const char*, const char*> cases[] = {
        {"f", "REAL"},      {"d", "REAL"},          {"i", "INTEGER"},     {"l", "INTEGER"},
        {"s", "INTEGER"},   {"q", "INTEGER"},       {"I", "INTEGER"},     {"Q", "INTEGER"},
        {"B", "INTEGER"},   {"NSDate", "DATETIME"}, {"NSString", "TEXT"}, {"NSNumber", "TEXT"},
        {"NSData", "TEXT"}, {"c", "TEXT"},          {"CGRect", "TEXT"},   {"@", "TEXT"},
    };
    for (const auto& [type, column] : cases) {
        EXPECT_EQ(ModelMetadate::ocType2sqliteType(type), column) << type;
    }
}

TEST(ModelClassPropertyTest, ReadsThePlatformAttributeText) {
    struct Case {
        const char* attributes;
        const char* name;
        const char* type;
        bool primaryKey;
        bool unique;
    };
    const Case cases[] = {
        {"T@\"NSString<PrimaryKey><Unique>\",&,N,V_name", "name", "NSString", true, true},
        {"T@\"NSString\"<PrimaryKey><Unique>,&,N,V_name", "name", "NSString", true, true},
        {"T@\"NSString<Optional><Unique>\",C,N,V_note", "note", "NSString", false, true},
        {"T@\"NSDate\",&,N,V_when", "when", "NSDate", false, false},
        {"Ti,N,V_id", "id", "i", true, false},
        {"TI,N,V_id", "id", "I", true, false},
        {"Tint,N,V_id", "id", "int", true, false},
        {"Tq,N,V_id", "id", "q", false, false},
        {"Ti,N,V_userId", "userId", "i", false, false},
        {"T{CGRect={CGPoint=dd}{CGSize=dd}},N,V_frame", "frame", "CGRect", false, false},
        {"T@,&,N,V_object", "object", "@", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto property = ModelClassProperty::property(c.attributes, c.name);
        EXPECT_EQ(property.name(), c.name);
        EXPECT_EQ(property.type(), c.type);
        EXPECT_EQ(property.isPrimaryKey(), c.primaryKey);
        EXPECT_EQ(property.isUnique(), c.unique);
    }
}

}  // namespace
}  // namespace parlivo
