#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "server/security/PasswordCost.h"
#include "server/store/Store.h"

namespace orvane::server {

/// How `test import` stores a document.
struct TestImportOptions {
  /// Empty: the document's own identifier, else the file's name.
  std::string id;
  std::vector<std::string> groups;
  /// Import it even when the check finds errors.
  bool force = false;
  /// A test to try before the exam: no scores kept, never withdrawn.
  bool preview = false;
  /// Show the document that would be imported, and store nothing.
  bool dryRun = false;
};

/// The operator's group, user and test commands on a store. Each returns the process exit
/// code (0 done, 1 refused) and writes its result to `out`, its complaint to `error`.
/// Passwords arrive as arguments of these calls only, never from the command line itself.
/// What the operator gives and reads is UTF-8; names, aliases and passwords are stored and
/// compared in Windows-1252, exactly as the client sends them, and a text with a character the
/// code page lacks is refused with that character named.
class AdminCommands {
 public:
  /// New passwords are hashed at `cost`.
  AdminCommands(Store& store, std::ostream& out, std::ostream& error, const PasswordCost& cost = {})
      : m_store(store), m_out(out), m_error(error), m_cost(cost) {}

  int AddGroup(const std::string& name, const std::string& permissions,
               const std::string& authorization);
  int ListGroups();
  /// Refused while any user is in the group.
  int RemoveGroup(const std::string& name);
  int AddUser(const std::string& name, const std::string& group, const std::string& alias,
              const std::string& password);
  int SetPassword(const std::string& name, const std::string& password);
  int RemoveUser(const std::string& name);
  int ListUsers();
  /// Changes what is given; the rest stays.
  int EditUser(const std::string& name, const std::optional<std::string>& alias,
               const std::optional<std::string>& group);
  /// Adds the users of a class list (see UserImport.cpp). Generated passwords go to the new
  /// file `passwordsPath`, readable by its owner only; a dry run only reports.
  int ImportUsers(const std::string& csvPath, const std::string& passwordsPath, bool dryRun);
  int ListTests();
  int RemoveTest(const std::string& id);
  /// Grants the test to a group, or lets one user take it (again); exactly one is named.
  int GrantTest(const std::string& id, const std::string& group, const std::string& user);
  /// Takes the test from a group, or from one user whichever way he was given it.
  int RevokeTest(const std::string& id, const std::string& group, const std::string& user);
  /// Imports the test document file and grants it to the options' groups. The document is
  /// checked first (its pictures are not: they may be imported later) and its problems printed;
  /// one with an error is refused unless forced. A preview with no groups named goes to the
  /// groups that may administer, whose members are the ones who try tests out.
  int ImportTest(const std::string& path, const TestImportOptions& options);
  /// `test check` with the store's pictures known.
  int CheckTests(const std::vector<std::string>& paths, bool showDocument = false);
  /// Gradebook entries in the order they were recorded, one a line: number, time, user, test,
  /// test name, score, kind. Of one user, of one test (by identifier) or of a group's users;
  /// an unknown name is refused. One user's list is only test, test name, score and kind
  /// unless `numbered`, as scripts that read it expect.
  int ListScores(const std::string& userName, bool numbered);
  int ListScoresOfTest(const std::string& testId);
  int ListScoresOfGroup(const std::string& group);
  /// Writes the whole gradebook to the new file as CSV with a header row.
  int ExportScores(const std::string& csvPath);
  int RemoveScore(const std::string& id);
  /// Stores the picture file under its file name, replacing one of that name.
  int ImportPicture(const std::string& path);
  int ListPictures();
  int RemovePicture(const std::string& name);

  /// The largest picture accepted; clients keep a whole picture in memory.
  static constexpr std::uintmax_t kMaxPictureSize = 64 * 1024 * 1024;

 private:
  int Fail(const std::string& message);
  /// The operator's UTF-8 `text` in Windows-1252; nothing, with the complaint written, when it
  /// cannot be. `what` names the text in the complaint ("The user name").
  std::optional<std::string> Wire(std::string_view text, std::string_view what);
  int PrintScores(const std::vector<GradebookEntry>& entries);
  bool HasTest(const std::string& id);

  Store& m_store;
  std::ostream& m_out;
  std::ostream& m_error;
  PasswordCost m_cost;
};

}  // namespace orvane::server
