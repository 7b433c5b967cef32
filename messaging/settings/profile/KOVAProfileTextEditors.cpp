/*
 * Configures the four text editors of the own profile; what they do at run time is in the shared
 * base class. Each constructor fills a KOVATextFieldSetting by position, so the values must keep
 * the order of its members, and swapping two of the toast texts would still compile.
 */
#include "messaging/settings/profile/KOVAProfileTextEditors.h"

namespace parlivo {

using Place = KOVATextFieldSetting::SuccessToastPlace;

// The one editor here with a footer and a refusal of empty text. The lambda captures nothing, so
// it converts to the plain function pointer that read holds.
KOVANickNameSettingViewController::KOVANickNameSettingViewController()
    : KOVATextFieldSettingViewController({ImUserInfoFieldNick, 13, "昵称",
                                          [](const ImUserInfo& info) { return info.nickName; },
                                          "好的昵称可以让你的朋友更容易记住你", "昵称不能为空", "昵称过长",
                                          "昵称设置成功", "昵称设置失败，请重试", Place::EditorView}) {}

// The two nullopt values are the footer and the empty refusal: no footer is shown, and an empty
// signature can be sent.
KOVASignSettingViewController::KOVASignSettingViewController()
    : KOVATextFieldSettingViewController({ImUserInfoFieldSign, 30, "设置签名",
                                          [](const ImUserInfo& info) { return info.sign; }, std::nullopt,
                                          std::nullopt, "签名过长", "签名设置成功", "签名设置失败，请重试",
                                          Place::TopScreenView}) {}

KOVAMobileSettingViewController::KOVAMobileSettingViewController()
    : KOVATextFieldSettingViewController({ImUserInfoFieldMobile, 13, "手机号码",
                                          [](const ImUserInfo& info) { return info.mobile; }, std::nullopt,
                                          std::nullopt, "手机号码过长", "手机设置成功",
                                          "手机设置失败，请重试", Place::NavigationView}) {}

KOVAEmailSettingViewController::KOVAEmailSettingViewController()
    : KOVATextFieldSettingViewController({ImUserInfoFieldEmail, 30, "设置邮箱",
                                          [](const ImUserInfo& info) { return info.email; }, std::nullopt,
                                          std::nullopt, "邮箱过长", "邮箱设置成功", "邮箱设置失败，请重试",
                                          Place::TopScreenView}) {}

}  // namespace parlivo
