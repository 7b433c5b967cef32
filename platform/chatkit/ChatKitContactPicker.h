#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImClient;

class ChatKitContactPickerDelegate {
  public:
    virtual ~ChatKitContactPickerDelegate() = default;
    // The ids picked, in the order they were ticked.
    virtual void didFinishSelect(const std::vector<std::string>& ids) { (void)ids; }
    virtual void didCancelSelect() {}
};

// The kit's picker of friends or teams, presented in a navigation bar of its own over the
// screen in front. With one pick a tap on a row finishes; with several, rows tick and untick
// and "确定" finishes. "取消" closes it telling the delegate. Finishing closes it, then tells
// the delegate and the finish handler.
class ChatKitContactPicker : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
  public:
    using FinishHandler = std::function<void(const std::vector<std::string>& ids)>;

    // The application's own client unless a test gives another.
    static std::shared_ptr<ChatKitContactPicker> make(std::shared_ptr<ChatKitContactPickConfig> config,
                                                      std::shared_ptr<ImClient> client = nullptr);
    ChatKitContactPicker(std::shared_ptr<ChatKitContactPickConfig> config, std::shared_ptr<ImClient> client);

    std::shared_ptr<ChatKitContactPickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChatKitContactPickerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    void setFinishHandler(FinishHandler handler) { finishHandler = std::move(handler); }
    FinishHandler finishHandler;

    // Presents the picker over the key window's front-most screen.
    void show();

    const std::vector<std::string>& selectedIds() const { return selectedIds_; }

    void viewDidLoad() override;

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    void finish();
    void cancel();

    std::shared_ptr<ChatKitContactPickConfig> config_;
    std::shared_ptr<ImClient> client_;
    std::weak_ptr<ChatKitContactPickerDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::string> ids_;
    std::vector<std::string> selectedIds_;
};

}  // namespace parlivo
