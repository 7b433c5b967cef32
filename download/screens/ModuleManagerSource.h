#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/store/DownloadManagerModel.h"
#include "download/store/DownloadSelectBookInfoModel.h"
#include "download/views/V3_DownloadManagerView.h"
#include "platform/net/HttpClient.h"

namespace parlivo {

// What the module download manager screen (ModuleManagerScreen) is shown over: its models and
// view, the per-book queues, the module rows with their states, and the module download service
// that lists, starts and pauses modules. The current manager and the older one are the one screen
// over one of these each (CurrentManagerSource in V3_DownloadManagerControl.cpp, OlderManagerSource
// in DonwloadManagerController_2.cpp).
//
// The screen calls it on the main thread. The service answers a resume or a pause on its download
// queue: the screen hands it blocks that move the answer to the main queue.
class ModuleManagerSource {
  public:
    using Done = std::function<void()>;
    // The book's module list, by book code: the module names (none for an answer without a
    // list), or the error.
    using ModuleListRequest = void (*)(const std::string& bookCode,
                                       std::function<void(const std::optional<std::vector<std::string>>&)>,
                                       std::function<void(const HttpError&)>);

    // A book as the service and the queues know it.
    struct BookKey {
        std::string bookId;
        std::string bookCode;
    };
    // One of the login user's module rows of a book, as a walk over them sees it.
    struct UserUnitRow {
        std::string unitName;
        std::string bookId;
        std::int64_t downloadState = 0;
        std::function<void()> remove;
        std::function<void(std::int64_t state)> setState;
    };
    // A book's running list (at most two modules) and waiting list.
    struct UnitQueue {
        ModuleNameList running;
        ModuleNameList waiting;
    };

    virtual ~ModuleManagerSource() = default;

    // ---- the models and the view

    virtual std::shared_ptr<DownloadManagerModel> makeModel() const = 0;
    virtual std::shared_ptr<DownloadSelectBookInfoModel> makeSelection() const = 0;
    virtual std::shared_ptr<V3_DownloadManagerView> makeView(const ui::Rect& frame) const = 0;

    // ---- the books and their queues

    // Whether the two are one book: the current manager compares book codes, the older one ids.
    virtual bool sameBook(const BookKey& one, const BookKey& other) const = 0;
    // The book's queue, made when there is none.
    virtual UnitQueue queueOf(const BookKey& book) = 0;

    // ---- the modules not on the device, a list that only the current manager keeps

    // After a fetched module list took the book's place in the model.
    virtual void bookListFilled(DownloadManagerModel& /*model*/, std::int32_t /*index*/) {}
    // The book at that index of the model about to show in the selection.
    virtual void showBook(DownloadSelectBookInfoModel& /*selection*/, DownloadManagerModel& /*model*/,
                          std::int32_t /*index*/) const {}
    // The selected book's modules not on the device (the list may be null); none from a source
    // that keeps no such list.
    virtual std::optional<ModuleNameList> modulesNotDown(
        const DownloadSelectBookInfoModel& /*selection*/) const {
        return std::nullopt;
    }

    // ---- the rows and their states

    virtual bool unitIsInLocal(const BookKey& book, const std::string& unit) const = 0;
    // What the service pauses the module's download by (its address, or its identity); none
    // without a download row.
    virtual std::optional<std::string> downloadRowAddress(const BookKey& book,
                                                          const std::string& unit) const = 0;
    virtual void setDownloadRowState(const BookKey& book, const std::string& unit, std::int64_t state) = 0;
    // Sets the state of the login user's row of the module, or inserts one.
    virtual void insertUserState(const BookKey& book, const std::string& unit, std::int64_t state) = 0;
    virtual void updateUserState(const BookKey& book, const std::string& unit, std::int64_t state) = 0;
    virtual void deleteUserRow(const BookKey& book, const std::string& unit) = 0;
    virtual std::vector<UserUnitRow> userRowsOf(const BookKey& book) = 0;
    // The module's download row with its resume data and package.
    virtual void deleteUnitRequestData(const BookKey& book, const std::string& unit) = 0;

    // ---- the service

    // The screen, a delegate of the service's reports, takes the service's reports (back).
    virtual void becomeServiceDelegate(const std::shared_ptr<ui::Responder>& screen) = 0;
    virtual ModuleListRequest moduleListRequest() const = 0;
    // −1 unknown, 0 none, 1 mobile data, 2 Wi-Fi.
    virtual int onlineState() const = 0;
    virtual bool isOnline() const = 0;
    virtual void requestUnitAddress(const BookKey& book, const std::string& unit) = 0;
    virtual void resumeUnitTask(const BookKey& book, const std::string& unit, Done success, Done fail) = 0;
    // The service's pause, which refuses a module ending or unpacking; and the one that does not.
    virtual void pauseUnitTask(const std::string& address, const std::string& bookId, const BookKey& book,
                               const std::string& unit, Done success, Done fail) = 0;
    virtual void pauseUnitTaskIncludeZip(const std::string& address, const std::string& bookId,
                                         const BookKey& book, const std::string& unit, Done success,
                                         Done fail) = 0;
    // Stops the module's transfer, if one runs, keeping nothing of it: for a delete without the
    // service's pause.
    virtual void stopUnitTransfer(const BookKey& book, const std::string& unit) = 0;

  protected:
    // A stored module row of the login user, as a walk sees it.
    template <class Row>
    static UserUnitRow walkedRow(const std::shared_ptr<Row>& row) {
        return {row->unitName(), row->bookId(), static_cast<std::int64_t>(row->downloadState()),
                [row] { row->delete_(); },
                [row](std::int64_t state) { row->updateByProperty_propertyValue("downloadState", state); }};
    }
};

// The module lists of the queues and the models.
inline bool listHas(const ModuleNameList& list, const std::string& name) {
    return std::find(list->begin(), list->end(), name) != list->end();
}
inline void listRemove(const ModuleNameList& list, const std::string& name) {
    list->erase(std::remove(list->begin(), list->end(), name), list->end());
}
inline void listAppendOnce(const ModuleNameList& list, const std::string& name) {
    if (!listHas(list, name)) {
        list->push_back(name);
    }
}

}  // namespace parlivo
