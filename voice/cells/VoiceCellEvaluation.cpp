// The evaluation of a reading of a sentence row: recording through the shared evaluator with a
// volume ring, the evaluator's reports, and the scored result kept and shown.
#include <filesystem>
#include <string>

#include "foundation/views/HudTessal.h"
#include "foundation/views/UIAlertViewBlocks.h"
#include "platform/core/Text.h"
#include "platform/core/TextOccurrences.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/RecordPermission.h"
#include "platform/speech/SpeechEvaluator.h"
#include "voice/ModelScore.h"
#include "voice/VoiceSettings.h"
#include "voice/cells/VoiceCell.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

// The share of the microphone's ring that each volume report adds; together with the limit in
// onVolumeChanged_buffer() it sets how long a recording may run.
constexpr double kVolumeStep = 0.012;

// The encoding the evaluator reads the reference text in: its text-encoding parameter, GB18030
// when it names none or one that cannot encode.
Data referenceBytes(const std::string& text) {
    const std::string declared =
        SpeechEvaluator::sharedInstance().parameterForKey(SpeechEvaluator::kTextEncoding);
    auto encoded = declared.empty() ? std::nullopt : text::encodedText(text, declared);
    if (!encoded) {
        encoded = text::encodedText(text, "gb18030");
    }
    // Text that neither encoding can express becomes empty data.
    const std::string bytes = encoded.value_or(std::string());
    return Data(bytes.begin(), bytes.end());
}

// A result in UTF-8 when the evaluator says so, else GB18030; bytes that do not decode read as
// the empty text.
std::string resultText(const Data& bytes) {
    const std::string raw(bytes.begin(), bytes.end());
    const bool utf8 =
        SpeechEvaluator::sharedInstance().parameterForKey(SpeechEvaluator::kResultEncoding) == "utf-8";
    return text::decodedText(raw, utf8 ? "utf-8" : "gb18030").value_or(std::string());
}

}  // namespace

std::shared_ptr<ui::ShapeLayer> VoiceCell::voiceLayer() {
    if (!voiceLayer_) {
        voiceLayer_ = ui::ShapeLayer::layer();
        // Fits the microphone's side of 44 as the audio ring fits its button, half a point outside
        // on each side.
        voiceLayer_->setPath(ui::Path::roundedRect({-0.5, -0.5, 45, 45}, 22.5));
        voiceLayer_->setLineWidth(2);
        voiceLayer_->setFillColor(std::nullopt);
        // Read from the audio ring, which audioLayer() creates if needed, so both rings share one
        // colour.
        voiceLayer_->setStrokeColor(audioLayer()->strokeColor());
        voiceLayer_->setStrokeEnd(0);
    }
    return voiceLayer_;
}

void VoiceCell::resetVoiceRing() {
    voiceLayer()->removeFromSuperlayer();
    voiceLayer_->setStrokeEnd(0);
}

// Handles a tap on the microphone: the first tap records, a second one ends the recording but
// still has it scored, because it calls stopListening() and not cancel().
void VoiceCell::voiceEval() {
    const auto settings = VoiceSettings::sharedSettings();
    if (!settings->isInAction() && isNamed("对话")) {
        HudTessal::showHud("请点击左下角开始对话");
        return;
    }
    if (voiceBtn_->isSelected()) {
        // Tells onEndOfSpeech() that the user has already seen a message, so it does not show a
        // second one.
        isUserStopRecored_ = true;
        HudTessal::showHud("结束录音，解析结果");
        SpeechEvaluator::sharedInstance().stopListening();
        return;
    }
    if (const auto& player = settings->audioPlayer(); player && player->isPlaying()) {
        stopPlayAudio();
    }
    // stopPlayAudio() just above may have taken the microphone off the row in "背课文" and "跟读", so
    // it is put back before recording.
    if (!voiceBtn_->superview()) {
        contentView()->addSubview(voiceBtn_);
    }
    startVoiceEval();
}

void VoiceCell::startVoiceEval() {
    const auto permission = RecordPermission::shared().status();
    // These two statuses alone refuse the recording; any other goes on to the evaluator.
    if (permission == RecordPermission::Status::Restricted ||
        permission == RecordPermission::Status::Denied) {
        UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                "温馨提示", "请在系统设置中允许\"Tallowmere\"访问麦克风", "确定", {}, nullptr, nullptr);
        return;
    }
    // A cancel that brought no report must not keep this row from cancelling the new recording.
    isCanceling_ = false;
    const auto settings = VoiceSettings::sharedSettings();
    // Repeats the check from voiceEval() because a recording can also be started directly, without
    // a tap on the microphone.
    if (const auto& player = settings->audioPlayer(); player && player->isPlaying()) {
        if (hidesMicrophoneWhenStopped()) {
            voiceBtn_->removeFromSuperview();
        }
        player->stop();
        resetAudioRing();
        audioBtn_->setSelected(false);
    }
    voiceBtn_->setSelected(true);
    voiceLayer()->setStrokeEnd(0);
    if (voiceLayer_->superlayer().get() != &voiceBtn_->layer()) {
        voiceBtn_->layer().addSublayer(voiceLayer_);
    }

    auto& evaluator = SpeechEvaluator::sharedInstance();
    speechEvaluator_ = &evaluator;
    // The evaluator is shared between rows, so each start claims its reports for the row that is
    // recording.
    evaluator.setDelegate(sharedAs<VoiceCell>());
    const std::string recording = VoiceParser::recordFilePathWithAction_row(action_, rowIndex_);
    // Only the recording's file name is passed on, so a path ending in "/7" becomes
    // "/mscRecord/7".
    evaluator.setParameter(SpeechEvaluator::kAudioPath,
                           "/mscRecord/" + std::filesystem::path(recording).filename().string());
    const std::string reference =
        text::replacingOccurrences(text::replacingOccurrences(model_->text, ")", ""), "(", "");
    evaluator.startListening(referenceBytes(reference));
}

void VoiceCell::stopVoiceEval() {
    // Cancels only a session that is open and not already being cancelled, so repeated calls send
    // a single cancel; the views below are reset either way. isCanceling_ stays set until a report
    // from the evaluator or the next start clears it.
    if (!isSessionEnd_ && !isCanceling_ && speechEvaluator_) {
        isCanceling_ = true;
        speechEvaluator_->cancel();
    }
    if (hidesMicrophoneWhenStopped()) {
        voiceBtn_->removeFromSuperview();
        audioBtn_->setEnabled(true);
    }
    voiceLayer()->removeFromSuperlayer();
    voiceBtn_->setSelected(false);
    voiceLayer_->setStrokeEnd(0);
}

void VoiceCell::onVolumeChanged_buffer(int /*volume*/, const Data& /*buffer*/) {
    // The ring counts reports and ignores how loud they are. After 83 steps of 0.012 it stands at
    // 0.996, and the 84th takes it past 1 and ends the recording, which is then scored.
    voiceLayer()->setStrokeEnd(voiceLayer_->strokeEnd() + kVolumeStep);
    if (voiceLayer_->strokeEnd() >= 1) {
        SpeechEvaluator::sharedInstance().stopListening();
    }
}

void VoiceCell::onBeginOfSpeech() {
    // The session counts as open from this report on, not from startListening().
    isSessionEnd_ = false;
    HudTessal::showHud("请朗读");
}

void VoiceCell::onEndOfSpeech() {
    voiceBtn_->setSelected(false);
    resetVoiceRing();
    // The flag is used up here, so it silences the message for one recording only.
    if (isUserStopRecored_) {
        isUserStopRecored_ = false;
    } else {
        HudTessal::showHud("正在评测");
    }
}

void VoiceCell::onCancel() {
    isSessionEnd_ = true;
    isCanceling_ = false;
}

void VoiceCell::onError(const SpeechError* error) {
    voiceBtn_->setSelected(false);
    resetVoiceRing();
    // A null error means the evaluation ended without a fault and goes to evalHasVolumn_. An error
    // with code 0 calls no listener, and any other code is shown and reported.
    if (!error) {
        call(evalHasVolumn_);
    } else if (error->code != 0) {
        HudTessal::showHud(error->description);
        call(evalOnError_);
    }
    // Set after the listeners have run, so one that asks isSessionEnd() still sees the value from
    // before this report.
    isSessionEnd_ = true;
    isCanceling_ = false;
}

void VoiceCell::onResults_isLast(const Data& results, bool /*isLast*/) {
    isCanceling_ = false;
    // The session ends before the data is looked at, so an empty result closes it too. A parsed
    // result comes back through onEvalResultXmlParserResult().
    isSessionEnd_ = true;
    if (results.empty()) {
        return;
    }
    const auto parser = std::make_shared<EvalResultXmlParser>();
    parser->setDelegate(sharedAs<VoiceCell>());
    parser->parserXml(resultText(results));
}

void VoiceCell::onEvalResultXmlParser_Error(EvalResultXmlParser& /*parser*/, const XmlParseError& /*error*/) {
}

void VoiceCell::onEvalResultXmlParserResult(const std::shared_ptr<EvalResult>& result) {
    if (!result) {
        return;
    }
    // Happens before the rejection check, so even a reading that was too quiet uncovers the text.
    removeLabelCover();
    if (result->is_rejected) {
        HudTessal::showHud("检测到无音量或音量小");
        call(evalNoVolumn_);
        // A rejected reading is neither stored nor shown, yet it still completes, so a listener
        // waiting for the end of the evaluation can move on.
        call(voiceEvalCompleted_);
        return;
    }
    // Replaces any earlier reading of this row, and is what configuring looks up when the row is
    // shown again. Completion is reported last, when the result is already stored, shown and
    // offered as a best score.
    VoiceSettings::sharedSettings()->scoreAttributes()[std::to_string(rowIndex_)] = result;
    showResult(*result);
    ModelScore::keepBestScoreOfResult_action_row(*result, action_, rowIndex_);
    call(voiceEvalCompleted_);
}

}  // namespace parlivo
