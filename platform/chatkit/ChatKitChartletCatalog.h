#pragma once

#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace parlivo {

// The kit's sticker catalogs: each a folder "Emoticon/Chartlet/<catalog>/content" of the kit's
// resource bundle "ZYNKitResouce.bundle", whose files are its stickers, named by sticker id
// (with "@2x" and "@3x" variants). Catalog and sticker names come from peers' messages too, so
// a name that is not one plain path component ("/" or "..") reaches no file.
class ChatKitChartletCatalog {
  public:
    // The kit's resource bundle: "ZYNKitResouce.bundle" among the application's resources,
    // unless a test points it elsewhere.
    static std::string bundlePath();
    static void setBundlePathForTesting(std::string path);

    // True for a name that stays one plain path component.
    static bool isPlainName(const std::string& name);
    // The catalogs of the bundle by name; names that are not plain are left out.
    static std::vector<std::string> catalogs();
    // The sticker ids of a catalog by name (one per sticker, whatever its variants); none for a
    // catalog that is not plain or not there.
    static std::vector<std::string> chartletIds(const std::string& catalog);
    // The sticker's picture: on a screen of scale 3 its "@3x" file, else its "@2x" file, else
    // the plain one, with the extension of the catalog's first file. None when a name is not
    // plain or no file exists.
    static ui::ImagePtr image(const std::string& chartletId, const std::string& catalog);
};

}  // namespace parlivo
