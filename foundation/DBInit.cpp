/*
 * Lists the stored record classes once and gives that list to the database manager twice: first
 * class by class for registration, then whole to open the database and create the tables. Because
 * both steps read the same list, a further record class needs one entry here, and its position
 * sets its place in the creation order.
 */
#include "foundation/DBInit.h"

#include <vector>

#include "account/ModelUser.h"
#include "download/BookUnitDownloadRecord.h"
#include "download/BookUnitRerocdOfUserDao.h"
#include "download/ModelBookRecordOfDownloadUnit.h"
#include "download/ModelBookStoreDownloadRecord.h"
#include "download/ModelBookStoreServerUnitInfo.h"
#include "download/ModelBookStoreShare.h"
#include "download/ModelBookStoreUnitDownload.h"
#include "download/ModelBookStoreUser.h"
#include "download/RecordOfModelKindsDownload.h"
#include "download/RecordOfUserUnitOfBookDownload.h"
#include "download/UserDownloadRunningRecord.h"
#include "foundation/DatabaseManager.h"
#include "records/ModelLearningRecord.h"
#include "voice/ModelScore.h"

namespace parlivo {

void DBInit::dbInit() {
    // The tables are created in this order.
    const std::vector<const JsonMappableClass*> types = {
        &ModelBookStoreShare::staticClass(),
        &ModelBookStoreUser::staticClass(),
        &ModelUser::staticClass(),
        &ModelBookStoreDownloadRecord::staticClass(),
        &ModelBookStoreServerUnitInfo::staticClass(),
        &ModelBookStoreUnitDownload::staticClass(),
        &UserDownloadRunningRecord::staticClass(),
        &BookUnitDownloadRecord::staticClass(),
        &BookUnitRerocdOfUserDao::staticClass(),
        &ModelBookRecordOfDownloadUnit::staticClass(),
        &RecordOfModelKindsDownload::staticClass(),
        &RecordOfUserUnitOfBookDownload::staticClass(),
        &ModelScore::staticClass(),
        &ModelLearningRecord::staticClass(),
    };
    auto manager = DatabaseManager::sharedInstance();
    // The loop finishes before the database call below, so each class is registered by the time
    // its table is created.
    for (const auto* type : types) {
        manager->registeredMetadate(*type);
    }
    manager->createDBQueue_withTalbe("Parlivo.db", types);
}

}  // namespace parlivo
