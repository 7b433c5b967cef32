#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classes/views/ViewOfSearchMember.h"
#include "foundation/BaseViewController.h"
#include "foundation/PagedList.h"
#include "platform/ui/TextField.h"
#include "records/ModelClassMember.h"

namespace parlivo {

// Searches the open class's members by name or, for a query of digits, by student number, ten
// matches a page; a teacher chats with a match or asks for friendship from its row. A pull-up
// asks for the next page of the query that the shown matches answer, whatever was typed since.
class ClassOfSearchMemberController : public BaseViewController,
                                      public ViewOfClassMemberDelegate,
                                      public ui::TextFieldDelegate {
  public:
    static constexpr std::int32_t kPageRows = 10;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void resetNavigational();
    void setUpViews();
    void searchMemberAction();

    void pullRefreshData() override;
    void loadMoreData() override;
    void chatWithMember(const std::shared_ptr<ModelClassMember>& member) override;
    void addFriendOfTheMember(const std::shared_ptr<ModelClassMember>& member) override;

    bool textFieldShouldReturn(ui::TextField& textField) override;
    // A touch on the screen's background hides the keyboard.
    void touchesBegan_withEvent(const ui::Touch& touch) override;

    const std::shared_ptr<ViewOfSearchMember>& view_searchMember() const { return view_searchMember_; }
    const std::shared_ptr<ui::TextField>& txtF_search() const { return txtF_search_; }
    std::int32_t total() const { return total_; }

  private:
    using Matches = PagedList<std::shared_ptr<ModelClassMember>>;

    void loadClassData(std::int32_t page);
    // The field's text as a query: "null" is none; anything else trimmed.
    std::string typedQuery() const;

    std::shared_ptr<ViewOfSearchMember> view_searchMember_;
    std::shared_ptr<ui::TextField> txtF_search_;
    Matches array_searchMember_;
    std::string query_;  // of the last page-1 search
    std::int32_t total_ = 0;
};

}  // namespace parlivo
