#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

class SearchBar;
class SearchDisplayController;

// Hears a search bar's editing. Held weakly; every method is optional.
class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar& searchBar) { (void)searchBar; }
    // After every edit of the user's (never after setText).
    virtual void searchBar_textDidChange(SearchBar& searchBar, const std::string& searchText) {
        (void)searchBar;
        (void)searchText;
    }
    // The keyboard's search key.
    virtual void searchBarSearchButtonClicked(SearchBar& searchBar) { (void)searchBar; }
};

// A 44-point bar holding a search field. Tapping the field begins editing; the return key is
// the search button. While a search display built on the bar is active, a "取消" button at
// the right ends the search: the display goes and the field is emptied, with no delegate call. A search
// display built on the bar (SearchDisplayController) hears the bar before its delegate does, so it is active
// by the time the delegate hears the editing begin, and it reloads its results after the delegate has heard
// each change.
class SearchBar : public View, public TextFieldDelegate {
  public:
    static constexpr double kHeight = 44;

    using View::View;
    static std::shared_ptr<SearchBar> create(const Rect& frame = {}) { return make<SearchBar>(frame); }
    std::string kindName() const override { return "SearchBar"; }

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string placeholder);
    const std::shared_ptr<TextField>& searchField() const { return field_; }
    bool showsCancelButton() const;
    void setShowsCancelButton(bool shows);

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isFirstResponder() const;
    bool resignFirstResponder() override;

    void textFieldDidBeginEditing(TextField& textField) override;
    bool textFieldShouldReturn(TextField& textField) override;

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    friend class SearchDisplayController;
    void textChanged();
    void cancel();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancelButton_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::weak_ptr<SearchDisplayController> display_;
};

}  // namespace parlivo::ui
