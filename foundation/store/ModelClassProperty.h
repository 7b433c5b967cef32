#pragma once

#include <string>
#include <string_view>

namespace parlivo {

// One declared property of a record class, that is one column of its table: the name, the
// type (a class name such as "NSString", a structure's name, or a scalar type code such as
// "i" or "Q") and whether the column is the primary key or unique.
class ModelClassProperty {
  public:
    // Reads the platform's attribute text of a property ("T@\"NSString<PrimaryKey><Unique>\",&,N,V_name",
    // "Ti,N,V_id"): an object type takes its class name and its markers (PrimaryKey, Unique; other
    // markers are ignored); a structure its name; a scalar its type code, and a scalar "id" of
    // type "i", "I" or "int" is the primary key without a marker.
    static ModelClassProperty property(std::string_view attributes, std::string name);

    bool isPrimaryKey() const { return isPrimaryKey_; }
    bool isUnique() const { return isUnique_; }
    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }

  private:
    bool isPrimaryKey_ = false;
    bool isUnique_ = false;
    std::string name_;
    std::string type_;
};

}  // namespace parlivo
