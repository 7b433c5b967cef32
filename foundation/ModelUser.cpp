#include "foundation/ModelUser.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "foundation/store/DBInit.h"
#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"
#include "platform/core/Keychain.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Text.h"

namespace parlivo {

namespace {

const DBInit::Table modelUserTable(2, &ModelUser::staticClass);

constexpr const char* kSecretsService = "com.parlivo.app.user";
constexpr const char* kSecretNames[] = {"userPassword", "imPassword", "token"};

bool isSecret(const std::string& name) {
    return std::find(std::begin(kSecretNames), std::end(kSecretNames), name) != std::end(kSecretNames);
}

// A secret is changed by reading the item, changing one entry and writing it back: one lock
// keeps two writers (and a reader between the delete and the add) apart.
std::mutex& secretsMutex() {
    static std::mutex mutex;
    return mutex;
}

Value secretsQuery(std::int32_t userId) {
    return Value{{keychain::kClass, keychain::kClassGenericPassword},
                 {keychain::kService, kSecretsService},
                 {keychain::kAccount, std::to_string(userId)},
                 {keychain::kAccessible, keychain::kAccessibleAfterFirstUnlock}};
}

// The user's secrets by name; empty when there is no item or it cannot be read.
Value loadSecrets(std::int32_t userId) {
    Data data;
    if (Keychain::shared().copyMatching(secretsQuery(userId), data) == KeychainStatus::Success) {
        if (auto secrets = KeyedArchiver::unarchiveObjectWithData(data); secrets && secrets->is_object()) {
            return *secrets;
        }
    }
    return Value::object();
}

void storeSecret(std::int32_t userId, const std::string& name, const Value& value) {
    std::lock_guard lock(secretsMutex());
    Value secrets = loadSecrets(userId);
    secrets[name] = value;
    const Value query = secretsQuery(userId);
    Keychain::shared().deleteItem(query);
    Keychain::shared().add(query, KeyedArchiver::archivedDataWithRootObject(secrets));
}

}  // namespace

std::shared_ptr<ModelUser> ModelUser::userWithLoginData(const Value& data, const std::string& password) {
    using NSDictionarysafeObjectForKeyValue::safeObjectForKey;
    auto int32Field = [&](const char* key) { return text::intValue(safeObjectForKey(data, key)); };
    // The unsigned fields were read as a signed integer and stored unsigned, so a negative
    // number wraps around as it did before.
    auto uint64Field = [&](const char* key) {
        return static_cast<std::uint64_t>(text::integerValue(safeObjectForKey(data, key)));
    };

    auto user = std::make_shared<ModelUser>();
    user->setUserPassword(password);
    user->setUserId(int32Field("userId"));
    user->setUserRole(int32Field("role"));
    user->setUserName(safeObjectForKey(data, "loginName"));
    user->setUserNickName(safeObjectForKey(data, "nickName"));
    user->setUserAvatar(safeObjectForKey(data, "headUrl"));
    user->setUserThirdPartId(safeObjectForKey(data, "euserId"));
    user->setUserFullName(safeObjectForKey(data, "name"));
    user->setVdxUserid(safeObjectForKey(data, "vdxUserid"));
    user->setImId(safeObjectForKey(data, "imId"));
    user->setImPassword(safeObjectForKey(data, "imPassword"));
    user->setToken(safeObjectForKey(data, "token"));
    user->setEmail(safeObjectForKey(data, "email"));
    user->setMobilePhone(safeObjectForKey(data, "mobilePhone"));
    user->setQq(safeObjectForKey(data, "qq"));
    user->setWeixin(safeObjectForKey(data, "weixin"));
    user->setPhase(uint64Field("phase"));
    user->setGrade(safeObjectForKey(data, "grade"));
    user->setSchoolName(safeObjectForKey(data, "schoolName"));
    user->setSchoolId(int32Field("schoolId"));
    user->setSex(uint64Field("sex"));
    return user;
}

bool ModelUser::delete_() const {
    const bool deleted = Model::delete_();
    // Rows of one userId share the item, so it goes with the last of them.
    if (deleted && selectByProperty_propertyValue("userId", userId()).empty()) {
        forgetSecretsOfUserId(userId());
    }
    return deleted;
}

void ModelUser::forgetSecretsOfUserId(std::int32_t userId) {
    {
        std::lock_guard lock(secretsMutex());
        Keychain::shared().deleteItem(secretsQuery(userId));
    }
    // Rows written before the secrets moved to the keychain hold them in their columns. Outside
    // the secrets' lock: a write of the record takes it inside the database's queue.
    const std::string ofTheUser = "\"userId\" = " + std::to_string(userId);
    for (const char* name : kSecretNames) {
        updateByWHERE_propertyName_propertyValue(ofTheUser, name, nullptr);
    }
}

// A secret's column gets NULL and the secret is filed in the keychain.
bool ModelUser::keepsOutOfDatabase(const std::string& name) const {
    return isSecret(name);
}

void ModelUser::storeOutsideDatabase(const std::string& name, const Value& value) const {
    storeSecret(userId(), name, value);
}

void ModelUser::didLoadFromResultSet() {
    std::lock_guard lock(secretsMutex());
    const Value secrets = loadSecrets(userId());
    for (const char* name : kSecretNames) {
        if (secrets.contains(name)) {
            setValueForKey(name, secrets[name]);
        }
    }
}

}  // namespace parlivo
