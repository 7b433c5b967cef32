/*
 * Keeps the results of reads its callers supply, so that a text, a parsed dictionary or a path is
 * worked out once until clear(). A Scope publishes a cache in a thread-local pointer, where
 * current() finds it. The lookups share one find-or-read helper, each over its own map.
 */
#include "library/BookFileCache.h"

#include "foundation/text/MarkupDictParser.h"

namespace parlivo {

namespace {

thread_local BookFileCache* inScope = nullptr;

template <class Map, class Key, class Read>
typename Map::mapped_type remembered(Map& map, Key&& key, const Read& read) {
    if (const auto found = map.find(key); found != map.end()) {
        return found->second;
    }
    // An empty result is kept too, so a failed read is not tried again before clear(); a read that
    // throws leaves no entry.
    return map.emplace(std::forward<Key>(key), read()).first->second;
}

}  // namespace

BookFileCache::Scope::Scope(BookFileCache& cache) : previous_(inScope) {
    inScope = &cache;
}

BookFileCache::Scope::~Scope() {
    // Nested scopes must end in reverse order for the outer cache to come back.
    inScope = previous_;
}

BookFileCache* BookFileCache::current() {
    return inScope;
}

void BookFileCache::clear() {
    paths_.clear();
    texts_.clear();
    dictionaries_.clear();
}

std::optional<std::string> BookFileCache::text(const std::string& path,
                                               const std::function<std::optional<std::string>()>& read) {
    return remembered(texts_, path, read);
}

std::optional<std::string> BookFileCache::path(PathKind kind, std::string_view bookCode,
                                               std::string_view name,
                                               const std::function<std::optional<std::string>()>& make) {
    // The views become owned strings only when a miss stores the key.
    return remembered(paths_, std::tuple{kind, bookCode, name}, make);
}

SharedDictionary BookFileCache::dictionary(const std::string& path, unsigned options,
                                           const std::function<SharedDictionary()>& read) {
    return remembered(dictionaries_, std::pair{path, options}, [&]() -> SharedDictionary {
        // A layout read both ways is parsed once when nothing in it names a namespace: both
        // ways then give the same dictionary.
        if (options == MarkupDictParser::kOptionProcessNamespaces) {
            // Helps only when options 0 came first: both keys then hold one pointer. In the other
            // order each way is read.
            const auto plain = dictionaries_.find(std::pair{path, 0u});
            if (plain != dictionaries_.end() && plain->second &&
                MarkupDictParser::readsTheSameWithNamespaces(*plain->second)) {
                return plain->second;
            }
        }
        return read();
    });
}

}  // namespace parlivo
