/*
 * Places a tinted button over the fitted picture for each record a layer wants shown, and turns a
 * tap into a notification. loadSource walks the list and gives each button its record's index as
 * tag; tapped uses that tag to find the record again and passes it to the layer's own post. The
 * list must therefore keep its order while its buttons are on the page. The layer classes below
 * supply the rectangle, the extra work after placing, and what is posted.
 */
#include "study/HotSpotLayers.h"

#include "foundation/views/UIColorHex.h"
#include "platform/core/NotificationCenter.h"
#include "study/BookStudyNotifications.h"

namespace parlivo {

template <class Record>
void HotSpotLayer<Record>::loadSource() {
    clearButtonList();
    if (!records_ || rectFit().isEmpty()) {
        return;  // nothing to show, or no picture to place it on
    }
    const Style colour = style();
    // The index also counts skipped records, so a tag is a position in the full list: with the
    // second of three records hidden, the tags are 0 and 2.
    for (std::size_t index = 0; index < records_->size(); ++index) {
        Record& record = *(*records_)[index];
        if (!hasButton(record)) {
            continue;
        }
        const ui::Rect design = designFrameOf(record);
        // The callback holds a plain pointer to the layer, so the layer must outlive its buttons.
        const auto button =
            addButton(placed(design.origin.x, design.origin.y, design.size.width, design.size.height),
                      static_cast<int>(index), [this](ui::Button& sender) { tapped(sender); });
        button->setBackgroundColor(UIColorHex::colorWithHex_alpha(colour.hex, colour.alpha));
        didPlace(record);
    }
}

template <class Record>
void HotSpotLayer<Record>::tapped(const ui::Button& sender) {
    if (!tapPasses() || !records_ || records_->empty()) {
        return;
    }
    // Runs before the range check, so a tag past the end of the list can still change the tint.
    highlight(sender.tag());
    // Compared unsigned, so a negative tag never matches.
    if (static_cast<unsigned>(sender.tag()) < records_->size()) {
        // A copy: an observer of the post may change the list.
        const auto record = (*records_)[static_cast<std::size_t>(sender.tag())];
        post(record, sender);
    }
}

// The template's bodies are in this source file, so a layer for another record type needs its own
// line here to link.
template class HotSpotLayer<ModelTranslate>;
template class HotSpotLayer<ModelClickRead>;
template class HotSpotLayer<ModelWord>;

namespace {

void notePictureOrigin(ModelTranslate& record, const ui::Rect& rectFit) {
    record.sizeFitX = rectFit.origin.x;
    record.sizeFitY = rectFit.origin.y;
}

}  // namespace

// Empties the layer's list along with its buttons, so a caller must clear first and hand over the
// list afterwards; the other way round, loadSource finds nothing to place.
void TranslateLayer::clearCtrls() {
    PageLayer::clearCtrls();
    if (records()) {
        records()->clear();
    }
}

ui::Rect TranslateLayer::designFrameOf(const ModelTranslate& record) const {
    return {record.x, record.y, record.width, record.height};
}

void TranslateLayer::didPlace(ModelTranslate& record) const {
    notePictureOrigin(record, rectFit());
}

void TranslateLayer::post(const std::shared_ptr<ModelTranslate>& record, const ui::Button& sender) const {
    // The frame goes into a new record because loadSource reads x, y, width and height as design
    // values; writing it into the page's record would scale it a second time.
    auto shown = std::make_shared<ModelTranslate>();
    const ui::Rect frame = sender.frame();
    shown->x = frame.origin.x;
    shown->y = frame.origin.y;
    shown->width = frame.size.width;
    shown->height = frame.size.height;
    shown->cid = record->cid;
    shown->text = record->text;
    shown->version = record->version;
    shown->des = record->des;
    NotificationCenter::defaultCenter().post(kNotifPlayTranslate, shown);
}

ui::Rect LanguageLayer::designFrameOf(const ModelTranslate& record) const {
    return {record.x, record.y, record.width, record.height};
}

void LanguageLayer::didPlace(ModelTranslate& record) const {
    notePictureOrigin(record, rectFit());
}

void LanguageLayer::post(const std::shared_ptr<ModelTranslate>& record, const ui::Button& sender) const {
    (void)sender;
    NotificationCenter::defaultCenter().post(kNotifPlayGramar, record);
}

ui::Rect ListenLayer::designFrameOf(const ModelClickRead& record) const {
    return {record.startX, record.startY, record.width, record.height};
}

// Repaints all the buttons, not just the tapped one, so the tint of an earlier tap goes away.
void ListenLayer::highlight(int tag) {
    for (const auto& button : arrCtrlsSource()) {
        button->setBackgroundColor(button->tag() == tag
                                       ? UIColorHex::colorWithHex_alpha(0xFF7256, 0.3)
                                       : UIColorHex::colorWithHex_alpha(style().hex, style().alpha));
    }
}

void ListenLayer::post(const std::shared_ptr<ModelClickRead>& record, const ui::Button& sender) const {
    (void)sender;
    // A record without a path still posts, with an empty value that observers have to check for.
    NotificationCenter::defaultCenter().post(kNotifPlayListenword,
                                             record->filePath ? std::any(*record->filePath) : std::any());
}

ui::Rect WordLayer::designFrameOf(const ModelWord& record) const {
    return {record.x, record.y, record.width, record.height};
}

void WordLayer::post(const std::shared_ptr<ModelWord>& record, const ui::Button& sender) const {
    (void)sender;
    NotificationCenter::defaultCenter().post(
        kNotifPlayWord, record->modelWordNode ? std::any(record->modelWordNode) : std::any());
}

}  // namespace parlivo
