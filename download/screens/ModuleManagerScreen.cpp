// The module download manager screen: its life cycle, the book choice, the prompts, the
// notifications it observes and what the managers' reports do.
#include "download/screens/ModuleManagerScreen.h"

#include <algorithm>

#include "download/engine/V3_BooksOfDownloadManager.h"
#include "foundation/RunWhenOnline.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kUpdateAllUnitsNotification = "becomeUpdateAllDownloadUnit";
constexpr const char* kResignActiveUnitsNotification = "becomeUpdateAllDownloadUnitResignActive";
constexpr double kManagerNavigationBarHeight = 44;

}  // namespace

// The source is used without a null check from viewDidLoad on, so it must be given.
ModuleManagerScreen::ModuleManagerScreen(std::shared_ptr<ModuleManagerSource> source)
    : source_(std::move(source)) {}

// Weak references to the screen have already expired in its destructor, so the observers are
// removed by raw address. The cast picks the responder base's address, which can differ from that
// of the whole object when a class has several bases.
ModuleManagerScreen::~ModuleManagerScreen() {
    NotificationCenter::defaultCenter().removeObserver(static_cast<const ui::Responder*>(this));
}

void ModuleManagerScreen::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(localizedString("下载管理"));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setStanderNavBar();

    setLeftWideBackButton();

    auto& center = NotificationCenter::defaultCenter();
    const auto self = weak_from_this();
    center.addObserver(self, kUpdateAllUnitsNotification, nullptr,
                       [this](const Notification&) { downloadUnitsLoadUseUnWIFIcertain(); });
    center.addObserver(self, kResignActiveUnitsNotification, nullptr,
                       [this](const Notification&) { resignActive(); });
    center.addObserver(self, V3_BooksOfDownloadManager::kCancelResumeNotification, nullptr,
                       [this](const Notification&) { cancelResumeDataWithWWan(); });
    center.addObserver(self, V3_BooksOfDownloadManager::kResumeModuleNotification, nullptr,
                       [this](const Notification& notification) { resumeTheDownlaodTask(notification); });

    isCanNotDownload_ = false;
    // A selection must exist before the view is made, because the view's handlers ask for the
    // selected book's queue.
    curSelect_ = source_->makeSelection();
    auto model = source_->makeModel();
    // The returned queues are dropped; the loop only makes the source look up each book's queue
    // once before the first module list is requested.
    for (const auto& book : model->array_books()) {
        source_->queueOf({book.bookId, book.bookCode});
    }
    view()->addSubview(viewDownloadManager());
    // Last, because it fills the view and may at once send the request for the first book's
    // modules.
    setModel(std::move(model));
}

// Done on every appearance and not just at load, so that coming back takes the service's reports
// again and redraws rows that changed meanwhile.
void ModuleManagerScreen::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    becomeServiceDelegate();
    reloadDetailView();
}

const std::shared_ptr<V3_DownloadManagerView>& ModuleManagerScreen::viewDownloadManager() {
    if (viewDownloadManager_) {
        return viewDownloadManager_;
    }
    const auto screen = ui::Screen::mainScreen().bounds().size;
    // A screen 667 high gives a view of 667 - 44 - 20 = 603.
    viewDownloadManager_ =
        source_->makeView({0, 0, screen.width, screen.height - kManagerNavigationBarHeight - 20});
    auto& view = *viewDownloadManager_;
    // The view lives inside the screen: its handlers hold the screen weakly.
    const auto self = weak_from_this();
    view.successBookChangedHandler =
        weakCallback(self, [this](std::int32_t index) { changeSelectBookInIndex(index); });
    // Nothing is deleted until the user confirms, and cancelling does nothing. The answer gets its
    // own weak reference, since the screen may be gone by the time the alert is closed.
    view.successSelectBookClearAllUnitsTaskHandler = weakCallback(self, [this] {
        UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                "", localizedString("确定删除全部下载任务吗？"), localizedString("取消"),
                {localizedString("清空")},
                weakCallback(weak_from_this(), [this](int) { clearAllUnitsDownloadTask(); }), nullptr);
    });
    // selectBookIndex_ is read when the button is tapped, not when the handler is made, so the
    // pause follows later book choices.
    view.successSelectBookPauseAllUnitsTaskHandler =
        weakCallback(self, [this] { pauseAllUnitsDownloadTask_back(selectBookIndex_, nullptr); });
    view.successSelectBookDownloadAllUnitsHandler = weakCallback(self, [this] { leadUserToDownloadAll(); });
    view.successSelectBookClearTheUnitsTaskHandler = weakCallback(
        self, [this](const ui::IndexPath& indexPath) { clearUnitDownloadTaskOfIndex(indexPath); });
    view.successSelectBookChangeTheUnitsTaskStateHandler = weakCallback(
        self, [this](const ui::IndexPath& indexPath) { theBookUnitChangeStateOfDownload(indexPath); });
    view.successResumeDownloadHandler =
        weakCallback(self, [this](const ui::IndexPath& indexPath, const std::string& bookId,
                                  const std::string& bookCode, const std::string& unitName) {
            resumeTheDownloadTask_withBookId_withUnitName_withUnitName(indexPath, bookId, bookCode, unitName);
        });
    return viewDownloadManager_;
}

// model_ must be set before the reset, which looks up the first book in it. With no books the
// reset leaves an empty selection.
void ModuleManagerScreen::setModel(std::shared_ptr<DownloadManagerModel> model) {
    model_ = std::move(model);
    viewDownloadManager()->setModelOfManagerDownload(model_);
    resetSelectBookInfo(0);
}

// ---- the book choice

void ModuleManagerScreen::resetSelectBookInfo(std::int32_t index) {
    // Always a new object, never the old one changed: the reply check below compares pointers to
    // tell whether this choice is still the current one.
    curSelect_ = source_->makeSelection();
    auto& books = model_->array_books();
    // For an index outside the list, such as 3 with three books, the selection stays empty and
    // selectBookIndex_ keeps its former value.
    if (index < 0 || static_cast<std::size_t>(index) >= books.size()) {
        return;
    }
    selectBookIndex_ = index;
    const UserBookShelfOnLocal book = books[static_cast<std::size_t>(index)];
    curSelect_->setSelectBook(book);
    const auto& units = model_->array_unitsOfKindsBook()[static_cast<std::size_t>(index)];
    // A list fetched earlier is shown without a request. A missing or empty one is asked for again
    // each time the book is chosen.
    if (units && !units->empty()) {
        reloadViewSeletedBook(index);
        return;
    }
    // A reply that comes after another book was chosen fills only the model, so the modules of
    // one book never show, or start, under another.
    const auto askedFor = curSelect_;
    const auto showIfStillChosen = [this, index, askedFor] {
        if (curSelect_ == askedFor) {
            reloadViewSeletedBook(index);
        }
    };
    // Stores the reply by position, so it relies on the model's books keeping their order while
    // the request runs. If book 1 is chosen before book 0 answers, the reply fills slot 0 and the
    // view stays on book 1; going back to book 0 then needs no request. Without a list in the
    // reply the slot keeps what it had.
    const auto filled = [this, index,
                         showIfStillChosen](const std::optional<std::vector<std::string>>& fetched) {
        if (fetched) {
            model_->array_unitsOfKindsBook()[static_cast<std::size_t>(index)] =
                std::make_shared<std::vector<std::string>>(*fetched);
        }
        source_->bookListFilled(*model_, index);
        showIfStillChosen();
    };
    // With no answer the chosen book is still shown, with whatever list the model has, so the view
    // does not stay on the previous book.
    requests().send(source_->moduleListRequest(), book.bookCode,
                    whenAnswered(filled).onNoAnswer(showIfStillChosen));
}

// The list goes into the selection before the view receives it. rowOfUnit searches this same list,
// so reports find their rows only from here on.
void ModuleManagerScreen::reloadViewSeletedBook(std::int32_t index) {
    source_->showBook(*curSelect_, *model_, index);
    curSelect_->setArray_book_units(model_->array_unitsOfKindsBook()[static_cast<std::size_t>(index)]);
    viewDownloadManager()->setSelectBookInfo(curSelect_);
    viewDownloadManager()->setCurrentBookIndex(index);
}

// With nothing running or waiting there is nothing to pause, and the book changes without a
// question.
void ModuleManagerScreen::changeSelectBookInIndex(std::int32_t index) {
    const auto queue = selectedQueue();
    if (queue.running->empty() && queue.waiting->empty()) {
        deselectAllStateButton();
        resetSelectBookInfo(index);
        return;
    }
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", localizedString("切换书本将暂停当前下载任务，是否切换？"), localizedString("取消"),
        {localizedString("确定")},
        weakCallback(weak_from_this(),
                     [this, index](int) {
                         // The pause must come before the reset, which overwrites
                         // selectBookIndex_. Going from book 0 to book 2 pauses 0 and then selects
                         // 2; the other way round, book 2 would be paused and book 0 left running.
                         deselectAllStateButton();
                         pauseAllUnitsDownloadTask_back(selectBookIndex_, nullptr);
                         resetSelectBookInfo(index);
                     }),
        nullptr);
}

// The base version is called by name here and after the prompt. Calling this override from the
// prompt's answer would test the queue again and could ask a second time.
void ModuleManagerScreen::backAction() {
    const auto queue = selectedQueue();
    if (queue.running->empty() && queue.waiting->empty()) {
        BaseViewController::backAction();
        return;
    }
    UIAlertViewBlocks::showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
        "", localizedString("退出将暂停所有下载任务，是否继续退出？"), localizedString("取消"),
        {localizedString("退出")},
        weakCallback(weak_from_this(),
                     [this](int) {
                         // Leaves once the pauses are asked for, without waiting for their answers.
                         pauseAllUnitsDownloadTask_back(selectBookIndex_,
                                                        [this](bool) { BaseViewController::backAction(); });
                     }),
        nullptr);
}

// ---- network checks

void ModuleManagerScreen::onlineStateChangedAction_withCancel(Done goOn, Done cancel) {
    // State 2 runs goOn before returning, so it needs no weak wrapper; for state 1 the answer
    // comes later and both steps are held weakly. With 0 or -1 only the alert is shown, and any
    // other value does nothing, so a caller cannot count on either callback running.
    switch (source_->onlineState()) {
        case 2:
            goOn();
            break;
        case 1:
            askToUseMobileData(weakCallback(weak_from_this(), std::move(cancel)),
                               weakCallback(weak_from_this(), std::move(goOn)));
            break;
        case -1:
        case 0:
            showNoConnectionAlert();
            break;
        default:
            break;
    }
}

// Follows the same states as the check above, but also deselects the button when there is no
// connection or the user declines mobile data, so that it does not show a start that never
// happened.
void ModuleManagerScreen::leadUserToDownloadAll() {
    switch (source_->onlineState()) {
        case -1:
        case 0:
            deselectAllStateButton();
            showNoConnectionAlert();
            break;
        case 1:
            askToUseMobileData(weakCallback(weak_from_this(), [this] { deselectAllStateButton(); }),
                               weakCallback(weak_from_this(), [this] { downloadAllUnitsDownloadTask(); }));
            break;
        case 2:
            downloadAllUnitsDownloadTask();
            break;
        default:
            break;
    }
}

// ---- notifications

void ModuleManagerScreen::downloadUnitsLoadUseUnWIFIcertain() {
    becomeServiceDelegate();
    isCanNotDownload_ = false;
    reloadDetailView();
}

void ModuleManagerScreen::resignActive() {
    // Covers every book in the model, not just the selected one, and uses the pause that includes
    // zipped modules. The callback may run once per book; deselecting an already deselected button
    // changes nothing.
    const auto count = static_cast<std::int32_t>(model_->array_books().size());
    for (std::int32_t index = 0; index < count; ++index) {
        pauseAllUnitsDownloadTaskAndZipUnits_back(index, [this](bool) { deselectAllStateButton(); });
    }
}

void ModuleManagerScreen::resumeTheDownlaodTask(const Notification& notification) {
    // A notification whose object is not a string names no download and is ignored.
    if (const auto* identity = notification.objectAs<std::string>()) {
        certainResumeDataWithIdentity(*identity);
    }
}

void ModuleManagerScreen::cancelResumeDataWithWWan() {
    // Moved to the main queue because pausing touches the lists and the view. The book paused is
    // the one selected when the block runs, which may differ from the one selected when the
    // notification came.
    requests().onMain([this] { pauseAllUnitsDownloadTask_back(selectBookIndex_, nullptr); });
}

// ---- rows

void ModuleManagerScreen::reloadDetailCell(const ui::IndexPath& indexPath) {
    // The row is checked inside the block, against the table as it is by then. If row 7 was asked
    // for and the book now shown has 5 modules, the reload is dropped instead of naming a row that
    // no longer exists.
    requests().onMain([this, indexPath] {
        const auto& table = viewDownloadManager()->detailView()->bookUnitsTableView();
        if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < table->numberOfRowsInSection(0)) {
            table->reloadRowsAtIndexPaths_withRowAnimation({indexPath}, ui::TableViewRowAnimation::None);
        }
    });
}

void ModuleManagerScreen::reloadDetailView() {
    requests().onMain([this] { viewDownloadManager()->detailView()->bookUnitsTableView()->reloadData(); });
}

// No list yet and a module missing from the list both give nullopt. Otherwise the row is the
// position of the first match: "b" in {"a", "b", "c"} gives section 0, row 1.
std::optional<ui::IndexPath> ModuleManagerScreen::rowOfUnit(const std::string& unitName) const {
    const auto units = curSelect_->array_book_units();
    if (!units) {
        return std::nullopt;
    }
    const auto found = std::find(units->begin(), units->end(), unitName);
    if (found == units->end()) {
        return std::nullopt;
    }
    return ui::IndexPath{0, static_cast<int>(found - units->begin())};
}

void ModuleManagerScreen::reloadUnitRow(const std::string& unitName) {
    if (const auto row = rowOfUnit(unitName)) {
        reloadDetailCell(*row);
    }
}

// ---- reports

void ModuleManagerScreen::unitProgressed(const BookKey& book, const std::string& unitName,
                                         const DownloadProgress& progress) {
    // Needed because rows are found by module name alone, and a module of another book with the
    // same name would move the wrong row's progress.
    if (!isSelectedBook(book)) {
        return;
    }
    if (const auto row = rowOfUnit(unitName)) {
        viewDownloadManager()->detailUnitCellRelodWithProgess_indexP(progress, *row);
    }
}

// ---- helpers

void ModuleManagerScreen::deselectAllStateButton() {
    viewDownloadManager()->detailView()->btn_downloadsAllState()->setSelected(false);
}

ModuleManagerScreen::BookKey ModuleManagerScreen::selectedBook() const {
    const auto& book = curSelect_->selectBook();
    return {book.bookId, book.bookCode};
}

// shared_from_this() needs the screen to be owned by a shared pointer already, so this cannot be
// called from a constructor.
void ModuleManagerScreen::becomeServiceDelegate() {
    source_->becomeServiceDelegate(shared_from_this());
}

// What counts as the same book is the source's decision; the older source, for one, compares only
// ids.
bool ModuleManagerScreen::isSelectedBook(const BookKey& book) const {
    return source_->sameBook(book, selectedBook());
}

ModuleManagerScreen::UnitQueue ModuleManagerScreen::selectedQueue() {
    return source_->queueOf(selectedBook());
}

// The first book with the code wins. A code not in the model gives nullopt, which callers have to
// handle before indexing the book lists.
std::optional<std::int32_t> ModuleManagerScreen::indexOfBookCode(const std::string& bookCode) const {
    const auto& books = model_->array_books();
    const auto found = std::find_if(books.begin(), books.end(), [&](const UserBookShelfOnLocal& book) {
        return book.bookCode == bookCode;
    });
    if (found == books.end()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(found - books.begin());
}

}  // namespace parlivo
