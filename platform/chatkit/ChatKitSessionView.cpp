/*
 * Runs the screen of one conversation: a table of message rows, the input bar under it and the
 * panels that open below the bar. makeModel turns messages into row models kept in models_ with
 * the newest at the end; the table reads its row count, cells and heights from that list, so a
 * change goes to models_ first and to the table after. A sent message gets no row directly: the
 * chat service reports it back through willSendMessage, and its outcome rebuilds the row. Older
 * history comes from the conversation service or from the configuration's data provider.
 * viewDidLoad builds the table before it loads anything.
 */
#include "platform/chatkit/ChatKitSessionView.h"

#include <algorithm>
#include <utility>

#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitEmoticonPanel.h"
#include "platform/core/Text.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

// Used both to register the cell class and to dequeue it; the cast in
// tableView_cellForRowAtIndexPath relies on the two being the same.
constexpr const char* kSessionViewCellIdentifier = "ChatKitMessageCell";
constexpr double kSessionViewInputMargin = 8;
constexpr double kSessionViewButtonWidth = 44;
constexpr double kSessionViewToolWidth = 36;

}  // namespace

// A null client falls back to the shared instance, so the rest of the class uses client_
// unchecked. client_ must stay declared before receiptHandler_, whose initializer in the class
// takes it.
ChatKitSessionView::ChatKitSessionView(ImSession session, std::shared_ptr<ImClient> client)
    : session_(std::move(session)), client_(client ? std::move(client) : ImClient::instance()) {}

// No owning pointer is left at this point, so the services get the plain this instead of the
// shared pointer they were given in viewDidLoad. The four services here must match the four
// registered there.
ChatKitSessionView::~ChatKitSessionView() {
    client_->chatService()->removeObserver(this);
    client_->conversationService()->removeObserver(this);
    client_->teamService()->removeObserver(this);
    client_->mediaService()->removeObserver(this);
}

// Made on first use and kept, so repeated calls return the same object. An override is asked again
// at each use, for instance once for every row model in makeModel, so it should be cheap and give
// consistent answers.
std::shared_ptr<ChatKitSessionConfig> ChatKitSessionView::sessionConfig() {
    if (!defaultConfig_) {
        defaultConfig_ = std::make_shared<ChatKitSessionConfig>();
    }
    return defaultConfig_;
}

void ChatKitSessionView::viewDidLoad() {
    ViewController::viewDidLoad();
    // The input bar sits at the bottom and the newest row above it: nothing goes under a bar.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle(sessionTitle());
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->registerClass_forCellReuseIdentifier<ChatKitMessageCell>(kSessionViewCellIdentifier);
    // sharedAs needs the screen to be owned by a shared_ptr already, which is why the wiring
    // happens here and not in the constructor.
    tableView_->setDataSource(sharedAs<ChatKitSessionView>());
    tableView_->setDelegate(sharedAs<ChatKitSessionView>());
    view()->addSubview(tableView_);
    // The screen owns the pull-down control, so a callback holding the screen strongly would keep
    // both alive for good; hence the weak pointer.
    pullDown_ =
        PullDownRefresh::attachTo(tableView_, [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>())] {
            if (const auto self = weakSelf.lock()) {
                self->loadOlderMessages();
            }
        });
    // When the input view is disabled, sessionInputView_, textField_ and both panels stay null.
    // The layout code and updateInputViewShown check for that.
    if (!sessionConfig()->disableInputView()) {
        buildInputBar();
    }
    client_->chatService()->addObserver(sharedAs<ChatKitSessionView>());
    client_->conversationService()->addObserver(sharedAs<ChatKitSessionView>());
    client_->teamService()->addObserver(sharedAs<ChatKitSessionView>());
    client_->mediaService()->addObserver(sharedAs<ChatKitSessionView>());
    // Kept last: showing a page uses tableView_, and a data provider could answer within the call
    // itself.
    loadFirstPage();
}

// Stacks the table, the bar and the open panel from top to bottom. With a view 600 high, a bar of
// 50 and a media panel of 86, the table gets 464, the bar starts at 464 and the panel at 514. With
// no panel open panelHeight is 0 and the bar ends at the bottom edge.
void ChatKitSessionView::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    const auto bounds = view()->bounds();
    const double inputHeight = sessionInputView_ ? kInputBarHeight : 0;
    double panelHeight = mediaPanel_ && !mediaPanel_->isHidden() ? mediaPanel_->frame().size.height : 0;
    // The two panels exclude each other, since showing one hides the other, so a single height is
    // enough and the heights are not added.
    if (emoticonPanel_ && !emoticonPanel_->isHidden()) {
        panelHeight = emoticonPanel_->frame().size.height;
    }
    tableView_->setFrame({0, 0, bounds.size.width, bounds.size.height - inputHeight - panelHeight});
    // A container may hold the bar in its own view and place it there.
    if (sessionInputView_ && sessionInputView_->superview() == view()) {
        sessionInputView_->setFrame(
            {0, bounds.size.height - inputHeight - panelHeight, bounds.size.width, kInputBarHeight});
    }
    if (mediaPanel_) {
        mediaPanel_->setFrame(
            {0, bounds.size.height - panelHeight, bounds.size.width, mediaPanel_->frame().size.height});
    }
    // A hidden panel gets a frame too, so its width follows the view and it is in place when it is
    // next shown.
    if (emoticonPanel_) {
        emoticonPanel_->setFrame(
            {0, bounds.size.height - panelHeight, bounds.size.width, emoticonPanel_->frame().size.height});
    }
}

void ChatKitSessionView::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    // The flag is cleared in the same step that reads it, so a later layout, such as a panel
    // opening, does not throw a reader who has scrolled up back to the bottom.
    if (std::exchange(newestPendingLayout_, false)) {
        scrollToNewestMessage();
    }
}

void ChatKitSessionView::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    receiptHandler_->messagesShown(false);
}

// Lays the bar out from both edges, with the text field taking what is left. For a width of 320,
// textX is 2*8+36 = 52 and emoticonX is 320-88-36-24 = 172, so the field is 172-8-52 = 112 wide;
// the send button starts at 216 and the "more" button at 268.
void ChatKitSessionView::buildInputBar() {
    const double width = view()->bounds().size.width;
    sessionInputView_ = ui::View::create({0, 0, width, kInputBarHeight});
    sessionInputView_->setBackgroundColor(ui::Color::whiteColor());
    // Voice | text | emoticons | send | more.
    const double textX = 2 * kSessionViewInputMargin + kSessionViewToolWidth;
    const double emoticonX =
        width - 2 * kSessionViewButtonWidth - kSessionViewToolWidth - 3 * kSessionViewInputMargin;
    const ui::Rect textFrame{textX, kSessionViewInputMargin, emoticonX - kSessionViewInputMargin - textX,
                             kInputBarHeight - 2 * kSessionViewInputMargin};
    textField_ = ui::TextField::create(textFrame);
    textField_->setPlaceholder("说点什么…");
    // textField_ belongs to the screen, so these handlers capture a plain this and pass a weak
    // target; a strong capture would form an ownership cycle.
    textField_->addTarget(weak_from_this(), ui::EditingChanged,
                          [this](ui::Control&) { onTextChanged(textField_->text()); });
    textField_->addTarget(weak_from_this(), ui::EditingDidEndOnExit,
                          [this](ui::Control&) { sendTypedText(); });
    // Beginning and ending share one handler, because updateInputViewShown works the state out
    // from the field and the panels and does not depend on which event came.
    textField_->addTarget(weak_from_this(), ui::EditingDidBegin | ui::EditingDidEnd,
                          [this](ui::Control&) { updateInputViewShown(); });
    sessionInputView_->addSubview(textField_);

    auto send = ui::Button::create({width - 2 * kSessionViewButtonWidth - 2 * kSessionViewInputMargin,
                                    kSessionViewInputMargin, kSessionViewButtonWidth,
                                    kInputBarHeight - 2 * kSessionViewInputMargin});
    send->setTitle_forState("发送", ui::ControlStateNormal);
    send->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { sendTypedText(); });
    sessionInputView_->addSubview(send);

    std::vector<ChatKitMediaItem> items;
    const auto config = sessionConfig();
    // Hidden items are dropped before anything is built, so they leave no gap in the panel, and a
    // list with only hidden items counts as empty below.
    for (const auto& item : config->mediaItems()) {
        if (!config->shouldHideItem(item)) {
            items.push_back(item);
        }
    }
    const auto tools = config->inputBarItemTypes();
    // The button and its panel are made together or not at all. Otherwise mediaPanel_ stays null,
    // which other methods have to allow for.
    if (!items.empty() && std::find(tools.begin(), tools.end(), ChatKitInputBarItemTypeMore) != tools.end()) {
        auto more = ui::Button::create({width - kSessionViewButtonWidth - kSessionViewInputMargin,
                                        kSessionViewInputMargin, kSessionViewButtonWidth,
                                        kInputBarHeight - 2 * kSessionViewInputMargin});
        more->setTitle_forState("+", ui::ControlStateNormal);
        more->setAccessibilityIdentifier("more");
        // mediaPanel_ is created a few lines further down; the handler reads the member only when
        // tapped, so it finds the panel by then. A tap toggles it.
        more->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control&) { showMediaPanel(mediaPanel_->isHidden()); });
        sessionInputView_->addSubview(more);

        constexpr double kItemSide = 70;
        // The height is 70+2*8 = 86, and viewWillLayoutSubviews takes it back from the frame, so
        // the panel's frame is the one place that holds it.
        mediaPanel_ = ui::View::create({0, 0, width, kItemSide + 2 * kSessionViewInputMargin});
        mediaPanel_->setHidden(true);
        // The items stand in a single row, 75 apart: their left edges are 8, 83, 158 and so on.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto item = items[i];
            auto button =
                ui::Button::create({kSessionViewInputMargin + static_cast<double>(i) * (kItemSide + 5),
                                    kSessionViewInputMargin, kItemSide, kItemSide});
            button->setTitle_forState(item.title, ui::ControlStateNormal);
            button->setImage_forState(ui::Image::imageNamed(item.normalImage), ui::ControlStateNormal);
            button->setImage_forState(ui::Image::imageNamed(item.selectedImage), ui::ControlStateHighlighted);
            // The item is captured by value because items is gone once this method returns. The
            // panel closes before the hook runs, so whatever a subclass presents does not appear
            // over an open panel.
            button->addTarget(weak_from_this(), ui::TouchUpInside, [this, item](ui::Control&) {
                showMediaPanel(false);
                onTapMediaItem(item);
            });
            mediaPanel_->addSubview(button);
        }
        view()->addSubview(mediaPanel_);
    }
    // Needs sessionInputView_ and textField_ to exist, as it adds to the bar and its tools work on
    // the field. It runs whether or not a media panel was made.
    buildInputTools(textFrame, emoticonX);
    view()->addSubview(sessionInputView_);
}

// Requires mediaPanel_, so it is called only from buttons that are built along with the panel. The
// emoticon panel is hidden before the state is reported, so switching panels is not reported as
// the input closing; setNeedsLayout then moves the bar and resizes the table.
void ChatKitSessionView::showMediaPanel(bool show) {
    if (show && emoticonPanel_) {
        emoticonPanel_->setHidden(true);
    }
    mediaPanel_->setHidden(!show);
    updateInputViewShown();
    view()->setNeedsLayout();
}

void ChatKitSessionView::sendTypedText() {
    const auto text = textField_->text();
    // Trimming only decides whether there is anything to send: "  hi " goes out with its spaces,
    // while a text of spaces alone is not sent and stays in the field.
    if (text::trimmed(text).empty()) {
        return;
    }
    auto message = std::make_shared<ImMessage>();
    message->text = text;
    sendMessage(message);
    textField_->setText("");
}

void ChatKitSessionView::sendMessage(const std::shared_ptr<ImMessage>& message) {
    client_->chatService()->sendMessage(message, session_);
}

// When the client refuses the resend at once, the row is redrawn here from the message's present
// state, without relying on an observer call to do it.
void ChatKitSessionView::onTapResend(const std::shared_ptr<ImMessage>& message) {
    if (!client_->chatService()->resendMessage(message)) {
        uiUpdateMessage(message);
    }
}

// The count is added only when the team service knows the team; without it a team chat shows the
// bare name, or the id when there is no name either.
std::string ChatKitSessionView::sessionTitle() {
    const auto info = session_.sessionType == ImSessionType::Team
                          ? ChatKit::shared().infoByTeam(session_.sessionId)
                          : ChatKit::shared().infoByUser(session_.sessionId, session_);
    const auto name = info && !info->showName.empty() ? info->showName : session_.sessionId;
    if (session_.sessionType != ImSessionType::Team) {
        return name;
    }
    const auto team = client_->teamService()->teamById(session_.sessionId);
    return team ? name + "(" + std::to_string(team->memberNumber) + ")" : name;
}

// The default handles no item. The panel's tap handler ignores the result, so an override acts
// through its side effects.
bool ChatKitSessionView::onTapMediaItem(const ChatKitMediaItem& item) {
    (void)item;
    return false;
}

bool ChatKitSessionView::onTapCell(const ChatKitEvent& event) {
    (void)event;
    return false;
}

bool ChatKitSessionView::onTapAvatar(const std::string& userId) {
    (void)userId;
    return false;
}

bool ChatKitSessionView::onLongPressCell_inView(const std::shared_ptr<ImMessage>& message,
                                                const std::shared_ptr<ui::View>& view) {
    // Stored before the items are built, because the menu actions carry no message and read
    // messageForMenu_ when chosen. It is set even when no menu comes up.
    messageForMenu_ = message;
    const auto items = menusItems(message);
    if (items.empty() || view == nullptr) {
        return false;
    }
    // The parameter view hides the method of the same name, hence this->view(). The pressed view's
    // bounds are converted into the screen's coordinates, in which the menu is placed.
    PopupMenu::showMenuInView_fromRect_menuItems(
        this->view(), view->convertRect_toView(view->bounds(), this->view().get()), items);
    return true;
}

// Copying is offered for text messages only, deleting for every message, so this default never
// returns an empty list; an override may, and then no menu is shown.
std::vector<std::shared_ptr<PopupMenuItem>> ChatKitSessionView::menusItems(
    const std::shared_ptr<ImMessage>& message) {
    std::vector<std::shared_ptr<PopupMenuItem>> items;
    if (message && message->messageType() == kImMessageTypeText) {
        items.push_back(PopupMenuItem::menuItem_image_target_action(
            "复制", nullptr, weak_from_this(), [this](PopupMenuItem&) { copyMessageForMenu(); }));
    }
    items.push_back(PopupMenuItem::menuItem_image_target_action(
        "删除", nullptr, weak_from_this(), [this](PopupMenuItem&) { deleteMessageForMenu(); }));
    return items;
}

void ChatKitSessionView::deleteMessageForMenu() {
    if (!messageForMenu_) {
        return;
    }
    // Moving empties messageForMenu_, so a repeated action finds nothing to delete, while the
    // local pointer keeps the message alive through both steps below.
    const auto message = std::move(messageForMenu_);
    client_->conversationService()->deleteMessage(message);
    uiDeleteMessage(message);
}

// With automatic fetching off, nothing is loaded and messageDataIsReady is not called. The
// conversation service returns its page directly; a provider answers through a handler, which may
// run after the screen is gone and so holds it weakly.
void ChatKitSessionView::loadFirstPage() {
    if (!sessionConfig()->autoFetchWhenOpenSession()) {
        return;
    }
    const auto provider = sessionConfig()->messageDataProvider();
    if (!provider) {
        showMessages(client_->conversationService()->messagesInSession(session_, nullptr, kMessagesPerPage));
        client_->conversationService()->markAllMessagesReadInSession(session_);
        messageDataIsReady();
        return;
    }
    provider->pullDown_handler(
        nullptr, [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>())](
                     const std::optional<ImError>&, const std::vector<std::shared_ptr<ImMessage>>& messages) {
            if (const auto self = weakSelf.lock()) {
                self->showMessages(messages);
                self->messageDataIsReady();
            }
        });
}

// Each way out must end the refreshing state: the early return does it itself, the others through
// prependMessages. With a provider, the control therefore keeps refreshing until the handler is
// called.
void ChatKitSessionView::loadOlderMessages() {
    const auto provider = sessionConfig()->messageDataProvider();
    if (models_.empty() && !provider) {
        pullDown_->endRefreshing();
        return;
    }
    // A provider is asked also with nothing shown (none: its newest page).
    const auto first = models_.empty() ? nullptr : models_.front()->message;
    if (!provider) {
        prependMessages(client_->conversationService()->messagesInSession(session_, first, kMessagesPerPage));
        return;
    }
    provider->pullDown_handler(
        first, [weakSelf = std::weak_ptr(sharedAs<ChatKitSessionView>())](
                   const std::optional<ImError>&, const std::vector<std::shared_ptr<ImMessage>>& messages) {
            if (const auto self = weakSelf.lock()) {
                self->prependMessages(messages);
            }
        });
}

// Puts the batch before the present rows in its own order and skips messages already shown: rows
// m5, m6 and a batch m3, m4, m5 give m3, m4, m5, m6. An empty batch still ends the refresh.
void ChatKitSessionView::prependMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    std::vector<std::shared_ptr<ChatKitMessageModel>> older;
    for (const auto& message : messages) {
        if (!rowOf(*message)) {
            older.push_back(makeModel(message));
        }
    }
    models_.insert(models_.begin(), older.begin(), older.end());
    tableView_->reloadData();
    receiptHandler_->refreshReadLabel();
    pullDown_->endRefreshing();
}

// Replaces all rows, unlike uiAddMessages, which merges. The receipt handler is told after models_
// is filled, since it works on the screen it was built with.
void ChatKitSessionView::showMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    models_.clear();
    for (const auto& message : messages) {
        models_.push_back(makeModel(message));
    }
    tableView_->reloadData();
    receiptHandler_->refreshReadLabel();
    receiptHandler_->messagesShown(false);
    // A chat opens at its newest message; before the first layout the list has not its final
    // height yet, so the layout scrolls then.
    if (view()->window()) {
        scrollToNewestMessage();
    } else {
        newestPendingLayout_ = true;
    }
}

// Merges instead of appending blindly: rows m1, m2 and a batch m2, m3 give m1, a rebuilt m2 and
// m3. rowOf is asked after each insertion, so an id repeated within the batch also ends up as one
// row. Messages of other conversations are skipped, which lets callers pass a mixed batch.
void ChatKitSessionView::uiAddMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    for (const auto& message : messages) {
        if (!belongsHere(*message)) {
            continue;
        }
        if (const auto row = rowOf(*message)) {
            models_[*row] = makeModel(message);
        } else {
            models_.push_back(makeModel(message));
        }
    }
    tableView_->reloadData();
    receiptHandler_->refreshReadLabel();
    scrollToNewestMessage();
}

void ChatKitSessionView::scrollToNewestMessage() {
    // An empty list would ask for row -1. With 20 messages the target is row 19 of section 0.
    if (!models_.empty()) {
        tableView_->scrollToRowAtIndexPath_atScrollPosition_animated(
            {0, static_cast<int>(models_.size()) - 1}, ui::TableViewScrollPosition::Bottom, false);
    }
}

// Does nothing for a message that has no row. The model is erased before the table is told,
// because the table takes its row count from models_ and the two must agree when the row goes.
void ChatKitSessionView::uiDeleteMessage(const std::shared_ptr<ImMessage>& message) {
    if (const auto row = rowOf(*message)) {
        models_.erase(models_.begin() + static_cast<std::ptrdiff_t>(*row));
        tableView_->deleteRowsAtIndexPaths_withRowAnimation({{0, static_cast<int>(*row)}},
                                                            ui::TableViewRowAnimation::Automatic);
        receiptHandler_->refreshReadLabel();
    }
}

// Builds a new model instead of editing the old one, so size, read label and playing state are all
// worked out again. A message without a row is not added.
void ChatKitSessionView::uiUpdateMessage(const std::shared_ptr<ImMessage>& message) {
    if (const auto row = rowOf(*message)) {
        models_[*row] = makeModel(message);
        tableView_->reloadRowsAtIndexPaths_withRowAnimation({{0, static_cast<int>(*row)}},
                                                            ui::TableViewRowAnimation::None);
    }
}

// Also called for messages sent elsewhere through the same client; uiAddMessages leaves those out.
void ChatKitSessionView::willSendMessage(const std::shared_ptr<ImMessage>& message) {
    uiAddMessages({message});
}

// Success and failure take the same path: the row is rebuilt from the message itself, and the
// error value is not used.
void ChatKitSessionView::sendMessage_didCompleteWithError(const std::shared_ptr<ImMessage>& message,
                                                          const std::optional<ImError>& error) {
    (void)error;
    if (belongsHere(*message)) {
        uiUpdateMessage(message);
    }
}

void ChatKitSessionView::onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) {
    const bool any =
        std::any_of(messages.begin(), messages.end(),
                    [this](const std::shared_ptr<ImMessage>& each) { return belongsHere(*each); });
    // Without this check, news for another conversation would reload and scroll this list and mark
    // this conversation as read.
    if (!any) {
        return;
    }
    uiAddMessages(messages);
    client_->conversationService()->markAllMessagesReadInSession(session_);
    receiptHandler_->messagesShown(true);
}

void ChatKitSessionView::onRecvMessageReceipts(const std::vector<ImMessageReceipt>& receipts) {
    receiptHandler_->onRecvMessageReceipts(receipts);
}

void ChatKitSessionView::messagesDeletedInSession(const ImSession& session) {
    if (session == session_) {
        clearMessages();
    }
}

void ChatKitSessionView::allMessagesDeleted() {
    clearMessages();
}

// Dropping messageForMenu_ makes the actions of a menu that is still open do nothing, instead of
// acting on a message that has been cleared.
void ChatKitSessionView::clearMessages() {
    models_.clear();
    messageForMenu_.reset();
    tableView_->reloadData();
    receiptHandler_->refreshReadLabel();
}

void ChatKitSessionView::onTeamUpdated(const ImTeam& team) {
    if (session_.sessionType == ImSessionType::Team && team.teamId == session_.sessionId) {
        setTitle(sessionTitle());
    }
}

int ChatKitSessionView::tableView_numberOfRowsInSection(ui::TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return static_cast<int>(models_.size());
}

std::shared_ptr<ui::TableViewCell> ChatKitSessionView::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto cell = std::static_pointer_cast<ChatKitMessageCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kSessionViewCellIdentifier, indexPath));
    // Set on every call because cells are reused.
    cell->setDelegate(sharedAs<ChatKitSessionView>());
    cell->refresh(models_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

std::optional<double> ChatKitSessionView::tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    (void)tableView;
    return ChatKitMessageCell::heightForModel(*models_.at(static_cast<std::size_t>(indexPath.row)));
}

// Gathers everything a cell needs in advance, so drawing and height lookups only read the model.
// Each layout call receives the model with the fields filled so far, so the order of the
// assignments matters to a layout that looks at them. The content size is measured for the view's
// width at this moment and stays until the model is rebuilt.
std::shared_ptr<ChatKitMessageModel> ChatKitSessionView::makeModel(
    const std::shared_ptr<ImMessage>& message) {
    auto model = std::make_shared<ChatKitMessageModel>(message);
    auto layout = sessionConfig()->layoutConfigWithMessage(message);
    if (!layout) {
        layout = std::make_shared<ChatKitDefaultCellLayout>();
    }
    model->contentClassName = layout->cellContent(*model);
    model->contentSize = layout->contentSize(*model, view()->bounds().size.width);
    model->contentViewInsets = layout->contentViewInsets(*model);
    model->shouldShowAvatar = layout->shouldShowAvatar(*model);
    model->shouldShowLeft = layout->shouldShowLeft(*model);
    model->shouldShowNickName = layout->shouldShowNickName(*model);
    model->nickNameMargin = layout->nickNameMargin(*model);
    model->cellInsets = layout->cellInsets(*model);
    model->customViews = layout->customViews(*model);
    model->shouldShowReadLabel = receiptHandler_->showsReadLabelOn(*message);
    const auto* audio = dynamic_cast<const ImAudioObject*>(message->messageObject.get());
    // The check for an empty playing path keeps a voice message that has no path of its own from
    // matching the "nothing plays" state.
    model->audioPlaying = audio != nullptr && !playingAudioPath_.empty() && audio->path == playingAudioPath_;
    return model;
}

// The index holds only until models_ next changes. A message with an id matches a row by id even
// if it is a different object; one without an id matches only the very object the row holds.
std::optional<std::size_t> ChatKitSessionView::rowOf(const ImMessage& message) const {
    // A message without an id yet is only itself.
    const auto found = std::find_if(models_.begin(), models_.end(), [&](const auto& model) {
        return message.messageId.empty() ? model->message.get() == &message
                                         : model->message->messageId == message.messageId;
    });
    if (found == models_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - models_.begin());
}

bool ChatKitSessionView::belongsHere(const ImMessage& message) const {
    return message.session == session_;
}

}  // namespace parlivo
