/*
 * Builds a book's queue with three separate empty lists, so its getters return usable shared lists
 * from the start.
 */
#include "download/store/ServiceManagerModel.h"

namespace parlivo {

ServiceManagerModel::ServiceManagerModel(std::string bookId, std::string bookCode)
    : bookId_(std::move(bookId)),
      bookCode_(std::move(bookCode)),
      array_downloadUnit_(std::make_shared<std::vector<std::string>>()),
      array_waitingUnit_(std::make_shared<std::vector<std::string>>()),
      array_end_download_(std::make_shared<std::vector<std::string>>()) {
    // This only sets capacity aside; nothing here stops a third name from being added.
    array_downloadUnit_->reserve(kRunningModules);
}

ServiceManagerModel::ServiceManagerModel(std::string bookCode)
    : ServiceManagerModel({}, std::move(bookCode)) {}

}  // namespace parlivo
