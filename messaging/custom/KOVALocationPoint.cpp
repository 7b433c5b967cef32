/*
 * Makes a map point from a location message's latitude, longitude and title.
 */
#include "messaging/custom/KOVALocationPoint.h"

#include "platform/im/ImMessageObject.h"

namespace parlivo {

KOVALocationPoint::KOVALocationPoint(const ImLocationObject& locationObject)
    : KOVALocationPoint(locationObject.latitude, locationObject.longitude, locationObject.title) {}

}  // namespace parlivo
