/*
 * Maps a numeric client type to a fixed Chinese label, types 1 and 2 sharing one, and supplies the
 * application's display name.
 */
#include "messaging/util/KOVAClientUtil.h"

namespace parlivo {

std::string KOVAClientUtil::clientName(int clientType) {
    switch (clientType) {
        case 1:
        case 2:
            return "移动";
        case 4:
            return "电脑";
        case 16:
            return "网页";
        default:
            return "";
    }
}

std::string KOVAClientUtil::appDisplayName() {
    return "Parlivo";
}

}  // namespace parlivo
