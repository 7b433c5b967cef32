/*
 * Exercises three pieces: a converter that reads a pinyin table from a file, a spelling center
 * that turns the converter's output into a full and a short spelling and caches it, and a
 * collection that sorts members into titled sections. The first test uses the shared converter and
 * center over the table the build writes. The next two write their own tables, whole or damaged,
 * under the sandbox home and hand the converter to a center with a cache path of its own. The
 * grouping test needs no table but logs in first, because the current user is left out of the
 * sections.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/spelling/KOVAGroupedDataCollection.h"
#include "messaging/spelling/KOVAPinyinConverter.h"
#include "messaging/spelling/KOVASpellingCenter.h"
#include "platform/core/FileIo.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Sandbox.h"
#include "platform/im/ImClient.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/packages/PinyinTable.h"

namespace parlivo {
namespace {

using testing::PinyinTableFault;

class SpellingTest : public testing::SandboxTest {
  protected:
    // A converter over a table written by the test.
    std::shared_ptr<KOVAPinyinConverter> converterOf(const std::string& bytes) {
        // The counter gives each table its own file, so several converters can be made in one test
        // without overwriting a table written before.
        const auto path = home() + "/pinyin-" + std::to_string(++tables_) + ".bin";
        fileio::writeFileAtomically(path, bytes, 0644);
        return KOVAPinyinConverter::withTable(path);
    }

  private:
    int tables_ = 0;
};

TEST_F(SpellingTest, TheBuiltTableSpellsChineseNamesAndPassesEverythingElse) {
    const auto converter = KOVAPinyinConverter::sharedInstance();
    ASSERT_TRUE(converter->inited()) << "the build writes " << Sandbox::generatedResourcesPath()
                                     << "/pinyin.bin";
    EXPECT_EQ(converter->toPinyin("张三"), "zhangsan");
    // Characters without a reading entry of their own pass through in place and no separator is
    // added: "a", "1", then "zhang".
    EXPECT_EQ(converter->toPinyin("a1张"), "a1zhang");
    EXPECT_EQ(converter->toPinyin(""), "");
    EXPECT_EQ(converter->toPinyin("\u9FA6x"), "\u9FA6x") << "just past the table";
    EXPECT_EQ(converter->toPinyin("\U00020000"), "\U00020000") << "both halves of a surrogate pair";

    const auto spelling = KOVASpellingCenter::sharedCenter()->spellingForString("张三");
    ASSERT_TRUE(spelling);
    EXPECT_EQ(*spelling, (SpellingUnit{"zhangsan", "zs"}));
    // Latin text is lowercased and its short form is the whole word, whereas 张三 is shortened to
    // the first letter of each syllable, "zs".
    EXPECT_EQ(KOVASpellingCenter::sharedCenter()->spellingForString("ABC"), (SpellingUnit{"abc", "abc"}));
    EXPECT_EQ(KOVASpellingCenter::sharedCenter()->firstLetter("ABC"), "a");
}

// With a damaged table the converter answers an empty string even for a common character, and the
// center built on it reports no first letter instead of an empty one.
TEST_F(SpellingTest, ABrokenTableIsNotUsedAndSpellsNothing) {
    for (const auto fault : {PinyinTableFault::WrongCount, PinyinTableFault::ShortHeader,
                             PinyinTableFault::CutBlock, PinyinTableFault::OffsetOutside,
                             PinyinTableFault::NegativeOffset, PinyinTableFault::UnterminatedBlock}) {
        SCOPED_TRACE(static_cast<int>(fault));
        const auto converter = converterOf(testing::corruptPinyinTable(fault));
        EXPECT_FALSE(converter->inited());
        EXPECT_EQ(converter->toPinyin("张"), "");
        KOVASpellingCenter center(converter, home() + "/sc");
        EXPECT_EQ(center.firstLetter("张"), std::nullopt);
    }
    EXPECT_TRUE(converterOf(testing::pinyinTable({{u'张', "zhang"}}))->inited()) << "the same table unbroken";
}

TEST_F(SpellingTest, OnlyCompleteSpellingsAreCachedAndALargeCacheIsSavedEmpty) {
    KOVASpellingCenter center(converterOf(testing::pinyinTable({{u'张', "zhang"}})), home() + "/sc");
    EXPECT_EQ(center.spellingForString("#!"), (SpellingUnit{"#!", "#!"}));
    EXPECT_EQ(center.spellingForString("三"), (SpellingUnit{"", ""})) << "no reading for this character";
    EXPECT_EQ(center.firstLetter("三"), std::nullopt);
    EXPECT_EQ(center.spellingForString(""), std::nullopt);
    // Of the strings asked for, "#!" is the one held: 三 gave an empty spelling and the empty
    // string gave none, and neither is cached.
    EXPECT_EQ(center.cachedCount(), 1U);

    // The two sizes sit on either side of the limit: 4999 entries are read back in full, 5000 are
    // saved as an empty cache.
    for (const int size : {4999, 5000}) {
        SCOPED_TRACE(size);
        KOVASpellingCenter large(converterOf(testing::pinyinTable({})),
                                 home() + "/sc-" + std::to_string(size));
        // Counting the cached entries rather than the loop index makes the size exact. The names
        // are Latin letters and digits, so an empty table can spell them.
        for (int index = 0; large.cachedCount() < static_cast<std::size_t>(size); ++index) {
            large.spellingForString("name" + std::to_string(index));
        }
        large.saveSpellingCache();
        // A second center on the same path starts from the saved file, so its count shows what was
        // written and not what the first one holds in memory.
        KOVASpellingCenter reread(converterOf(testing::pinyinTable({})), large.filepath());
        EXPECT_EQ(reread.cachedCount(), size == 5000 ? 0U : 4999U);
    }
}

class NamedMember : public KOVAGroupMemberProtocol {
  public:
    NamedMember(std::string id, std::string title) : id_(std::move(id)), title_(std::move(title)) {}
    std::string groupTitle() const override { return title_; }
    std::string memberId() const override { return id_; }
    Value sortKey() const override { return id_; }

  private:
    std::string id_;
    std::string title_;
};

class ContactsLikeCollection : public KOVAGroupedDataCollection {
  public:
    ContactsLikeCollection() {
        // Orders by plain string comparison with "#" last; by character code it would come before
        // the letters. Equality is tested first, since two "#" would otherwise each rank after the
        // other and the ordering would contradict itself.
        const auto plain = [](const Value& one, const Value& other) {
            const auto a = one.get<std::string>();
            const auto b = other.get<std::string>();
            if (a == b) {
                return 0;
            }
            if (a == "#" || b == "#") {
                return a == "#" ? 1 : -1;
            }
            return a < b ? -1 : 1;
        };
        setGroupTitleComparator(plain);
        setGroupMemberComparator(plain);
    }
};

// Flattens the sections into one string, such as "B: ann bob; ", so that titles, membership and
// order are compared at once.
std::string layout(const KOVAGroupedDataCollection& collection) {
    std::string text;
    for (int section = 0; section < collection.groupCount(); ++section) {
        text += collection.titleOfGroup(section).value_or("?") + ":";
        for (const auto& member :
             collection.membersOfGroup(section).value_or(std::vector<KOVAGroupMember>{})) {
            text += " " + member->memberId();
        }
        text += "; ";
    }
    return text;
}

TEST_F(SpellingTest, MembersAreGroupedUnderTheTitleTheirSectionShows) {
    ImClient::instance()->loginService()->autoLogin("me", "token");
    const auto member = [](const char* id, const char* title) {
        return std::make_shared<NamedMember>(id, title);
    };
    ContactsLikeCollection contacts;
    // The digit title "7" and the lowercase "l" both end up under "#". The member with an empty
    // title and the logged-in "me" appear nowhere.
    contacts.setMembers({member("zoe", "Z"), member("me", "M"), member("7up", "7"), member("bob", "B"),
                         member("anon", "#"), member("ann", "B"), member("nobody", ""), member("li", "l")});
    EXPECT_EQ(layout(contacts), "B: ann bob; Z: zoe; #: 7up anon li; ");
    EXPECT_EQ(contacts.sortedGroupTitles(), (std::vector<std::string>{"B", "Z", "#"}));

    contacts.addGroupAboveWithTitle_members("Teachers", {member("t1", "T")});
    EXPECT_EQ(contacts.titleOfGroup(-1), std::nullopt);
    EXPECT_EQ(contacts.titleOfGroup(2), "Z") << "sections count the pinned group first";
    // With the pinned group the sections are Teachers 0, B 1, Z 2 and # 3, so 4 is just past the
    // end. Section 3 holds 7up, anon and li, which makes row 1 anon and row 3 out of range.
    EXPECT_EQ(contacts.memberCountOfGroup(4), 0);
    EXPECT_EQ(contacts.memberOfIndex({3, 1})->memberId(), "anon");
    EXPECT_EQ(contacts.memberOfIndex({3, 3}), nullptr);
    EXPECT_EQ(contacts.memberOfId("t1"), nullptr) << "pinned groups are not searched";
    EXPECT_EQ(contacts.memberOfId("zoe")->memberId(), "zoe");

    // Removing zoe empties Z, and the section goes with its last member; carl opens a new section
    // C, sorted between B and "#".
    contacts.removeGroupMember(contacts.memberOfId("zoe"));
    contacts.addGroupMember(member("carl", "C"));
    EXPECT_EQ(layout(contacts), "Teachers: t1; B: ann bob; C: carl; #: 7up anon li; ");
}

}  // namespace
}  // namespace parlivo
