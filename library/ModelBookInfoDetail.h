#pragma once

#include "foundation/store/Model.h"

namespace parlivo {

// The details of one book, filled from the details reply by key name. Unlike stored records
// every key is required, so a reply lacking one makes no detail. Never stored.
class ModelBookInfoDetail final : public Model {
  public:
    // clang-format off
    PARLIVO_JSON_MODEL(ModelBookInfoDetail,
        (NSString, bookId, setBookId),
        (NSString, code, setCode),
        (NSString, bookName, setBookName),
        (NSString, publishingHouseName, setPublishingHouseName),
        (NSString, description, setDescription),
        (NSString, cover, setCover),
        (NSString, size, setSize),
        (NSString, usableUnits, setUsableUnits))
    // clang-format on
};

}  // namespace parlivo
