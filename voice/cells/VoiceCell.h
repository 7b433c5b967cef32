#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "library/ModelContentMenuAction.h"
#include "platform/speech/SpeechEvaluatorDelegate.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TableViewCell.h"
#include "voice/data/ModelVoiceCell.h"
#include "voice/result/EvalResultXmlParser.h"

namespace parlivo {

class SpeechEvaluator;

// The row of one sentence on the voice screen: the role's avatar and name, the sentence, the
// reference audio with a ring that follows it, the microphone that records and scores a reading,
// the last reading's coloured words and score badge (which replays the reading), and in the
// recite modes a cover over the text. The screen sets the row, role and mode and listens
// through the callbacks; each callback is called only when set. Main thread only.
//
// The sources are split by concern: this one lays out the row and its covers, VoiceCellResult
// shows a reading, VoiceCellAudio plays the reference audio and replays readings, and
// VoiceCellEvaluation records and scores through the shared evaluator.
class VoiceCell : public ui::TableViewCell,
                  public SpeechEvaluatorDelegate,
                  public EvalResultXmlParserDelegate {
  public:
    using Callback = std::function<void()>;

    VoiceCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::string kindName() const override { return "VoiceCell"; }

    // ---- Layout and covers (VoiceCell.cpp)
    // Collapsed rows are 56 above the text, open ones 110; the text is measured in the system
    // font of 17 within the screen's width less 79.
    static double heightForRowWithModel(const ModelVoiceCell& model);
    // The size of the text's first word (up to the first space, "!", "," or "."); zero when the
    // text starts with one of them or has none.
    static ui::Size sizeForFirstWordInString(const std::string& text);
    void configCellWithModel_action_mode(const std::shared_ptr<ModelVoiceCell>& model,
                                         const ModelContentMenuAction& action, std::int32_t mode);
    void setRowIndex(std::int32_t rowIndex) { rowIndex_ = rowIndex; }
    std::int32_t rowIndex() const { return rowIndex_; }
    void setIsMyRole(bool isMyRole) { isMyRole_ = isMyRole; }
    bool isMyRole() const { return isMyRole_; }
    // The recite display: 0 text shown, 1 only the first word, 2 none. A shown reading keeps
    // its text uncovered unless the automatic flow runs.
    void setMode(std::int32_t mode);
    std::int32_t mode() const { return mode_; }
    void setIsOpen(bool isOpen);
    bool isOpen() const { return isOpen_; }
    void prepareForReuse() override;

    // ---- A reading shown (VoiceCellResult.cpp)
    // On: the coloured words when there are any; off: the plain text.
    void updateWordColor(bool on);
    const std::optional<ui::AttributedString>& attr() const { return attr_; }

    // ---- Reference audio and replay (VoiceCellAudio.cpp)
    void startPlayAudio();
    void stopPlayAudio();
    void playAudio();
    void playScoredAudio();

    // ---- Evaluation (VoiceCellEvaluation.cpp)
    void voiceEval();
    void startVoiceEval();
    void stopVoiceEval();
    bool isSessionEnd() const { return isSessionEnd_; }
    bool isCanceling() const { return isCanceling_; }
    bool isUserStopRecored() const { return isUserStopRecored_; }

    void onVolumeChanged_buffer(int volume, const Data& buffer) override;
    void onBeginOfSpeech() override;
    void onEndOfSpeech() override;
    void onCancel() override;
    void onError(const SpeechError* error) override;
    void onResults_isLast(const Data& results, bool isLast) override;
    void onEvalResultXmlParser_Error(EvalResultXmlParser& parser, const XmlParseError& error) override;
    void onEvalResultXmlParserResult(const std::shared_ptr<EvalResult>& result) override;

    // ---- What the screen uses
    const std::shared_ptr<ui::Button>& audioBtn() const { return audioBtn_; }
    const std::shared_ptr<ui::Button>& voiceBtn() const { return voiceBtn_; }
    const std::shared_ptr<ui::Label>& conversationLabel() const { return conversationLabel_; }
    const std::shared_ptr<ModelVoiceCell>& model() const { return model_; }

    void setAudioPlayCompleted(Callback callback) { audioPlayCompleted_ = std::move(callback); }
    void setVoiceEvalCompleted(Callback callback) { voiceEvalCompleted_ = std::move(callback); }
    void setAutoModeCanceled(Callback callback) { autoModeCanceled_ = std::move(callback); }
    void setEvalNoVolumn(Callback callback) { evalNoVolumn_ = std::move(callback); }
    void setEvalHasVolumn(Callback callback) { evalHasVolumn_ = std::move(callback); }
    void setEvalOnError(Callback callback) { evalOnError_ = std::move(callback); }
    void setCancelAction(Callback callback) { cancelAction_ = std::move(callback); }

  protected:
    void setUp() override;

  private:
    static void call(const Callback& callback) {
        if (callback) {
            callback();
        }
    }
    // A row that records: any row in "自读", the user's own rows in "对话".
    bool isEvaluable() const;
    bool isNamed(const char* name) const { return action_.name == name; }
    // "背课文" and "跟读" show the microphone only while the flow needs it.
    bool hidesMicrophoneWhenStopped() const { return isNamed("背课文") || isNamed("跟读"); }
    void showOpenState();
    void removeLabelCover();

    // VoiceCellResult.cpp
    void showResult(const EvalResult& result);
    std::shared_ptr<ui::Control> scoreControl();

    // VoiceCellAudio.cpp
    std::shared_ptr<ui::ShapeLayer> audioLayer();
    void resetAudioRing();
    void audioTick();

    // VoiceCellEvaluation.cpp
    std::shared_ptr<ui::ShapeLayer> voiceLayer();
    void resetVoiceRing();

    std::shared_ptr<ModelVoiceCell> model_;
    ModelContentMenuAction action_;
    std::int32_t rowIndex_ = 0;
    bool isMyRole_ = false;
    std::int32_t mode_ = 0;
    bool isOpen_ = false;
    std::optional<ui::AttributedString> attr_;
    bool isSessionEnd_ = false;
    bool isCanceling_ = false;
    bool isUserStopRecored_ = false;
    SpeechEvaluator* speechEvaluator_ = nullptr;

    Callback audioPlayCompleted_;
    Callback voiceEvalCompleted_;
    Callback autoModeCanceled_;
    Callback evalNoVolumn_;
    Callback evalHasVolumn_;
    Callback evalOnError_;
    Callback cancelAction_;

    std::shared_ptr<ui::ImageView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> conversationLabel_;
    std::shared_ptr<ui::Button> audioBtn_;
    std::shared_ptr<ui::Button> voiceBtn_;
    std::shared_ptr<ui::Control> scoreControl_;
    std::shared_ptr<ui::Label> scoreLabel_;
    std::shared_ptr<ui::ShapeLayer> audioLayer_;
    std::shared_ptr<ui::ShapeLayer> voiceLayer_;
    std::shared_ptr<ui::ShapeLayer> labelCover_;
};

}  // namespace parlivo
