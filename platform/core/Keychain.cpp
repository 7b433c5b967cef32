/*
 * Stores secrets as base64 text beside their attributes in one JSON file, and adds, finds and
 * deletes them there. Nothing is cached: each operation reads the whole file again, and a change
 * writes the whole item list back. The mutex is held from the read to the write, so two threads
 * using the same object cannot lose each other's changes. Reading tells "no items" from "cannot be
 * read", and the second ends the operation before anything is overwritten.
 */
#include "platform/core/Keychain.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include "platform/core/CryptoLibrary.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Value.h"

namespace parlivo {

namespace {

// Each item of the file: {"attributes": {...}, "data": base64 of the secret}.
constexpr const char* kItems = "items";
constexpr const char* kAttributes = "attributes";
constexpr const char* kData = "data";

constexpr const char* kIdentity[] = {keychain::kClass, keychain::kService, keychain::kAccount};

std::string encodeBase64(const Data& data) {
    // Each started group of 3 bytes takes 4 characters: 5 bytes give 4 * ((5 + 2) / 3) = 8. The
    // encoder also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    const int size = cryptoLibrary().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                                     data.data(), static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::optional<Data> decodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    Data data(text.size() / 4 * 3);
    const int size = cryptoLibrary().EVP_DecodeBlock(
        data.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (size < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    std::size_t padding = 0;
    // Five bytes are stored as 8 characters ending in one '='; the decoder reports 6 bytes, and 6
    // - 1 restores the length.
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it) {
        ++padding;
    }
    data.resize(static_cast<std::size_t>(size) - padding);
    return data;
}

// An item matches when each identifying attribute the query names has the query's value.
bool matches(const Value& attributes, const Value& query) {
    for (const char* name : kIdentity) {
        // An attribute the query leaves out is no constraint, so a query naming none of the three
        // matches each item. The contains check must come first, because a const value may not be
        // indexed by an absent key.
        if (query.contains(name) && attributes.value(name, Value()) != query[name]) {
            return false;
        }
    }
    return true;
}

// Stricter than matches: an attribute absent on one side only makes the identities differ, while
// one absent on both sides counts as equal, since null equals null.
bool sameIdentity(const Value& attributes, const Value& other) {
    for (const char* name : kIdentity) {
        if (attributes.value(name, Value()) != other.value(name, Value())) {
            return false;
        }
    }
    return true;
}

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// The items of the file, empty when there is no file; none when the file cannot be read. A
// file that is not a keychain reads as empty (and is replaced by the next change) so the
// application can recover from it.
std::optional<Value> readItems(const std::string& path) {
    std::optional<std::string> contents;
    try {
        contents = fileio::readFile(path);
    } catch (const std::exception& error) {
        spdlog::error("keychain cannot be read: {}", error.what());
        return std::nullopt;
    }
    if (!contents) {
        return Value::array();
    }
    // With exceptions off, a syntax error yields a discarded value, which fails the is_object test
    // below.
    auto file = Value::parse(*contents, nullptr, false);
    if (!file.is_object() || !file.contains(kItems) || !file[kItems].is_array()) {
        spdlog::warn("keychain file {} is damaged; it reads as empty", path);
        return Value::array();
    }
    Value items = Value::array();
    for (auto& item : file[kItems]) {
        // Callers index both keys and read the data as a string without checking again, so they
        // depend on this filter. An item left out here also disappears from the file at the next
        // successful change.
        if (item.is_object() && item.contains(kAttributes) && item[kAttributes].is_object() &&
            item.contains(kData) && item[kData].is_string()) {
            items.push_back(std::move(item));
        } else {
            spdlog::warn("keychain file {} has a damaged item; it is left out", path);
        }
    }
    return items;
}

bool writeItems(const std::string& path, const Value& items) {
    const auto folder = folderOf(path);
    try {
        std::filesystem::create_directories(folder);
        // Set on each write, because create_directories leaves the mode of an existing folder
        // alone and gives a new one the default mode.
        if (::chmod(folder.c_str(), 0700) != 0) {
            throw std::system_error(errno, std::generic_category(), "cannot restrict " + folder);
        }
        Value file = Value::object();
        file[kItems] = items;
        // Ill-formed UTF-8 in an attribute becomes the replacement character instead of making
        // dump throw.
        fileio::writeFileAtomically(path, file.dump(2, ' ', false, Value::error_handler_t::replace), 0600);
        return true;
    } catch (const std::exception& error) {
        spdlog::error("keychain cannot be written: {}", error.what());
        return false;
    }
}

}  // namespace

Keychain& Keychain::shared() {
    // The constructor is private, so std::make_shared could not call it; the lambda has the access
    // of this member function.
    return *SingleInstance<Keychain>::get([] { return std::shared_ptr<Keychain>(new Keychain()); });
}

std::string Keychain::filePath() const {
    return Sandbox::current().libraryPath() + "/Keychains/keychain.json";
}

KeychainStatus Keychain::add(const Value& attributes, const Data& data) {
    if (!attributes.is_object()) {
        return KeychainStatus::Failed;
    }
    std::lock_guard lock(mutex_);
    const auto path = filePath();
    auto items = readItems(path);
    if (!items) {
        return KeychainStatus::Failed;
    }
    for (const auto& item : *items) {
        // Only class, service and account decide: an item differing just in its accessibility is
        // still a duplicate, and the stored secret stays as it was.
        if (sameIdentity(item[kAttributes], attributes)) {
            return KeychainStatus::DuplicateItem;
        }
    }
    items->push_back(Value{{kAttributes, attributes}, {kData, encodeBase64(data)}});
    return writeItems(path, *items) ? KeychainStatus::Success : KeychainStatus::Failed;
}

KeychainStatus Keychain::copyMatching(const Value& query, Data& data) const {
    if (!query.is_object()) {
        return KeychainStatus::Failed;
    }
    std::lock_guard lock(mutex_);
    const auto items = readItems(filePath());
    if (!items) {
        return KeychainStatus::Failed;
    }
    for (const auto& item : *items) {
        if (!matches(item[kAttributes], query)) {
            continue;
        }
        // The first match in file order is the answer. If its text does not decode, the call fails
        // without trying later matches, and the caller's data is assigned only on success.
        const auto decoded = decodeBase64(item[kData].get<std::string>());
        if (!decoded) {
            return KeychainStatus::Failed;
        }
        data = *decoded;
        return KeychainStatus::Success;
    }
    return KeychainStatus::ItemNotFound;
}

KeychainStatus Keychain::deleteItem(const Value& query) {
    if (!query.is_object()) {
        return KeychainStatus::Failed;
    }
    std::lock_guard lock(mutex_);
    const auto path = filePath();
    auto items = readItems(path);
    if (!items) {
        return KeychainStatus::Failed;
    }
    Value kept = Value::array();
    // Removes each matching item, not just the first. Moving elements out leaves the size of items
    // unchanged, so the comparison below still works: 3 items with 1 match keep 2.
    for (auto& item : *items) {
        if (!matches(item[kAttributes], query)) {
            kept.push_back(std::move(item));
        }
    }
    if (kept.size() == items->size()) {
        return KeychainStatus::ItemNotFound;
    }
    return writeItems(path, kept) ? KeychainStatus::Success : KeychainStatus::Failed;
}

}  // namespace parlivo
