/*
 * Carries out the administrator's commands on the store for groups, users, tests, grants and
 * pictures. Command-line text arrives as UTF-8 and goes through Wire into the Windows-1252 form
 * the store keeps; stored text is converted back to UTF-8 before printing. Each command returns 0
 * or 1 as an exit status: failures write one line to the error stream through Fail, and successes
 * report on the output stream. Commands check their inputs and look up what they refer to before
 * they write to the store.
 */
#include "server/app/AdminCommands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/session/Permissions.h"
#include "core/util/Cp1252.h"
#include "core/util/TextChecks.h"
#include "core/util/TextUtil.h"
#include "server/app/TestCheckCommand.h"
#include "server/app/TestImporter.h"
#include "server/app/TestSource.h"
#include "server/security/PasswordHasher.h"
#include "server/service/accounts/AccountRules.h"

namespace orvane::server {

namespace {

// The reason the last file call failed, for a message that says why.
std::string CannotRead(const std::string& path) {
  return "Cannot read " + path + ": " + std::strerror(errno);
}

}  // namespace

// Lets a command end with `return Fail(...)` as its exit status.
int AdminCommands::Fail(const std::string& message) {
  m_error << message << "\n";
  return 1;
}

// On refusal, quotes the text as given under the label `what` and returns nothing; the caller
// returns 1 with the message already written.
std::optional<std::string> AdminCommands::Wire(std::string_view text, std::string_view what) {
  Cp1252Conversion conversion = ConvertUtf8ToCp1252(text);
  if (conversion.refusal.empty()) return std::move(conversion.text);
  Fail(std::string(what) + " '" + std::string(text) + "': " + conversion.refusal);
  return std::nullopt;
}

int AdminCommands::AddGroup(const std::string& givenName, const std::string& permissions,
                            const std::string& givenAuthorization) {
  const auto name = Wire(givenName, "The group name");
  if (!name) return 1;
  const auto authorization = Wire(givenAuthorization, "The authorisation text");
  if (!authorization) return 1;
  // Names are checked in their converted, stored form; the permissions text is checked as given,
  // without conversion.
  if (std::string reason = CheckGroupName(*name); !reason.empty()) return Fail(reason);
  if (std::string reason = CheckPermissions(permissions); !reason.empty()) return Fail(reason);
  if (authorization->find_first_of("\r\n") != std::string::npos)
    return Fail("The authorisation text may not hold a line break");
  if (m_store.AddGroup({*name, permissions, *authorization}) == StoreStatus::AlreadyExists)
    return Fail("The group " + givenName + " exists already");
  m_out << "Added group " << givenName << "\n";
  return 0;
}

// One tab-separated line per group; the permissions are printed as stored, and only the texts are
// converted.
int AdminCommands::ListGroups() {
  for (const GroupRecord& group : m_store.Groups()) {
    m_out << Cp1252ToUtf8(group.name) << "\t" << group.permissions << "\t"
          << Cp1252ToUtf8(group.authorization) << "\n";
  }
  return 0;
}

int AdminCommands::RemoveGroup(const std::string& givenName) {
  const auto name = Wire(givenName, "The group name");
  if (!name) return 1;
  // Members are counted by looking up each user's group by name, and the group is removed only
  // when that count is zero.
  const auto group = m_store.FindGroup(*name);
  if (!group) return Fail("There is no group " + givenName);
  std::size_t members = 0;
  for (const UserRecord& user : m_store.Users()) {
    if (m_store.FindGroup(user.group)->name == group->name) ++members;
  }
  // The stored name is converted back so messages show it as the operator typed it.
  const std::string shown = Cp1252ToUtf8(group->name);
  if (members > 0) {
    return Fail("The group " + shown + " still has " + std::to_string(members) +
                " users; move or remove them first");
  }
  m_store.RemoveGroup(group->name);
  m_out << "Removed group " << shown << "\n";
  return 0;
}

int AdminCommands::AddUser(const std::string& givenName, const std::string& givenGroup,
                           const std::string& givenAlias, const std::string& givenPassword) {
  const auto name = Wire(givenName, "The user name");
  if (!name) return 1;
  const auto group = Wire(givenGroup, "The group name");
  if (!group) return 1;
  const auto alias = Wire(givenAlias, "The alias");
  if (!alias) return 1;
  // The password is not repeated in the complaint.
  const Cp1252Conversion password = ConvertUtf8ToCp1252(givenPassword);
  if (!password.refusal.empty()) return Fail("The password: " + password.refusal);
  // Checked in order and only the first non-empty reason is reported, so a bad name hides a bad
  // alias or password.
  for (const std::string& reason :
       {CheckUserName(*name), CheckAlias(*alias), CheckPassword(password.text)})
    if (!reason.empty()) return Fail(reason);
  // Hashed at cost m_cost; an empty result means hashing failed.
  auto hash = PasswordHasher::Hash(password.text, m_cost);
  if (!hash) return Fail("The password could not be hashed (out of memory)");
  // NotFound leaves the switch and reaches the message after it, which blames the group.
  switch (m_store.AddUser({*name, *alias, *group, *hash})) {
    case StoreStatus::Ok:
      m_out << "Added user " << givenName << "\n";
      return 0;
    case StoreStatus::AlreadyExists:
      return Fail("The user " + givenName + " exists already");
    case StoreStatus::NotFound:
      break;
  }
  return Fail("There is no group " + givenGroup);
}

int AdminCommands::SetPassword(const std::string& givenName, const std::string& givenPassword) {
  const auto name = Wire(givenName, "The user name");
  if (!name) return 1;
  const Cp1252Conversion password = ConvertUtf8ToCp1252(givenPassword);
  if (!password.refusal.empty()) return Fail("The password: " + password.refusal);
  if (std::string reason = CheckPassword(password.text); !reason.empty()) return Fail(reason);
  // The user is looked up before hashing, so an unknown name costs no hash; the store's own status
  // is still checked after.
  if (!m_store.FindUser(*name)) return Fail("There is no user " + givenName);
  auto hash = PasswordHasher::Hash(password.text, m_cost);
  if (!hash) return Fail("The password could not be hashed (out of memory)");
  if (m_store.SetPasswordHash(*name, *hash) != StoreStatus::Ok)
    return Fail("There is no user " + givenName);
  m_out << "Changed the password of " << givenName << "\n";
  return 0;
}

int AdminCommands::RemoveUser(const std::string& givenName) {
  const auto name = Wire(givenName, "The user name");
  if (!name) return 1;
  if (m_store.RemoveUser(*name) != StoreStatus::Ok) return Fail("There is no user " + givenName);
  m_out << "Removed user " << givenName << "\n";
  return 0;
}

int AdminCommands::ListUsers() {
  for (const UserRecord& user : m_store.Users()) {
    m_out << Cp1252ToUtf8(user.name) << "\t" << Cp1252ToUtf8(user.group) << "\t"
          << Cp1252ToUtf8(user.alias) << "\n";
  }
  return 0;
}

// Only the alias and the group can change: the record is read, edited in place and written back
// under its old name.
int AdminCommands::EditUser(const std::string& givenName,
                            const std::optional<std::string>& givenAlias,
                            const std::optional<std::string>& givenGroup) {
  const auto name = Wire(givenName, "The user name");
  if (!name) return 1;
  auto user = m_store.FindUser(*name);
  if (!user) return Fail("There is no user " + givenName);
  if (!givenAlias && !givenGroup) return Fail("Name what to change: --alias or --group");
  if (givenAlias) {
    const auto alias = Wire(*givenAlias, "The alias");
    if (!alias) return 1;
    if (std::string reason = CheckAlias(*alias); !reason.empty()) return Fail(reason);
    user->alias = *alias;
  }
  if (givenGroup) {
    const auto group = Wire(*givenGroup, "The group name");
    if (!group) return 1;
    // The group must exist before the user is moved into it.
    if (!m_store.FindGroup(*group)) return Fail("There is no group " + *givenGroup);
    user->group = *group;
  }
  // An empty hash keeps the password.
  const std::string oldName = user->name;
  user->passwordHash.clear();
  if (m_store.UpdateUser(oldName, *user) != StoreStatus::Ok)
    return Fail("There is no user " + givenName);
  m_out << "Changed user " << Cp1252ToUtf8(oldName) << "\n";
  return 0;
}

int AdminCommands::ListTests() {
  for (const TestSummary& test : m_store.Tests()) {
    m_out << Cp1252ToUtf8(test.id) << "\t" << Cp1252ToUtf8(test.name)
          << (test.preview ? "\tpreview" : "") << "\n";
  }
  return 0;
}

// Test identifiers reach the store as given, without conversion.
int AdminCommands::RemoveTest(const std::string& id) {
  if (m_store.RemoveTest(id) != StoreStatus::Ok) return Fail("There is no test " + id);
  m_out << "Removed test " << id << "; its scores stay in the gradebook\n";
  return 0;
}

// The user is converted only when the group converted, so `user` is empty when either failed and
// one check covers both. A non-empty group wins: with both given, only the group is granted the
// test.
int AdminCommands::GrantTest(const std::string& id, const std::string& givenGroup,
                             const std::string& givenUser) {
  const auto group = Wire(givenGroup, "The group name");
  const auto user = group ? Wire(givenUser, "The user name") : std::nullopt;
  if (!user) return 1;
  if (!HasTest(id)) return Fail("There is no test " + id);
  if (!group->empty()) {
    if (!m_store.FindGroup(*group)) return Fail("There is no group " + givenGroup);
    m_store.GrantTestToGroup(id, *group);
    m_out << "Granted test " << id << " to group " << givenGroup << "\n";
    return 0;
  }
  if (m_store.GrantTestToUser(id, *user) != StoreStatus::Ok)
    return Fail("There is no user " + givenUser);
  m_out << "Granted test " << id << " to user " << givenUser << "\n";
  return 0;
}

// With a group, the group must hold a grant. With a user, the user must be able to take the test
// through FindTestFor, and it is withdrawn from that user.
int AdminCommands::RevokeTest(const std::string& id, const std::string& givenGroup,
                              const std::string& givenUser) {
  const auto group = Wire(givenGroup, "The group name");
  const auto user = group ? Wire(givenUser, "The user name") : std::nullopt;
  if (!user) return 1;
  if (!HasTest(id)) return Fail("There is no test " + id);
  if (!group->empty()) {
    if (!m_store.FindGroup(*group)) return Fail("There is no group " + givenGroup);
    if (m_store.RevokeTestFromGroup(id, *group) != StoreStatus::Ok)
      return Fail("The group " + givenGroup + " was not granted test " + id);
    m_out << "Revoked test " << id << " from group " << givenGroup << "\n";
    return 0;
  }
  if (!m_store.FindUser(*user)) return Fail("There is no user " + givenUser);
  if (!m_store.FindTestFor(*user, id))
    return Fail(givenUser + " may not take test " + id + " anyway");
  m_store.WithdrawTest(*user, id);
  m_out << "Revoked test " << id << " from user " << givenUser << "\n";
  return 0;
}

// Compares against every stored test summary's id exactly.
bool AdminCommands::HasTest(const std::string& id) {
  for (const TestSummary& test : m_store.Tests()) {
    if (test.id == id) return true;
  }
  return false;
}

int AdminCommands::ImportTest(const std::string& path, const TestImportOptions& options) {
  // The file's name without its extension is the default id: tests/algebra.xml gives algebra
  // unless options.id is set.
  const std::string fileId = std::filesystem::path(path).stem().string();
  const TestSource source = ReadTestSource(path, options.id.empty() ? fileId : options.id);
  // The reading report is printed before the error check, so it appears even when the file is
  // refused.
  for (const std::string& line : source.report) m_error << line << "\n";
  if (!source.error.empty()) return Fail(source.error);

  PreparedTest prepared = TestImporter::Prepare(source.document, options.id, fileId);
  if (!prepared.error.empty()) return Fail(path + ": " + prepared.error);
  // A source converted from another format is labelled with ConvertedLabel in problem messages.
  const std::string label = source.convertedFrom.empty() ? path : ConvertedLabel(path);
  PrintProblems(m_error, label, prepared.problems);
  // A dry run prints the prepared document and the summary, stores nothing, and exits 1 when there
  // are errors.
  if (options.dryRun) {
    m_out << prepared.test.document;
    m_out << ProblemSummary(label, prepared.problems) << "; not imported (--dry-run)\n";
    return HasErrors(prepared.problems) ? 1 : 0;
  }
  // Errors block the import unless --force; problems that are not errors do not.
  if (HasErrors(prepared.problems) && !options.force) {
    return Fail(ProblemSummary(path, prepared.problems) +
                "; not imported (fix the errors, or import it anyway with --force)");
  }
  std::vector<std::string> groups;
  for (const std::string& given : options.groups) {
    const auto group = Wire(given, "The group name");
    if (!group) return 1;
    groups.push_back(*group);
  }
  // A preview with no groups named goes to every group that has the AdminTools permission, and
  // fails when no group has it.
  if (options.preview && groups.empty()) {
    for (const GroupRecord& group : m_store.Groups()) {
      if (HasPermission(group.permissions, Permission::AdminTools)) groups.push_back(group.name);
    }
    if (groups.empty()) return Fail("No group may administer: name the groups with --groups");
  }
  // Every group is checked before anything is stored, so a typo changes nothing.
  for (const std::string& group : groups) {
    if (!m_store.FindGroup(group)) return Fail("There is no group " + Cp1252ToUtf8(group));
  }
  // Picture names are checked before the test is stored.
  for (const BankPicture& picture : source.pictures) {
    if (!IsPlainFileName(picture.name))
      return Fail(path + ": not a usable picture name: " + picture.name);
  }
  prepared.test.preview = options.preview;
  m_store.PutTest(prepared.test);
  // The test is stored first, then its pictures, then the grants.
  for (const BankPicture& picture : source.pictures) {
    m_store.PutPicture(picture.name, picture.bytes);
    m_out << "Imported picture " << picture.name << "\n";
  }
  for (const std::string& group : groups) m_store.GrantTestToGroup(prepared.test.id, group);
  m_out << "Imported test " << prepared.test.id << " (" << Cp1252ToUtf8(prepared.test.name) << ")";
  if (options.preview) {
    m_out << " as a preview for " << Cp1252ToUtf8(Join(groups, ", "))
          << ": its scores are not recorded and taking it withdraws it from no one. "
             "Import it again without --preview for the exam.";
  }
  m_out << "\n";
  return 0;
}

// The store's picture names are handed to CheckTestFiles together with the paths.
int AdminCommands::CheckTests(const std::vector<std::string>& paths, bool showDocument) {
  const std::set<std::string> pictures = PictureNames(m_store);
  return CheckTestFiles(paths, &pictures, m_out, m_error, showDocument);
}

int AdminCommands::ImportPicture(const std::string& path) {
  // The last path component becomes the stored name.
  const std::string name = std::filesystem::path(path).filename().string();
  // Clients write the picture into their cache under this name, so it must be a plain one.
  if (!IsPlainFileName(name)) return Fail(path + ": not a usable picture name");
  std::error_code sizeError;
  // The size is checked before reading, so a file over kMaxPictureSize is refused without being
  // read.
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (sizeError) return Fail("Cannot read " + path + ": " + sizeError.message());
  if (size > kMaxPictureSize) return Fail(path + ": larger than 64 MiB");
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(CannotRead(path));
  std::ostringstream bytes;
  // Reads the whole file into memory; bad() afterwards reports a failed read.
  bytes << file.rdbuf();
  if (file.bad()) return Fail(CannotRead(path));
  m_store.PutPicture(name, bytes.str());
  m_out << "Imported picture " << name << "\n";
  return 0;
}

// Name and byte size, tab-separated; picture names are printed without conversion.
int AdminCommands::ListPictures() {
  for (const PictureSummary& picture : m_store.Pictures())
    m_out << picture.name << "\t" << picture.size << "\n";
  return 0;
}

// The name goes to the store as given.
int AdminCommands::RemovePicture(const std::string& name) {
  if (m_store.RemovePicture(name) != StoreStatus::Ok) return Fail("There is no picture " + name);
  m_out << "Removed picture " << name << "\n";
  return 0;
}

}  // namespace orvane::server
