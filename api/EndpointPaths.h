#pragma once

// The paths of the servers' endpoints, each named once: the endpoint families send to them, and
// the fixture server and the tests' helpers play them under the same names. The spelling is
// the servers' own, slips included ("leaningRecord", "getPurchaseBooKByUser", "grammers").
namespace parlivo::endpoint {

// ---- The API server: relative to its base address (ServerSettings::apiUrl) ----------------

// The account (NetworkServiceUser).
inline constexpr const char* kSignIn = "user/login.do";
inline constexpr const char* kSendCode = "user/sendRandCode.do";
inline constexpr const char* kCheckCode = "user/checkRandCode.do";
inline constexpr const char* kRegister = "user/register.do";
inline constexpr const char* kResetPassword = "user/resetPassword.do";
inline constexpr const char* kTermsOfService = "sys/getAgreement.do";
inline constexpr const char* kChangePassword = "user/updatePassword.do";
inline constexpr const char* kChangeAccount = "user/updatePhoneOrEmailByCode.do";
inline constexpr const char* kSendChangeCode = "user/sendUpdateRandCode.do";
inline constexpr const char* kUpdateProfile = "user/updateUser.do";
inline constexpr const char* kUploadAvatar = "user/uploadHeadPic.do";
inline constexpr const char* kSchoolList = "school/getSchoolList.do";
inline constexpr const char* kSetSchool = "user/updateUserSchool.do";
inline constexpr const char* kAuditStatus = "auditInfo/checkAuditStatus.do";
inline constexpr const char* kAuditDetails = "auditInfo/getAuditInfoDetails.do";
inline constexpr const char* kSubmitAudit = "auditInfo/submitAuditInfo.do";

// Classes, their members, notices and learning records (NetworkServiceClass).
inline constexpr const char* kCreateClass = "class/addClass.do";
inline constexpr const char* kEditClass = "class/updateClass.do";
inline constexpr const char* kRemoveClass = "class/removeClass.do";
inline constexpr const char* kClassList = "class/getClassList.do";
inline constexpr const char* kClassDetails = "class/getClassDetails.do";
inline constexpr const char* kJoinClass = "classMember/addClassMember.do";
inline constexpr const char* kClassMembers = "classMember/getClassMembers.do";
inline constexpr const char* kAddMembers = "classMember/addClassMemberBatch.do";
inline constexpr const char* kRemoveMembers = "classMember/removeClassMember.do";
// The school's users who may be added to a class.
inline constexpr const char* kSchoolUsers = "user/getUsers.do";
inline constexpr const char* kNoticeList = "classNotifications/getClassNotifications.do";
inline constexpr const char* kSendNotice = "classNotifications/sendClassNotification.do";
inline constexpr const char* kRemoveNotice = "classNotifications/removeClassNotification.do";
inline constexpr const char* kLearningRecords = "leaningRecord/getLeaningRecords.do";
inline constexpr const char* kUploadLearningRecords = "leaningRecord/uploadLeaningRecord.do";

// The catalogue and book details (NetworkServiceBooks).
inline constexpr const char* kCatalogue = "book/getPurchaseBooKByUser.do";
inline constexpr const char* kBookDetails = "book/getBookDetails.do";

// The main page's advert slides (NetworkServiceAdvertise).
inline constexpr const char* kAdvertSlides = "slideInfo/getSlideInfoList.do";
inline constexpr const char* kAdvertSlideDetails = "slideInfo/getSlideInfoDetails.do";

// ---- The content server: relative to its base address (ServerSettings::contentUrl) --------

// The book list; a book's resources lie under it, at "<kBooks>/<book id>/<resource>"
// (contentserver::bookResourceUrl).
inline constexpr const char* kBooks = "api/v1/books";
// The resources of a book: the whole-book package address and a module package address.
inline constexpr const char* kBookMetaResource = "meta";
inline constexpr const char* kModuleDataResource = "module_data";
// The modules of the books that have packages.
inline constexpr const char* kModuleVersions = "api/v1/books/module_version";
// The main page's dictionary and grammar packages (the grammar asked for with "category=jh").
inline constexpr const char* kDictionaryPackage = "api/v1/downloads/dict";
inline constexpr const char* kGrammarPackage = "api/v1/downloads/grammers";

}  // namespace parlivo::endpoint
