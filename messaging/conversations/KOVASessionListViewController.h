#pragma once

#include <memory>
#include <string>

#include "messaging/conversations/KOVAListHeaderDelegate.h"
#include "platform/chatkit/ChatKitSessionList.h"
#include "platform/im/ImLoginObserver.h"

namespace parlivo {

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class KOVAListHeader;

// The messaging home's list of recent conversations: the kit's list with a title that follows
// the sign-in, a header of the network state and the account's other devices, a hint while
// the list is empty, the user's own account named "我的电脑" and the application's message
// kinds summarised.
class KOVASessionListViewController : public ChatKitSessionList,
                                      public ImLoginObserver,
                                      public KOVAListHeaderDelegate {
  public:
    KOVASessionListViewController();
    ~KOVASessionListViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void reload() override;
    void onDeleteRecent(const ImRecentSession& recentSession, const ui::IndexPath& indexPath) override;
    void onSelectedRecent(const ImRecentSession& recentSession, const ui::IndexPath& indexPath) override;
    void onSelectedAvatar(const ImRecentSession& recentSession, const ui::IndexPath& indexPath) override;
    std::string nameForRecentSession(const ImRecentSession& recentSession) override;
    std::string contentForRecentSession(const ImRecentSession& recentSession) override;

    // ImLoginObserver
    void onLogin(int step) override;
    void onMultiLoginClientsChanged() override;
    // KOVAListHeaderDelegate
    void didSelectRowType(int rowType) override;

    // The display name over the account id.
    std::shared_ptr<ui::View> titleView(const std::string& accountId);
    void refreshSubview();

    const std::shared_ptr<KOVAListHeader>& header() const { return header_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& emptyTipLabel() const { return emptyTipLabel_; }
    const std::shared_ptr<ui::ImageView>& emptyTipImgV() const { return emptyTipImgV_; }

  private:
    void showEmptyTipWhenNoSession();
    void pushAnimated(std::shared_ptr<ui::ViewController> screen);

    std::shared_ptr<ui::Label> emptyTipLabel_;
    std::shared_ptr<ui::ImageView> emptyTipImgV_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<KOVAListHeader> header_;
};

}  // namespace parlivo
