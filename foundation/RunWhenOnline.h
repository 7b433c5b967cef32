#pragma once

#include <functional>

namespace parlivo {

// Wi-Fi: runs the action; mobile data: runs it once the user agrees to download over it; no
// network (or not known yet): tells the user and runs nothing.
void runWhenOnline(const std::function<void()>& action);

// The alert that there is no network.
void showNoConnectionAlert();
// The alert that asks whether to download over mobile data: "取消" runs `cancel`, "确认下载"
// runs `certain`.
void askToUseMobileData(std::function<void()> cancel, std::function<void()> certain);

}  // namespace parlivo
