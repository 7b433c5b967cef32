/*
 * Builds one page of classes from a server reply, reading both the items and the total through
 * PagedReply.
 */
#include "records/ModelClassList.h"

#include "records/PagedReply.h"

namespace parlivo {

std::shared_ptr<ModelClassList> ModelClassList::initWithResponse(const Value& data) {
    auto page = std::make_shared<ModelClassList>();
    page->classList = PagedReply::itemsOf<ModelClass>(data, "classList");
    page->total = PagedReply::total(data);
    return page;
}

}  // namespace parlivo
