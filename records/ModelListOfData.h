#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/JsonMappable.h"

namespace parlivo {

// One page of a list whose item type is chosen by the builder that made it, and the number of
// items over all pages. Each builder reads the reply's "data": the items of "records" (none
// when any one lacks a required key) and "total".
struct ModelListOfData {
    std::vector<std::shared_ptr<JsonMappable>> records;
    std::int32_t total = 0;

    // Members of a class (ModelClassMember).
    static std::shared_ptr<ModelListOfData> initDataWithResponse(const Value& data);
    // Users of a school that can be added to a class (ModelMember).
    static std::shared_ptr<ModelListOfData> initUserDataWithResponse(const Value& data);
    // Study times of students (ModelLearningRecords).
    static std::shared_ptr<ModelListOfData> initLearningRecordWithResponse(const Value& data);

    // The items as the type their builder made; empty when the page holds another type.
    template <class T>
    std::vector<std::shared_ptr<T>> recordsOf() const {
        std::vector<std::shared_ptr<T>> typed;
        for (const auto& record : records) {
            if (auto item = std::dynamic_pointer_cast<T>(record)) {
                typed.push_back(std::move(item));
            }
        }
        return typed;
    }
};

}  // namespace parlivo
