/*
 * Keeps a downloading and a waiting list of module names for each book, held in a map by book id.
 * A queue must first be made through modelOfManagerOfWhich_bookCode; the other operations find it
 * through queueOf and then change or search its shared lists. Moving a module from waiting to
 * downloading therefore takes two calls, a removal and an append, and nothing here links them.
 */
#include "download/store/ServiceProgressOfManager.h"

#include <algorithm>

namespace parlivo {

namespace {

bool contains(const ModuleNameList& names, const std::string& name) {
    return std::find(names->begin(), names->end(), name) != names->end();
}

void append(const ModuleNameList& names, const std::string& name) {
    // Keeps names unique within one list and preserves queue order: appending "b" to "a, b, c"
    // changes nothing. The other list is not checked, so a name can stand in both.
    if (!contains(names, name)) {
        names->push_back(name);
    }
}

void remove(const ModuleNameList& names, const std::string& name) {
    // std::remove only shifts the kept names forward, in their old order; erase then cuts off the
    // leftover tail. An absent name leaves the list as it was.
    names->erase(std::remove(names->begin(), names->end(), name), names->end());
}

}  // namespace

// Uses find rather than operator[], so asking about an unknown book adds no empty entry to the
// map.
ServiceProgressOfManager::Queue ServiceProgressOfManager::queueOf(const std::string& bookId) const {
    const auto found = downloadProgressTotal_dict_.find(bookId);
    return found == downloadProgressTotal_dict_.end() ? nullptr : found->second;
}

ServiceProgressOfManager::Queue ServiceProgressOfManager::modelOfManagerOfWhich_bookCode(
    const std::string& bookId, const std::string& bookCode) {
    // operator[] adds a null entry for a new book id, which is filled at once below. The reference
    // matters: assigning to a copy would leave the null in the map. A queue that already exists is
    // returned with the code it was made with, even if another code is passed now.
    auto& queue = downloadProgressTotal_dict_[bookId];
    if (!queue) {
        queue = std::make_shared<ServiceManagerModel>(bookId, bookCode);
    }
    return queue;
}

void ServiceProgressOfManager::addItToDownloadList_bookCode_moduleName(const std::string& bookId,
                                                                       const std::string&,
                                                                       const std::string& moduleName) {
    if (const auto queue = queueOf(bookId)) {
        append(queue->array_downloadUnit(), moduleName);
    }
}

void ServiceProgressOfManager::addItToWaitingList_bookCode_moduleName(const std::string& bookId,
                                                                      const std::string&,
                                                                      const std::string& moduleName) {
    if (const auto queue = queueOf(bookId)) {
        append(queue->array_waitingUnit(), moduleName);
    }
}

void ServiceProgressOfManager::removeItFromDownloadList_bookCode_moduleName(const std::string& bookId,
                                                                            const std::string&,
                                                                            const std::string& moduleName) {
    if (const auto queue = queueOf(bookId)) {
        remove(queue->array_downloadUnit(), moduleName);
    }
}

void ServiceProgressOfManager::removeItFromWaitingList_bookCode_moduleName(const std::string& bookId,
                                                                           const std::string&,
                                                                           const std::string& moduleName) {
    if (const auto queue = queueOf(bookId)) {
        remove(queue->array_waitingUnit(), moduleName);
    }
}

void ServiceProgressOfManager::clearDownloadingList_bookCode(const std::string& bookId, const std::string&) {
    if (const auto queue = queueOf(bookId)) {
        // Empties the list in place, so whoever holds the same shared list sees it empty too; the
        // queue itself stays in the map.
        queue->array_downloadUnit()->clear();
    }
}

void ServiceProgressOfManager::clearWaitingList_bookCode(const std::string& bookId, const std::string&) {
    if (const auto queue = queueOf(bookId)) {
        queue->array_waitingUnit()->clear();
    }
}

bool ServiceProgressOfManager::isItInDownloadingList_bookCode_moduleName(
    const std::string& bookId, const std::string&, const std::string& moduleName) const {
    const auto queue = queueOf(bookId);
    return queue && contains(queue->array_downloadUnit(), moduleName);
}

bool ServiceProgressOfManager::isItInWaitingList_bookCode_moduleName(const std::string& bookId,
                                                                     const std::string&,
                                                                     const std::string& moduleName) const {
    const auto queue = queueOf(bookId);
    return queue && contains(queue->array_waitingUnit(), moduleName);
}

// The downloading list is searched first, and the waiting list only when the name is not found
// there.
bool ServiceProgressOfManager::isItInDownloadingOrWaitingList_bookCode_moduleName(
    const std::string& bookId, const std::string& bookCode, const std::string& moduleName) const {
    return isItInDownloadingList_bookCode_moduleName(bookId, bookCode, moduleName) ||
           isItInWaitingList_bookCode_moduleName(bookId, bookCode, moduleName);
}

bool ServiceProgressOfManager::isHasWaitingItems_bookCode(const std::string& bookId,
                                                          const std::string&) const {
    const auto queue = queueOf(bookId);
    // The null test must come first, as a book without a queue has no list to look at.
    return queue && !queue->array_waitingUnit()->empty();
}

}  // namespace parlivo
