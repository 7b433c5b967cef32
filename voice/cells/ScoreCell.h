#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "library/ModelContentMenuAction.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "voice/ModelScore.h"

namespace parlivo {

// A row of the best-score list: the sentence, and with a best score its badge (which plays the
// best recording) and the words in their scores' colours.
class ScoreCell : public ui::TableViewCell {
  public:
    ScoreCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string kindName() const override { return "ScoreCell"; }

    // The sentence's height within the screen's width less 105, plus 20; at least 50.
    static double heightForRowWithContent(const std::string& content);
    void configCellWithModel_content(const std::shared_ptr<ModelScore>& score, const std::string& content);
    // On: the coloured words when there are any; off: the plain text.
    void updateWordColor(bool on);
    // Replaces the replay with the best recording of the row's score.
    void playScoredAudio();
    void prepareForReuse() override;

    void setRowIndex(std::int32_t rowIndex) { rowIndex_ = rowIndex; }
    void setAction(const ModelContentMenuAction& action) { action_ = action; }
    const std::optional<ui::AttributedString>& attr() const { return attr_; }
    const std::shared_ptr<ui::Label>& conversationLabel() const { return conversationLabel_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Control> scoreControl();

    std::int32_t rowIndex_ = 0;
    ModelContentMenuAction action_;
    std::shared_ptr<ModelScore> score_;
    std::optional<ui::AttributedString> attr_;
    std::shared_ptr<ui::Label> conversationLabel_;
    std::shared_ptr<ui::Control> scoreControl_;
    std::shared_ptr<ui::Label> scoreLabel_;
};

}  // namespace parlivo
