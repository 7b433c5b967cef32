#!/usr/bin/env python3
"""Writes the pictures the screens name into resources/images: simple pictures of our own
making at the size their screens give them, in points at the device's scale of 2 ("@2x"
files), except the welcome pages, which are drawn at each screen's own pixel size and scale.
An icon is a rounded square of a colour of its own (one colour for a picture's states, darker
for the pressed or selected state); a background or a page is a light flat rectangle. The
call screen's background is a JPEG, as its name says."""
import colorsys
import pathlib
import zlib

from jpegfile import grey_jpeg
from pngfile import png

SCALE = 2
ICON = (22, 22)

# Sizes in points, where the screen that shows a picture is sized by it or implies its size.
SIZES = {
    "icon_checkbox_background": (22, 22), "icon_checkbox_selected": (22, 22),
    "icon_checkbox_unselected": (22, 22),
    "checked": (20, 20), "checkbox_uncheck": (20, 20), "check_head": (20, 20), "checked_head": (20, 20),
    "classmember_checked": (16, 16), "classmember_nochecked": (16, 16),
    "arrow_right_grey": (20, 20), "icon_arrow": (8, 13), "nav_back": (12, 20),
    "change_showtype_icon": (13, 7), "activity_gd_top_down": (12, 8),
    "img_expand": (12, 12), "img_unexpand": (12, 12), "chatroom_onlinecount_room": (12, 12),
    "icon_gender_male": (14, 14), "icon_gender_female": (14, 14),
    "chatroom_role_master": (28, 14), "chatroom_role_manager": (28, 14),
    "clean_down": (15, 15), "start_down": (15, 15), "delete_tag": (20, 20),
    "bookstudy_btn_cancel": (26, 26),
    "netstat_0": (20, 14), "netstat_1": (20, 14), "netstat_2": (20, 14), "netstat_3": (20, 14),
    "chatkit_audio_outgoing": (14, 18), "chatkit_audio_incoming": (14, 18),
    "chatkit_bubble_outgoing_normal": (50, 40), "chatkit_bubble_outgoing_pressed": (50, 40),
    "chatkit_bubble_incoming_normal": (50, 40), "chatkit_bubble_incoming_pressed": (50, 40),
    "chatkit_video_play": (40, 40), "chatkit_file_icon": (40, 40), "chatkit_location_map": (160, 110),
    "custom_msg_jan": (50, 50), "custom_msg_ken": (50, 50), "custom_msg_pon": (50, 50),
    "session_snapchat_self_readed": (70, 70), "session_snapchat_self_unread": (70, 70),
    "session_snapchat_other_readed": (70, 70), "session_snapchat_other_unread": (70, 70),
    "avatar_user": (40, 40), "avatar_team": (40, 40),
    "sns_icon_1": (50, 50), "sns_icon_6": (50, 50), "sns_icon_18": (50, 50), "sns_icon_19": (50, 50),
    "sns_icon_22": (50, 50), "sns_icon_23": (50, 50), "sns_icon_24": (50, 50),
    "失败": (37, 37), "成功": (37, 37),
    "player_audio_slider_thumbIcon": (14, 14),
    "player_audio_play": (30, 30), "player_audio_pause": (30, 30), "player_audio_stop": (30, 30),
    "fragment_gd_auto_play": (30, 30), "暂停-按钮": (30, 30), "parlivo_fragment_rc_choice_role": (30, 30),
    "最好记录icon": (30, 30), "返回-按钮big": (40, 40), "麦克风icon(不可控)": (60, 60), "暂停语音": (60, 60),
    "打开": (50, 30), "关闭": (50, 30), "parlivo_role_choice_enter": (16, 16),
    "bookStore_add": (60, 60), "bookStore_add_selected": (60, 60),
    "icon_cell_blue_normal": (30, 30), "icon_cell_blue_pressed": (30, 30),
    "icon_cell_red_normal": (30, 30), "icon_cell_red_pressed": (30, 30),
    "icon_chatroom_seg_bkg": (80, 30),
    "login_btn_done_normal": (260, 40), "login_btn_done_pressed": (260, 40), "login_input": (260, 40),
    "sendCode": (80, 30), "sendCode_press": (80, 30),
    "bk_media_picture_normal": (60, 60), "bk_media_picture_nomal_pressed": (60, 60),
    "bk_media_shoot_normal": (60, 60), "bk_media_shoot_pressed": (60, 60),
    "bk_media_position_normal": (60, 60), "bk_media_position_pressed": (60, 60),
    "bk_media_snap_normal": (60, 60), "bk_media_snap_pressed": (60, 60),
    "icon_jankenpon_normal": (60, 60), "icon_jankenpon_pressed": (60, 60),
    "about_logo_press": (120, 40), "about_logo_media": (120, 40), "about_logo_maker": (120, 40),
    "mainpage_gateway_icon_0": (50, 50), "mainpage_gateway_icon_1": (50, 50),
    "mainpage_gateway_icon_2": (50, 50),
    "mainpage_coursecategory_icon_0": (60, 90), "mainpage_coursecategory_icon_1": (60, 90),
    "mainpage_coursecategory_icon_2": (60, 90),
    "selectmember_go_bg": (20, 30), "img_join_class": (114, 114), "no_member": (114, 114),
}
TAB_ICON = (25, 25)

# Flat backgrounds and pages, in points.
BACKGROUNDS = {
    "tabbar_background": (320, 49), "login_bg": (256, 325), "join_bg": (260, 180),
    "regist_dialog": (260, 180), "bookstudy_popview_bg": (280, 200), "弹窗": (280, 180),
    "zyn_messages_list_empty_bg": (200, 150), "login_logo": (120, 120),
    **{f"chatroom_cover_page_{index}": (150, 90) for index in range(8)},
}

# A clear picture: the application's "no colour".
CLEAR = {"Clear_color_image": (10, 10)}

# The tab bars' icons, by title: normal and selected.
TAB_TITLES = ["学习", "班级", "Brimvale", "我", "详情", "学员", "通知", "学习记录"]
TAB_ICONS = ["icon_message", "icon_contact", "icon_chatroom", "icon_setting"]

# Everything else the screens name: icons of the default size.
ICONS = [
    "addtag", "bookstudy_btn_voice", "bookstudy_btn_voice_press", "btn_whiteboard_sound_close",
    "btn_whiteboard_sound_open", "chatroom_announce", "chatroom_back_normal", "chatroom_back_selected",
    "classdetails_share", "fragment_all_student_record_server_info", "fragment_stu_record_calendar",
    "fragment_stu_record_search", "fragment_stu_record_select", "fragment_stu_record_send",
    "fragment_stu_record_sound", "fragment_stu_record_speed", "fragment_stu_record_translate",
    "fragment_stu_record_unselect", "fragment_stu_record_voice", "fragment_stu_record_word", "ic_menu_clear",
    "ic_xxjl", "icon_about", "icon_blacklist_normal", "icon_clients", "icon_history_normal", "icon_muti_clients",
    "icon_notification_normal", "icon_team_advance_normal", "icon_team_normal_normal", "icon_tinfo_normal",
    "icon_tinfo_pressed", "icon_whiteboard_session_msg", "login_user", "member_search", "parlivo_vol", "seting",
    "sound_off", "sound_on", "vol_off", "vol_off_unuse", "vol_on", "wq_user_account_icon",
    "wq_zyn_ic_messge_history",
]

# The welcome pages: (pixel width, height, scale suffix) of each screen the names are for.
WELCOME_SCREENS = [(320, 480, ""), (640, 960, "@2x"), (640, 1136, "@2x"), (750, 1334, "@2x"),
                   (1242, 2208, "@3x"), (1536, 2048, "@2x")]
WELCOME_PAGES = 3

STATE_SUFFIXES = ("_normal", "_nomal", "_pressed", "_press", "_selected", "_未选", "_选中", "_unselect",
                  "_select", "_readed", "_unread")
DARKER = ("_pressed", "_press", "_selected", "_选中", "checked", "_select", "_readed")


def hue_of(name):
    stem = name
    for suffix in STATE_SUFFIXES:
        stem = stem.split(suffix)[0] if suffix in stem else stem
    return (zlib.crc32(stem.encode()) % 360) / 360


def icon(name, size):
    width, height = size[0] * SCALE, size[1] * SCALE
    darker = any(mark in name for mark in DARKER) and "uncheck" not in name and "nochecked" not in name
    red, green, blue = (round(c * 255) for c in colorsys.hsv_to_rgb(hue_of(name), 0.6, 0.6 if darker else 0.9))
    radius = min(width, height) / 4
    border = max(1, min(width, height) // 8)

    def pixel(x, y):
        cx, cy = min(x, width - 1 - x), min(y, height - 1 - y)  # distance to the nearest edges
        if cx < radius and cy < radius and (radius - cx) ** 2 + (radius - cy) ** 2 > radius ** 2:
            return (0, 0, 0, 0)
        if cx < border or cy < border:
            return (red // 2, green // 2, blue // 2, 255)
        return (red, green, blue, 255)
    return png(width, height, pixel)


def flat(size, colour):
    width, height = size
    return png(width, height, lambda x, y: colour, alpha=False)


def background(name, size):
    red, green, blue = (round(c * 255) for c in colorsys.hsv_to_rgb(hue_of(name), 0.12, 0.97))
    return flat((size[0] * SCALE, size[1] * SCALE), (red, green, blue))


def pictures():
    """Every picture: file name -> bytes."""
    made = {}
    for name, size in SIZES.items():
        made[f"{name}@2x.png"] = icon(name, size)
    for name in ICONS:
        made[f"{name}@2x.png"] = icon(name, ICON)
    for title in TAB_TITLES:
        for state in ("_未选", "_选中"):
            made[f"{title}{state}@2x.png"] = icon(title + state, TAB_ICON)
    for stem in TAB_ICONS:
        for state in ("_normal", "_pressed"):
            made[f"{stem}{state}@2x.png"] = icon(stem + state, TAB_ICON)
    for name, size in BACKGROUNDS.items():
        made[f"{name}@2x.png"] = background(name, size)
    for name, size in CLEAR.items():
        made[f"{name}@2x.png"] = png(size[0] * SCALE, size[1] * SCALE, lambda x, y: (0, 0, 0, 0))
    for width, height, scale in WELCOME_SCREENS:
        for page in range(1, WELCOME_PAGES + 1):
            name = f"{width}_{height}_0{page}"
            colour = tuple(round(c * 255) for c in colorsys.hsv_to_rgb(page / WELCOME_PAGES, 0.25, 0.95))
            made[f"{name}{scale}.png"] = flat((width, height), colour)
    made["netcall_bkg@2x.jpg"] = grey_jpeg(320 * SCALE, 568 * SCALE, 48)
    return made


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "resources" / "images"
    folder.mkdir(parents=True, exist_ok=True)
    for file_name, contents in pictures().items():
        (folder / file_name).write_bytes(contents)


if __name__ == "__main__":
    main()
