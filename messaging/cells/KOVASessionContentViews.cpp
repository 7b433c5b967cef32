/*
 * Gives the kit one factory for each custom message view, keyed by class name, so that the name an
 * attachment returns from cellContent can be turned into a view.
 */
#include "messaging/cells/KOVASessionContentViews.h"

#include "messaging/cells/KOVASessionChartletContentView.h"
#include "messaging/cells/KOVASessionJankenponContentView.h"
#include "messaging/cells/KOVASessionSnapchatContentView.h"
#include "messaging/cells/KOVASessionWhiteBoardContentView.h"
#include "platform/chatkit/ChatKitMessageContentView.h"

namespace parlivo {

void registerKOVASessionContentViews() {
    // The key is a plain string that the compiler does not compare with the class made beside it,
    // so renaming a view means changing both.
    ChatKitMessageContentView::registerContentClass(
        "KOVASessionJankenponContentView", [] { return ui::make<KOVASessionJankenponContentView>(); });
    ChatKitMessageContentView::registerContentClass(
        "KOVASessionSnapchatContentView", [] { return ui::make<KOVASessionSnapchatContentView>(); });
    ChatKitMessageContentView::registerContentClass(
        "KOVASessionChartletContentView", [] { return ui::make<KOVASessionChartletContentView>(); });
    ChatKitMessageContentView::registerContentClass(
        "KOVASessionWhiteBoardContentView", [] { return ui::make<KOVASessionWhiteBoardContentView>(); });
}

}  // namespace parlivo
