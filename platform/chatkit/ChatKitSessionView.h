#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKitMediaItem.h"
#include "platform/chatkit/ChatKitMessageCell.h"
#include "platform/chatkit/ChatKitMessageModel.h"
#include "platform/chatkit/ChatKitReceiptHandler.h"
#include "platform/chatkit/ChatKitSessionConfig.h"
#include "platform/chatkit/ChatKitSessionLayout.h"
#include "platform/im/ImChatObserver.h"
#include "platform/im/ImConversationObserver.h"
#include "platform/im/ImMediaService.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImTeamObserver.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/PullDownRefresh.h"

namespace parlivo {

class ChatKitEmoticonPanel;
class ChatKitInputRecorder;
class ImClient;

// The kit's chat screen of one conversation: the messages as rows of ChatKitMessageModel, the
// input bar (text, emoticons and stickers, voice recording, and the "more" panel of the
// configuration's media items), and the sending and receiving of messages through the
// messaging client. Tapping a voice message plays it. Pulling the list down at its top
// brings the page before the first message shown. A subclass answers the hooks.
class ChatKitSessionView : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ImChatObserver,
                           public ImConversationObserver,
                           public ImTeamObserver,
                           public ImMediaObserver,
                           public ChatKitMessageCellDelegate {
  public:
    static constexpr int kMessagesPerPage = 20;
    static constexpr double kInputBarHeight = 50;

    // The application's own client unless a test gives another.
    explicit ChatKitSessionView(ImSession session, std::shared_ptr<ImClient> client = nullptr);
    ~ChatKitSessionView() override;

    const ImSession& session() const { return session_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The input bar; none when the configuration disables it.
    const std::shared_ptr<ui::View>& sessionInputView() const { return sessionInputView_; }
    const std::vector<std::shared_ptr<ChatKitMessageModel>>& messageModels() const { return models_; }
    // The pull-down control above the first row; starting it asks for older messages.
    const std::shared_ptr<PullDownRefresh>& refreshControl() const { return pullDown_; }
    // Tells its input delegate when the keyboard or a panel comes up and goes down.
    ChatKitSessionLayout& sessionLayout() { return sessionLayout_; }
    // The message whose menu is up.
    const std::shared_ptr<ImMessage>& messageForMenu() const { return messageForMenu_; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // The first layout shows the newest message of the page opened before it.
    void viewDidLayoutSubviews() override;
    // Back on screen: what arrived meanwhile is seen now.
    void viewDidAppear(bool animated) override;
    // Stops a running recording and what plays.
    void viewWillDisappear(bool animated) override;

    // Hooks.
    // For a team its name with the member count in brackets ("Class One(3)"), for a user the
    // display name; the id when the provider has none.
    virtual std::string sessionTitle();
    // The plain configuration of the kit unless a subclass gives its own.
    virtual std::shared_ptr<ChatKitSessionConfig> sessionConfig();
    virtual void onTextChanged(const std::string& text) { (void)text; }
    virtual bool onTapMediaItem(const ChatKitMediaItem& item);
    bool onTapCell(const ChatKitEvent& event) override;
    bool onTapAvatar(const std::string& userId) override;
    // Shows the message's menu (menusItems) pointing at the pressed view.
    bool onLongPressCell_inView(const std::shared_ptr<ImMessage>& message,
                                const std::shared_ptr<ui::View>& view) override;
    // Proximity monitoring as the configuration says, then the file (fetched first when this
    // device does not have it yet).
    void playAudioMessage(const std::shared_ptr<ImMessage>& message) override;
    // Sends the failed message again; its row shows it on its way until the outcome.
    void onTapResend(const std::shared_ptr<ImMessage>& message) override;
    // The long-press menu of a message: "复制" puts a text message's text on the pasteboard,
    // "删除" takes it off this device. None: no menu.
    virtual std::vector<std::shared_ptr<PopupMenuItem>> menusItems(const std::shared_ptr<ImMessage>& message);
    // Called once the first page of messages is shown.
    virtual void messageDataIsReady() {}
    // A recording from the input bar that the client could not make.
    virtual void onRecordFailed(const ImError& error) { (void)error; }
    // Whether a finished recording goes out as a voice message: the kit sends every one.
    virtual bool recordFileCanBeSend(const std::string& filepath) {
        (void)filepath;
        return true;
    }
    // A finished recording was not sent.
    virtual void showRecordFileNotSendReason() {}
    // A sticker of a catalog chosen in the emoticon panel (a default emoticon goes into the
    // input instead).
    virtual void onSelectChartlet_catalog(const std::string& chartletId, const std::string& catalog) {
        (void)chartletId;
        (void)catalog;
    }

    // Sends through the client; the row comes with the client's willSendMessage. Every message
    // the screen sends (typed, recorded or a subclass's) passes here.
    virtual void sendMessage(const std::shared_ptr<ImMessage>& message);

    // Rows: messages of this conversation are added at the end (a message shown already is
    // redrawn instead), taken away, redrawn.
    virtual void uiAddMessages(const std::vector<std::shared_ptr<ImMessage>>& messages);
    void uiDeleteMessage(const std::shared_ptr<ImMessage>& message);
    void uiUpdateMessage(const std::shared_ptr<ImMessage>& message);

    // ImChatObserver
    void willSendMessage(const std::shared_ptr<ImMessage>& message) override;
    void sendMessage_didCompleteWithError(const std::shared_ptr<ImMessage>& message,
                                          const std::optional<ImError>& error) override;
    void onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) override;
    void onRecvMessageReceipts(const std::vector<ImMessageReceipt>& receipts) override;

    // ImConversationObserver: the conversation's history cleared on this device empties the list.
    void messagesDeletedInSession(const ImSession& session) override;
    void allMessagesDeleted() override;
    // ImTeamObserver: a team chat's title follows the team's name and members.
    void onTeamUpdated(const ImTeam& team) override;
    // ImMediaObserver: a voice message's row shows it playing from its beginning to its end.
    void playAudio_didBeganWithError(const std::string& filePath,
                                     const std::optional<ImError>& error) override;
    void playAudio_didCompletedWithError(const std::string& filePath,
                                         const std::optional<ImError>& error) override;

    // Table
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;

  protected:
    const std::shared_ptr<ImClient>& client() const { return client_; }
    void setMessageForMenu(std::shared_ptr<ImMessage> message) { messageForMenu_ = std::move(message); }

  private:
    void buildInputBar();
    void showMediaPanel(bool show);
    void sendTypedText();
    void deleteMessageForMenu();
    void loadFirstPage();
    // A pull at the top: the page before the first message shown.
    void loadOlderMessages();
    void prependMessages(const std::vector<std::shared_ptr<ImMessage>>& messages);
    // The first page, the newest message in view.
    void showMessages(const std::vector<std::shared_ptr<ImMessage>>& messages);
    void scrollToNewestMessage();
    void clearMessages();
    std::shared_ptr<ChatKitMessageModel> makeModel(const std::shared_ptr<ImMessage>& message);
    std::optional<std::size_t> rowOf(const ImMessage& message) const;
    bool belongsHere(const ImMessage& message) const;
    // The voice and emoticon tools of the input bar, beside the text field's frame.
    void buildInputTools(const ui::Rect& textFrame, double emoticonButtonX);
    void setVoiceMode(bool voice);
    void showEmoticonPanel(bool show);
    void insertEmoticon(const std::string& text);
    void onRecordCompleted(const std::string& filepath, const std::optional<ImError>& error);
    // The keyboard or a panel is up.
    void updateInputViewShown();
    void copyMessageForMenu();
    // Redraws the rows of the voice messages of that file.
    void updateAudioRows(const std::string& filePath);

    const ImSession session_;
    std::shared_ptr<ImClient> client_;
    std::shared_ptr<ChatKitSessionConfig> defaultConfig_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> sessionInputView_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::View> mediaPanel_;
    std::shared_ptr<PullDownRefresh> pullDown_;
    std::vector<std::shared_ptr<ChatKitMessageModel>> models_;
    std::shared_ptr<ImMessage> messageForMenu_;
    const std::shared_ptr<ChatKitReceiptHandler> receiptHandler_ =
        std::make_shared<ChatKitReceiptHandler>(*this, client_);
    std::shared_ptr<ChatKitInputRecorder> recorder_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::Button> recordButton_;
    std::shared_ptr<ChatKitEmoticonPanel> emoticonPanel_;
    ChatKitSessionLayout sessionLayout_;
    // A page shown before the list had its height waits for the first layout to scroll.
    bool newestPendingLayout_ = false;
    // The file of the voice message playing; empty when none plays.
    std::string playingAudioPath_;
};

}  // namespace parlivo
