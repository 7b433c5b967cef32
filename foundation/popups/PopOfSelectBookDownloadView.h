#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/popups/PopViewDelegate.h"
#include "platform/ui/Color.h"
#include "platform/widgets/ListPopup.h"

namespace parlivo {

// A short list of texts in a list pop-up over the screen, sized to the screen: rows of 44
// points of a 568-point phone (1024-point tablet), the whole list up to six rows, a fixed
// height with scrolling beyond. Passes the tapped row to its delegate; the pop-up closes itself.
class PopOfSelectBookDownloadView : public ListPopupDataSource,
                                    public ListPopupDelegate,
                                    public std::enable_shared_from_this<PopOfSelectBookDownloadView> {
  public:
    // initWithFrame:title:forView:delegate:source: ; the frame's height is not used. Not shown yet.
    static std::shared_ptr<PopOfSelectBookDownloadView> create(const ui::Rect& frame,
                                                               const std::string& title,
                                                               std::shared_ptr<ui::View> view,
                                                               std::weak_ptr<PopViewDelegate> delegate,
                                                               std::vector<std::string> titles);
    // initWithFrame:title:forView:delegate:source:backgroundColor:textAlignment: ; alignment
    // 0 left, 1 centre, 2 right.
    static std::shared_ptr<PopOfSelectBookDownloadView> create(
        const ui::Rect& frame, const std::string& title, std::shared_ptr<ui::View> view,
        std::weak_ptr<PopViewDelegate> delegate, std::vector<std::string> titles,
        std::optional<ui::Color> backgroundColor, std::int64_t textAlignment);

    void showPopView();

    const std::shared_ptr<ListPopup>& selectImgPopView() const { return selectImgPopView_; }
    std::shared_ptr<ui::View> superView() const { return superView_.lock(); }
    std::shared_ptr<PopViewDelegate> delegate() const { return delegate_.lock(); }
    const std::vector<std::string>& array_PopMenu_title() const { return array_PopMenu_title_; }

    int listPopup_numberOfRows(ListPopup& popup) override;
    std::shared_ptr<ui::TableViewCell> listPopup_cellForRow(ListPopup& popup, int row) override;
    std::optional<double> listPopup_heightForRow(ListPopup& popup, int row) override;
    void listPopup_didSelectRow(ListPopup& popup, int row) override;

  private:
    void buildPopup(const ui::Rect& frame, const std::string& title);

    std::shared_ptr<ListPopup> selectImgPopView_;
    // Held weakly: a view that keeps its pop-up (the download manager's) would keep itself.
    std::weak_ptr<ui::View> superView_;
    // Held weakly: the screens that use the list hold it.
    std::weak_ptr<PopViewDelegate> delegate_;
    std::vector<std::string> array_PopMenu_title_;
    std::optional<ui::Color> backColor_;
    std::int64_t textAlignmentType_ = 0;
};

}  // namespace parlivo
