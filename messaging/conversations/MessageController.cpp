/*
 * Gives the messaging home its title and back button on loading.
 */
#include "messaging/conversations/MessageController.h"

namespace parlivo {

void MessageController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("消息");
    setStanderBackButton();
}

}  // namespace parlivo
