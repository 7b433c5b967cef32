#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/core/Value.h"

namespace parlivo {

// A parsed file, shared by its readers instead of copied to each; null when the file is missing
// or does not parse.
using SharedDictionary = std::shared_ptr<const Value>;

// Files of a book package as they were read and parsed, kept by their owner for as long as it
// wants: the study view model keeps a page's, so that its five readers, which each read the
// page's layout file, read it from disk once and parse it once per way of parsing, and name it
// (a digest of its path) once.
// BookPackageFiles reads through the cache in scope on the calling thread, if any.
class BookFileCache {
  public:
    // Puts the cache in scope on this thread until the scope ends.
    class Scope {
      public:
        explicit Scope(BookFileCache& cache);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        BookFileCache* previous_;
    };

    // The two kinds of path BookPackageFiles makes from a book code and a name.
    enum class PathKind { bookFile, unitFolder };

    static BookFileCache* current();

    void clear();
    std::optional<std::string> text(const std::string& path,
                                    const std::function<std::optional<std::string>()>& read);
    SharedDictionary dictionary(const std::string& path, unsigned options,
                                const std::function<SharedDictionary()>& read);
    std::optional<std::string> path(PathKind kind, std::string_view bookCode, std::string_view name,
                                    const std::function<std::optional<std::string>()>& make);

  private:
    // Orders the kept keys and the views a lookup makes alike, so that a lookup copies no text.
    struct PathKeyOrder {
        using is_transparent = void;
        using Key = std::tuple<PathKind, std::string, std::string>;
        using View = std::tuple<PathKind, std::string_view, std::string_view>;
        static View viewed(const View& key) { return key; }
        static View viewed(const Key& key) { return {std::get<0>(key), std::get<1>(key), std::get<2>(key)}; }
        template <class Left, class Right>
        bool operator()(const Left& left, const Right& right) const {
            return viewed(left) < viewed(right);
        }
    };

    std::map<PathKeyOrder::Key, std::optional<std::string>, PathKeyOrder> paths_;
    std::map<std::string, std::optional<std::string>> texts_;
    std::map<std::pair<std::string, unsigned>, SharedDictionary> dictionaries_;
};

}  // namespace parlivo
