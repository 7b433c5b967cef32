#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "study/ModelClickRead.h"
#include "study/ModelTranslate.h"
#include "study/ModelWord.h"
#include "study/PageLayer.h"

namespace parlivo {

// The four hot-spot layers of a content page. One design: a button per record (tag = the
// record's index in the full list) at the record's design rectangle scaled by the page factor
// and offset by the fitted picture; a tap passes the login gate and the module download check,
// then posts the layer's notification about the record of the button's tag. They differ only
// in this:
//
// | layer          | record          | colour, alpha | skips            | a tap posts |
// |----------------|-----------------|---------------|------------------|--------------------------------------|
// | TranslateLayer | ModelTranslate  | 46CBC9, 0.5   | nothing          | "notif_play_translate": a copy
// whose | |                |                 |               |                  | frame is the button's frame
// | | LanguageLayer  | ModelTranslate  | C400FD, 0.3   | nothing          | "notif_play_gramar": the record |
// | ListenLayer    | ModelClickRead  | 44A6FF, 0.5   | visible == false | "notif_play_listenword": its path;
// | |                |                 |               |                  | tints the tapped button FF7256,
// 0.3  | | WordLayer      | ModelWord       | FDD300, 0.5   | nothing          | "notif_play_word": its word
// node     |
//
// TranslateLayer holds its own copy of the page's list and empties it on clearCtrls; the
// translation and grammar layers also note the fitted picture's origin in each record.
template <class Record>
class HotSpotLayer : public PageLayer {
  public:
    using Records = std::optional<std::vector<std::shared_ptr<Record>>>;

    const Records& arrResourceBlocks() const { return records_; }
    void setArrResourceBlocks(Records records) { records_ = std::move(records); }

    void loadSource() override;

  protected:
    struct Style {
        std::uint32_t hex;
        double alpha;
    };
    virtual Style style() const = 0;
    virtual ui::Rect designFrameOf(const Record& record) const = 0;
    virtual bool hasButton(const Record& record) const {
        (void)record;
        return true;
    }
    virtual void didPlace(Record& record) const { (void)record; }
    // Before the post, with the tapped button's tag.
    virtual void highlight(int tag) { (void)tag; }
    virtual void post(const std::shared_ptr<Record>& record, const ui::Button& sender) const = 0;

    Records& records() { return records_; }

  private:
    void tapped(const ui::Button& sender);

    Records records_;
};

class TranslateLayer final : public HotSpotLayer<ModelTranslate> {
  public:
    void clearCtrls() override;

  protected:
    Style style() const override { return {0x46CBC9, 0.5}; }
    ui::Rect designFrameOf(const ModelTranslate& record) const override;
    void didPlace(ModelTranslate& record) const override;
    void post(const std::shared_ptr<ModelTranslate>& record, const ui::Button& sender) const override;
};

class LanguageLayer final : public HotSpotLayer<ModelTranslate> {
  protected:
    Style style() const override { return {0xC400FD, 0.3}; }
    ui::Rect designFrameOf(const ModelTranslate& record) const override;
    void didPlace(ModelTranslate& record) const override;
    void post(const std::shared_ptr<ModelTranslate>& record, const ui::Button& sender) const override;
};

class ListenLayer final : public HotSpotLayer<ModelClickRead> {
  protected:
    Style style() const override { return {0x44A6FF, 0.5}; }
    ui::Rect designFrameOf(const ModelClickRead& record) const override;
    bool hasButton(const ModelClickRead& record) const override { return record.visible; }
    void highlight(int tag) override;
    void post(const std::shared_ptr<ModelClickRead>& record, const ui::Button& sender) const override;
};

class WordLayer final : public HotSpotLayer<ModelWord> {
  protected:
    Style style() const override { return {0xFDD300, 0.5}; }
    ui::Rect designFrameOf(const ModelWord& record) const override;
    void post(const std::shared_ptr<ModelWord>& record, const ui::Button& sender) const override;
};

}  // namespace parlivo
