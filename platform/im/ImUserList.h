#pragma once

namespace parlivo {

// Accounts an account keeps apart: its black list (their messages never reach it) and those
// whose new messages do not alert it.
enum class ImUserList {
    Black,
    Muted,
};

}  // namespace parlivo
