/*
 * Fills a role's name and raw avatar path from its parsed node; imageFilePath stays empty here.
 */
#include "voice/data/ModelRole.h"

#include "foundation/text/MarkupNodes.h"

namespace parlivo {

ModelRole ModelRole::initWithDict(const Value& dict) {
    ModelRole role;
    role.imageFile = markup::childText(&dict, "Image");
    role.name = markup::safeText(&dict, "Name");
    return role;
}

}  // namespace parlivo
