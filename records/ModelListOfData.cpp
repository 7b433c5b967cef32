/*
 * Turns a page reply into a list whose item type is fixed by the builder called: each builder
 * passes its type's staticClass to one shared function, which reads items and total through
 * PagedReply.
 */
#include "records/ModelListOfData.h"

#include "records/ModelClassMember.h"
#include "records/ModelLearningRecords.h"
#include "records/ModelMember.h"
#include "records/PagedReply.h"

namespace parlivo {

namespace {

std::shared_ptr<ModelListOfData> pageOf(const JsonMappableClass& type, const Value& data) {
    auto page = std::make_shared<ModelListOfData>();
    // Elements that cannot become a record are left out singly, so records can be shorter than the
    // list in the reply.
    page->records = PagedReply::items(type, data, "records");
    page->total = PagedReply::total(data);
    return page;
}

}  // namespace

std::shared_ptr<ModelListOfData> ModelListOfData::initDataWithResponse(const Value& data) {
    return pageOf(ModelClassMember::staticClass(), data);
}

std::shared_ptr<ModelListOfData> ModelListOfData::initUserDataWithResponse(const Value& data) {
    return pageOf(ModelMember::staticClass(), data);
}

std::shared_ptr<ModelListOfData> ModelListOfData::initLearningRecordWithResponse(const Value& data) {
    return pageOf(ModelLearningRecords::staticClass(), data);
}

}  // namespace parlivo
