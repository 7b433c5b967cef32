#pragma once

#include <memory>
#include <string>
#include <vector>

#include "books/detail/BookInfoViewDelegate.h"
#include "foundation/BaseView.h"
#include "library/ModelBookInfoDetail.h"
#include "platform/ui/Button.h"

namespace parlivo {

// The earlier book panel: cover, name and publisher, and one button: "学习" for the book whose
// package this panel's screen downloaded last (remembered under kUserBookStoreKey), "下载"
// otherwise. Once pressed, "下载" gives way to a pause button ("暂停", selected "继续").
// Drawn only once the model has a name; each drawing replaces the one before.
class BookInfoView : public BaseView {
  public:
    // A dictionary {"bookId", "cover"} in the user defaults.
    static constexpr const char* kUserBookStoreKey = "UserDefault_UserBookStore";

    explicit BookInfoView(const ui::Rect& frame = {});
    std::string kindName() const override { return "BookInfoView"; }

    std::weak_ptr<BookInfoViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<BookInfoViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ModelBookInfoDetail> model() const { return model_.lock(); }
    void setModel(const std::shared_ptr<ModelBookInfoDetail>& model) { model_ = model; }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

    // The study or download button of the last drawing, and the pause button once the
    // download started.
    const std::shared_ptr<ui::Button>& actionButton() const { return actionButton_; }
    const std::shared_ptr<ui::Button>& pauseButton() const { return pauseButton_; }

  private:
    void btnDownLoadAction(ui::Button& button);
    void btnDownLoadControlAction(ui::Button& button);
    void btnStudyAction();
    std::shared_ptr<ui::Button> panelButton(const ui::Color& background) const;

    std::weak_ptr<BookInfoViewDelegate> delegate_;
    std::weak_ptr<ModelBookInfoDetail> model_;
    std::vector<std::shared_ptr<ui::View>> drawn_;
    std::shared_ptr<ui::Button> actionButton_;
    std::shared_ptr<ui::Button> pauseButton_;
};

}  // namespace parlivo
