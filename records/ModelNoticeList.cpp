/*
 * Builds a notice page through PagedReply; rows that make no notice are missing from records,
 * while total stays the server's figure.
 */
#include "records/ModelNoticeList.h"

#include "records/PagedReply.h"

namespace parlivo {

std::shared_ptr<ModelNoticeList> ModelNoticeList::initWithNoticeListWithResponse(const Value& data) {
    auto page = std::make_shared<ModelNoticeList>();
    page->records = PagedReply::itemsOf<ModelNotice>(data, "records");
    page->total = PagedReply::total(data);
    return page;
}

}  // namespace parlivo
