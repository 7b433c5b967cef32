/*
 * Connects ClearCacheView's delete callback to the deletion helpers. The view reports a book index
 * and the selected rows; the callback checks that a kind of data and at least one unit are chosen,
 * asks for confirmation, then maps the rows to units and calls deleteUnits. The lists of books and
 * units are copied once at load, and both the callback and the alert index into those copies.
 */
#include "account/screens/ClearCacheViewController.h"

#include "foundation/views/UIColorHex.h"
#include "platform/widgets/BlockAlert.h"
#include "study/ResourceDataUtilDelete.h"

namespace parlivo {

void ClearCacheViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("清除缓存");
    setStanderNavBar();

    clearCacheView_ = ClearCacheView::create();
    clearCacheView_->showShelfOfLoginUser();
    // Read after showShelfOfLoginUser and captured by value below, so the indexes are resolved
    // against the lists as they stood at this point.
    const auto books = clearCacheView_->books();
    const auto units = clearCacheView_->units();
    // The view keeps the callback and this screen keeps the view; a strong pointer in the callback
    // would close a cycle and neither would be freed.
    const std::weak_ptr<ClearCacheViewController> weakSelf = sharedAs<ClearCacheViewController>();
    clearCacheView_->setDeleteWithIndexPaths(
        [weakSelf, books, units](int bookIndex, const std::vector<ui::IndexPath>& rows) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            const auto& view = *self->clearCacheView_;
            if (!view.isResourceSelected() && !view.isYypcSelected()) {
                self->showFailedTips("请选择要删除的资源类型");
                return;
            }
            if (rows.empty()) {
                self->showFailedTips("请选择要删除的单元");
                return;
            }
            // Both choices are fixed before the alert opens, so the deletion follows what was
            // selected when the question was asked.
            const bool courseware = view.isResourceSelected();
            const bool recordings = view.isYypcSelected();
            BlockAlert::showWithTitle(
                "确定要删除吗?", "", std::string("取消"), {"确定"},
                [weakSelf, books, units, bookIndex, rows, courseware, recordings](ui::AlertView&,
                                                                                  int buttonIndex) {
                    const auto self = weakSelf.lock();
                    // Button 0 is the cancel button; the screen may also have gone while the alert
                    // was up.
                    if (!self || buttonIndex == 0) {
                        return;
                    }
                    const auto index = static_cast<std::size_t>(bookIndex);
                    ClearCacheView::Units chosen;
                    for (const auto& row : rows) {
                        // Only the row of each index path counts, since the book index has already
                        // picked the list: book 1 with row 2 gives units.at(1).at(2). An index
                        // outside the lists throws.
                        chosen.push_back(units.at(index).at(static_cast<std::size_t>(row.row)));
                    }
                    self->deleteUnits(*books.at(index), chosen, courseware, recordings);
                });
        });
    view()->addSubview(clearCacheView_);
}

void ClearCacheViewController::deleteUnits(const ModelBookStoreUser& book, const ClearCacheView::Units& units,
                                           bool courseware, bool recordings) {
    bool deleted = false;
    // Recordings first: the courseware pass empties the unit's folder, recordings folder
    // included, and would leave the best scores and working takes behind.
    if (recordings) {
        for (const auto& unit : units) {
            // The call stands left of the "||" so that it runs for every unit; with the operands
            // swapped, the first success would skip the remaining deletions.
            deleted =
                ResourceDataUtilDelete::deleteYypcWithBookCode_unitModel(book.bookCode(), *unit) || deleted;
        }
    }
    if (courseware) {
        for (const auto& unit : units) {
            deleted = ResourceDataUtilDelete::deleteModuleUnitWithBookId_withEid_unitModel(
                          book.bookId(), book.bookCode(), *unit) ||
                      deleted;
        }
    }
    // One successful deletion of either kind is enough for the success tip; the failure tip means
    // that no call reported anything deleted.
    if (deleted) {
        showSuccessTips("删除成功");
    } else {
        showFailedTips("没有需要删除的内容");
    }
}

}  // namespace parlivo
