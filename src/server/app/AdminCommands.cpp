#include "server/app/AdminCommands.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/util/TextChecks.h"
#include "server/security/PasswordHasher.h"
#include "server/service/AccountRules.h"
#include "server/service/TestImporter.h"

namespace orvane::server {

int AdminCommands::Fail(const std::string& message) {
  m_error << message << "\n";
  return 1;
}

int AdminCommands::AddGroup(const std::string& name, const std::string& permissions,
                            const std::string& authorization) {
  if (std::string reason = CheckGroupName(name); !reason.empty()) return Fail(reason);
  if (std::string reason = CheckPermissions(permissions); !reason.empty()) return Fail(reason);
  if (authorization.find_first_of("\r\n") != std::string::npos)
    return Fail("The authorisation text may not hold a line break");
  if (m_store.AddGroup({name, permissions, authorization}) == StoreStatus::AlreadyExists)
    return Fail("The group " + name + " exists already");
  m_out << "Added group " << name << "\n";
  return 0;
}

int AdminCommands::ListGroups() {
  for (const GroupRecord& group : m_store.Groups()) {
    m_out << group.name << "\t" << group.permissions << "\t" << group.authorization << "\n";
  }
  return 0;
}

int AdminCommands::AddUser(const std::string& name, const std::string& group,
                           const std::string& alias, const std::string& password) {
  for (const std::string& reason :
       {CheckUserName(name), CheckAlias(alias), CheckPassword(password)})
    if (!reason.empty()) return Fail(reason);
  auto hash = PasswordHasher::Hash(password);
  if (!hash) return Fail("The password could not be hashed (out of memory)");
  switch (m_store.AddUser({name, alias, group, *hash})) {
    case StoreStatus::Ok:
      m_out << "Added user " << name << "\n";
      return 0;
    case StoreStatus::AlreadyExists:
      return Fail("The user " + name + " exists already");
    case StoreStatus::NotFound:
      break;
  }
  return Fail("There is no group " + group);
}

int AdminCommands::SetPassword(const std::string& name, const std::string& password) {
  if (std::string reason = CheckPassword(password); !reason.empty()) return Fail(reason);
  if (!m_store.FindUser(name)) return Fail("There is no user " + name);
  auto hash = PasswordHasher::Hash(password);
  if (!hash) return Fail("The password could not be hashed (out of memory)");
  if (m_store.SetPasswordHash(name, *hash) != StoreStatus::Ok)
    return Fail("There is no user " + name);
  m_out << "Changed the password of " << name << "\n";
  return 0;
}

int AdminCommands::RemoveUser(const std::string& name) {
  if (m_store.RemoveUser(name) != StoreStatus::Ok) return Fail("There is no user " + name);
  m_out << "Removed user " << name << "\n";
  return 0;
}

int AdminCommands::ListUsers() {
  for (const UserRecord& user : m_store.Users()) {
    m_out << user.name << "\t" << user.group << "\t" << user.alias << "\n";
  }
  return 0;
}

int AdminCommands::ListScores(const std::string& userName) {
  for (const ScoreRecord& score : m_store.ScoresFor(userName)) {
    m_out << score.testId << "\t" << score.testName << "\t" << score.score << "\t" << score.kind
          << "\n";
  }
  return 0;
}

int AdminCommands::ImportTest(const std::string& path, const std::string& id,
                              const std::vector<std::string>& groups) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail("Cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return Fail("Cannot read " + path);

  PreparedTest prepared =
      TestImporter::Prepare(text.str(), id, std::filesystem::path(path).stem().string());
  if (!prepared.error.empty()) return Fail(path + ": " + prepared.error);
  // Every group is checked before anything is stored, so a typo changes nothing.
  for (const std::string& group : groups) {
    if (!m_store.FindGroup(group)) return Fail("There is no group " + group);
  }
  m_store.PutTest(prepared.test);
  for (const std::string& group : groups) m_store.GrantTestToGroup(prepared.test.id, group);
  m_out << "Imported test " << prepared.test.id << " (" << prepared.test.name << ")\n";
  return 0;
}

int AdminCommands::ImportPicture(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  // Clients write the picture into their cache under this name, so it must be a plain one.
  if (!IsPlainFileName(name)) return Fail(path + ": not a usable picture name");
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (sizeError) return Fail("Cannot read " + path);
  if (size > kMaxPictureSize) return Fail(path + ": larger than 64 MiB");
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail("Cannot read " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return Fail("Cannot read " + path);
  m_store.PutPicture(name, bytes.str());
  m_out << "Imported picture " << name << "\n";
  return 0;
}

}  // namespace orvane::server
