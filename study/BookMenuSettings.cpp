/*
 * Gets the shared settings object from SingleInstance, without a factory of its own.
 */
#include "study/BookMenuSettings.h"

#include "platform/core/SingleInstance.h"

namespace parlivo {

std::shared_ptr<BookMenuSettings> BookMenuSettings::sharedSettings() {
    return SingleInstance<BookMenuSettings>::get();
}

}  // namespace parlivo
