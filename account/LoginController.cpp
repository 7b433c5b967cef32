/*
 * Adds just the title to the base screen's own loading.
 */
#include "account/LoginController.h"

namespace parlivo {

void LoginController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("登录");
}

}  // namespace parlivo
