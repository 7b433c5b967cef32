// The servers' paths as the endpoint families, the fixture server and the tests' helpers share
// them: a slip in one constant would be sent and played alike, so no screen test would see it.
// Here each is pinned to the path the servers know.
#include "api/EndpointPaths.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace parlivo {
namespace {

// Compares each constant with a path written out by hand. The right-hand texts must stay literals:
// built from the constants themselves, they would change together with them and the comparison
// would prove nothing. Nothing here lists the header's constants, so a new one is checked only
// once it gets its own row.
TEST(EndpointPathsTest, EachNameHoldsThePathTheServersKnow) {
    // One pinned path. The name is needed because a failed comparison shows just the two texts,
    // not which constant held the wrong one.
    struct Case {
        const char* name;
        const char* path;
        const char* expected;
    };
    // The match is exact, so the spellings "leaningRecord", "getPurchaseBooKByUser" and "grammers"
    // have to stay as they are, as do upper and lower case. Paths carry no leading slash. The
    // ".do" paths also leave out the "/api/v3/" prefix that a full request path such as
    // "/api/v3/leaningRecord/uploadLeaningRecord.do" has, while the book and download paths bring
    // their own "api/v1". "meta" and "module_data" are single segments, not whole paths.
    const std::vector<Case> cases{
        {"kSignIn", endpoint::kSignIn, "user/login.do"},
        {"kSendCode", endpoint::kSendCode, "user/sendRandCode.do"},
        {"kCheckCode", endpoint::kCheckCode, "user/checkRandCode.do"},
        {"kRegister", endpoint::kRegister, "user/register.do"},
        {"kResetPassword", endpoint::kResetPassword, "user/resetPassword.do"},
        {"kTermsOfService", endpoint::kTermsOfService, "sys/getAgreement.do"},
        {"kChangePassword", endpoint::kChangePassword, "user/updatePassword.do"},
        {"kChangeAccount", endpoint::kChangeAccount, "user/updatePhoneOrEmailByCode.do"},
        {"kSendChangeCode", endpoint::kSendChangeCode, "user/sendUpdateRandCode.do"},
        {"kUpdateProfile", endpoint::kUpdateProfile, "user/updateUser.do"},
        {"kUploadAvatar", endpoint::kUploadAvatar, "user/uploadHeadPic.do"},
        {"kSchoolList", endpoint::kSchoolList, "school/getSchoolList.do"},
        {"kSetSchool", endpoint::kSetSchool, "user/updateUserSchool.do"},
        {"kAuditStatus", endpoint::kAuditStatus, "auditInfo/checkAuditStatus.do"},
        {"kAuditDetails", endpoint::kAuditDetails, "auditInfo/getAuditInfoDetails.do"},
        {"kSubmitAudit", endpoint::kSubmitAudit, "auditInfo/submitAuditInfo.do"},
        {"kCreateClass", endpoint::kCreateClass, "class/addClass.do"},
        {"kEditClass", endpoint::kEditClass, "class/updateClass.do"},
        {"kRemoveClass", endpoint::kRemoveClass, "class/removeClass.do"},
        {"kClassList", endpoint::kClassList, "class/getClassList.do"},
        {"kClassDetails", endpoint::kClassDetails, "class/getClassDetails.do"},
        {"kJoinClass", endpoint::kJoinClass, "classMember/addClassMember.do"},
        {"kClassMembers", endpoint::kClassMembers, "classMember/getClassMembers.do"},
        {"kAddMembers", endpoint::kAddMembers, "classMember/addClassMemberBatch.do"},
        {"kRemoveMembers", endpoint::kRemoveMembers, "classMember/removeClassMember.do"},
        {"kSchoolUsers", endpoint::kSchoolUsers, "user/getUsers.do"},
        {"kNoticeList", endpoint::kNoticeList, "classNotifications/getClassNotifications.do"},
        {"kSendNotice", endpoint::kSendNotice, "classNotifications/sendClassNotification.do"},
        {"kRemoveNotice", endpoint::kRemoveNotice, "classNotifications/removeClassNotification.do"},
        {"kLearningRecords", endpoint::kLearningRecords, "leaningRecord/getLeaningRecords.do"},
        {"kUploadLearningRecords", endpoint::kUploadLearningRecords, "leaningRecord/uploadLeaningRecord.do"},
        {"kCatalogue", endpoint::kCatalogue, "book/getPurchaseBooKByUser.do"},
        {"kBookDetails", endpoint::kBookDetails, "book/getBookDetails.do"},
        {"kAdvertSlides", endpoint::kAdvertSlides, "slideInfo/getSlideInfoList.do"},
        {"kAdvertSlideDetails", endpoint::kAdvertSlideDetails, "slideInfo/getSlideInfoDetails.do"},
        {"kBooks", endpoint::kBooks, "api/v1/books"},
        {"kBookMetaResource", endpoint::kBookMetaResource, "meta"},
        {"kModuleDataResource", endpoint::kModuleDataResource, "module_data"},
        {"kModuleVersions", endpoint::kModuleVersions, "api/v1/books/module_version"},
        {"kDictionaryPackage", endpoint::kDictionaryPackage, "api/v1/downloads/dict"},
        {"kGrammarPackage", endpoint::kGrammarPackage, "api/v1/downloads/grammers"},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
    // wrong path.
    for (const auto& c : cases) {
        // Turning one side into a std::string makes this a comparison of characters. Two const
        // char* values would be compared by address, and equal texts could then differ.
        EXPECT_EQ(std::string(c.path), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace parlivo
