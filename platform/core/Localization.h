#pragma once

#include <map>
#include <memory>
#include <string>

namespace parlivo {

// The application's string table (the bundle's "Localizable.json": key to text). A key that
// has no entry answers the key itself, so fixed Chinese interface texts show as written.
std::string localizedString(const std::string& key);

// One string table file, read once. A missing or unreadable file, or one that is not a JSON
// object of texts, gives a table without entries (the keys show as written).
class Localization {
  public:
    explicit Localization(const std::string& path);

    // The bundle's table, read on first use.
    static std::shared_ptr<const Localization> main();

    std::string localizedString(const std::string& key) const;
    std::size_t count() const { return entries_.size(); }

  private:
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace parlivo
