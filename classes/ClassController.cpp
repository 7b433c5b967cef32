#include "classes/ClassController.h"

#include "classes/ClassOfCreateController.h"

namespace parlivo {

void ClassController::gotoCreateClassView() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(std::make_shared<ClassOfCreateController>(), true);
    }
}

}  // namespace parlivo
