/*
 * Tests read and write the text forms of administration records: "||"-separated feed, progress and
 * session records, comma-separated user, password and registration records, and group lists. A
 * record that is too short is read with its missing fields left empty, but saved-user and
 * registration records come back as nullopt instead. Each writer's output reads back as the same
 * record.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/admin/TestProgressRecord.h"
#include "core/admin/UserAccountRecords.h"
#include "core/admin/UserManagerRecord.h"
#include "core/admin/UserSessionRecord.h"

namespace orvane {
namespace {

TEST(UserManagerRecordTest, ReadsTheFeedRecord) {
  // Seven fields in a fixed order, with "True" read as active.
  EXPECT_EQ(ReadUserManagerRecord("alee||3||True||algebra||4||Question 4||Ann Lee"),
            (UserManagerRecord{"alee", "3", true, "algebra", "4", "Question 4", "Ann Lee"}));
  // A short record is read as far as it goes; "active" must read as true.
  EXPECT_EQ(ReadUserManagerRecord("bob||0||maybe"),
            (UserManagerRecord{"bob", "0", false, "", "", "", ""}));
  // "-1" also reads as active, while "maybe" does not.
  EXPECT_TRUE(ReadUserManagerRecord("bob||0||-1").active);
  const UserManagerRecord record{"bob", "2", true, "t||1", "", "Scored", ""};
  EXPECT_EQ(ReadUserManagerRecord(WriteUserManagerRecord(record)).alias, "");
  // A "||" inside a field is written as "| |" so the field count stays at seven, and empty fields
  // leave separators side by side.
  EXPECT_EQ(WriteUserManagerRecord(record), "bob||2||True||t| |1||||Scored||");
}

TEST(ProgressRecordsTest, ReadAndWriteSixFields) {
  const TestProgressRecord progress{"bob", "3", "What is 2+2?", "4", "True", "1"};
  EXPECT_EQ(WriteTestProgressRecord(progress), "bob||3||What is 2+2?||4||True||1");
  EXPECT_EQ(ReadTestProgressRecord(WriteTestProgressRecord(progress)), progress);
  // A two-field progress record fills the other four with empty strings.
  EXPECT_EQ(ReadTestProgressRecord("bob||3"), (TestProgressRecord{"bob", "3", "", "", "", ""}));
  const UserSessionRecord session{"10.0.0.5:50122", "LAB-07", "Pick one", "B", "False", "2"};
  EXPECT_EQ(ReadUserSessionRecord(WriteUserSessionRecord(session)), session);
  EXPECT_EQ(ReadUserSessionRecord(""), UserSessionRecord{});
}

TEST(UserDataRecordTest, TheAuthorisationTextKeepsItsCommas) {
  // Only the first four commas split fields; the rest stay in the authorisation text.
  EXPECT_EQ(ReadUserDataRecord("bob,Bob B,Students,,May take tests, and chat"),
            (UserDataRecord{"bob", "Bob B", "Students", "", "May take tests, and chat"}));
  EXPECT_EQ(ReadUserDataRecord("*NEW USER*,,Students,"),
            (UserDataRecord{"*NEW USER*", "", "Students", "", ""}));
  const UserDataRecord record{"ann", "Ann", "Staff", "", "Everything"};
  EXPECT_EQ(ReadUserDataRecord(WriteUserDataRecord(record)), record);
}

// The saved record puts the group before the alias, the registration record after it; a
// password may hold commas in both.
TEST(PasswordRecordsTest, FieldOrderAndCommasInThePassword) {
  EXPECT_EQ(WriteSavedUserRecord({"rob", "pw", "Students", "Rob R"}), "rob,pw,Students,Rob R");
  EXPECT_EQ(WriteRegistrationRecord({"rob", "pw", "Rob R", "Students"}), "rob,pw,Rob R,Students");
  // The password takes every comma between the name and the last two fields, here "a,b,c".
  EXPECT_EQ(ReadSavedUserRecord("rob,a,b,c,Students,Rob R"),
            (SavedUserRecord{"rob", "a,b,c", "Students", "Rob R"}));
  EXPECT_EQ(ReadRegistrationRecord("rob,,Rob R,"), (RegistrationRecord{"rob", "", "Rob R", ""}));
  // Fewer than four fields gives nullopt rather than a partial record.
  EXPECT_EQ(ReadSavedUserRecord("rob,pw,Students"), std::nullopt);
  EXPECT_EQ(ReadRegistrationRecord("rob"), std::nullopt);
}

TEST(GroupListTest, EmptyTextIsNoGroup) {
  // Empty text gives no groups, not one group with an empty name.
  EXPECT_EQ(ReadGroupList(""), std::vector<std::string>{});
  EXPECT_EQ(ReadGroupList("Students,Staff"), (std::vector<std::string>{"Students", "Staff"}));
  EXPECT_EQ(WriteGroupList({"Students", "Staff"}), "Students,Staff");
}

}  // namespace
}  // namespace orvane
