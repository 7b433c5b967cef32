#pragma once

namespace parlivo {

// The notifications of the study pages, posted on the default centre with an object and no
// user information; the study screen observes them while it is visible.
inline constexpr const char* kNotifPlayListenword = "notif_play_listenword";
inline constexpr const char* kNotifPlayWordListenword = "notif_play_word_listenword";
inline constexpr const char* kNotifPlayAudio = "notif_play_audio";
inline constexpr const char* kNotifPlayVideo = "notif_play_video";
inline constexpr const char* kNotifPlayShowtext = "notif_play_showtext";
inline constexpr const char* kNotifPlayTranslate = "notif_play_translate";
inline constexpr const char* kNotifPlayGramar = "notif_play_gramar";
inline constexpr const char* kNotifPlayWord = "notif_play_word";
inline constexpr const char* kNotifVoiceEval = "notif_voice_eval";
inline constexpr const char* kNotifTeachGuide = "notif_teach_guide";
inline constexpr const char* kNotifHidePopView = "notif_hide_popView";
inline constexpr const char* kNotifNeedDownloadModule = "notif_need_download_module";
inline constexpr const char* kNotifDownloadModulePause = "notif_download_module_pause";

}  // namespace parlivo
