#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/JsonMappable.h"

namespace parlivo::PagedReply {

// The records of the list under `key` of a page reply's "data", one per object of the list, in
// reply order. An object that lacks a required key is skipped alone (its index is logged, never
// its body, which may carry other users' data), so one bad row does not hide a whole page.
// Empty when the list is absent.
std::vector<std::shared_ptr<JsonMappable>> items(const JsonMappableClass& type, const Value& data,
                                                 const std::string& key);

// Whether `items` makes a record of the list element: an object that fills the type.
bool makesItem(const JsonMappableClass& type, const Value& element);

template <class T>
std::vector<std::shared_ptr<T>> itemsOf(const Value& data, const std::string& key) {
    return downcastAll<T>(items(T::staticClass(), data, key));
}

// "total" of a page reply's "data" as an integer (a number or numeric text); 0 when absent.
// Read whatever became of the list.
std::int32_t total(const Value& data);

}  // namespace parlivo::PagedReply
