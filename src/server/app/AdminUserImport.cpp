// The class-list import of AdminCommands: users from a CSV file with a header row.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/util/Cp1252.h"
#include "core/util/CsvText.h"
#include "core/util/TextFileEncoding.h"
#include "server/app/AdminCommands.h"
#include "server/app/PrivateFileWriter.h"
#include "server/security/PasswordGenerator.h"
#include "server/security/PasswordHasher.h"
#include "server/service/accounts/AccountRules.h"

namespace orvane::server {
namespace {

// Removes spaces and tabs at both ends, so " Name\t" becomes "Name"; a text of only blanks becomes
// empty.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Lowers each byte with the Windows-1252 rules, so header names and user names compare without
// regard to letter case.
std::string Lower(std::string text) {
  for (char& c : text) c = LowerCaseCp1252(c);
  return text;
}

// The columns of a class list by their lower-case names.
using Columns = std::map<std::string, std::size_t>;

// A column the header does not have reads as empty; with no password column, every password is
// generated. The index is only in range because callers first check that the record has as many
// fields as the header.
std::string Field(const Columns& columns, const CsvRecord& record, const std::string& column) {
  const auto found = columns.find(column);
  return found == columns.end() ? std::string() : record.fields[found->second];
}

// One line of the class list in the wire's character set, or why it cannot be.
struct ClassListLine {
  // When `refusal` is not empty, the fields after the column it names were never filled.
  UserRecord user;
  std::string password;
  std::string refusal;
};

// Converts name, alias, group and password in that order and stops at the first one that has a
// character Windows-1252 lacks, so the refusal names that column, for example "the alias: …".
ClassListLine WireLine(const Columns& columns, const CsvRecord& record) {
  ClassListLine line;
  const std::pair<const char*, std::string*> parts[] = {{"name", &line.user.name},
                                                        {"alias", &line.user.alias},
                                                        {"group", &line.user.group},
                                                        {"password", &line.password}};
  for (const auto& [column, out] : parts) {
    Cp1252Conversion conversion = ConvertUtf8ToCp1252(Field(columns, record, column));
    if (!conversion.refusal.empty()) {
      line.refusal = "the " + std::string(column) + ": " + conversion.refusal;
      return line;
    }
    *out = std::move(conversion.text);
  }
  return line;
}

}  // namespace

int AdminCommands::ImportUsers(const std::string& csvPath, const std::string& passwordsPath,
                               bool dryRun) {
  std::ifstream file(csvPath, std::ios::binary);
  if (!file) return Fail("Cannot read " + csvPath + ": " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << file.rdbuf();
  // The file's bytes are turned into UTF-8 before parsing. The separator is then judged from the
  // text itself, which the header message gives as ',' or ';'.
  const std::string text = TextFileToUtf8(bytes.str());
  const CsvTable table = ReadCsv(text, CsvSeparator(text));
  if (table.unclosedQuoteLine) {
    return Fail(csvPath + ": line " + std::to_string(*table.unclosedQuoteLine) +
                ": a quoted field is never closed");
  }
  if (table.records.empty()) return Fail(csvPath + ": empty; expected a header row");

  // The header names the columns, in any order and letter case.
  Columns columns;
  const std::vector<std::string>& header = table.records.front().fields;
  // A header of " Name ;ALIAS;group" gives name→0, alias→1, group→2. If a name appears twice, its
  // later column wins.
  for (std::size_t i = 0; i < header.size(); ++i) columns[Lower(Trimmed(header[i]))] = i;
  for (const char* required : {"name", "alias", "group"}) {
    if (!columns.count(required)) {
      return Fail(csvPath +
                  ": line 1: the header row needs the columns name, alias, group "
                  "(and password, which may be left empty), separated by ',' or ';'; '" +
                  required + "' is missing");
    }
  }

  // Whether a file for generated passwords is needed is known before anyone is added.
  const bool needsPasswords =
      std::any_of(table.records.begin() + 1, table.records.end(), [&](const CsvRecord& record) {
        // Lines with the wrong number of fields are left out here because they are refused below
        // anyway.
        return record.fields.size() == header.size() && Field(columns, record, "password").empty();
      });
  PrivateFileWriter passwords;
  // A dry run never creates the password file. Creating it and writing its header before any line
  // is handled means a failure here leaves the store untouched.
  if (needsPasswords && !dryRun) {
    if (passwordsPath.empty()) {
      return Fail(
          "Some lines have no password; name a new file for the generated ones with "
          "--passwords FILE. Nobody was added.");
    }
    std::string error = passwords.Create(passwordsPath);
    if (error.empty())
      error = passwords.Append(std::string(kUtf8ByteOrderMark) +
                               CsvLine({"name", "alias", "password"}));
    if (!error.empty()) return Fail(error + ". Nobody was added.");
  }

  // Each line is reported, and its user added, as it is read: a long list shows how far it
  // is, and an import that is interrupted is simply run again, since the users already added
  // are left as they are.
  std::size_t added = 0;
  std::size_t present = 0;
  std::size_t refused = 0;
  std::set<std::string> namesInFile;
  // std::endl flushes each report, so progress shows while a long list is still being added.
  auto report = [&](std::size_t line, const std::string& outcome) {
    m_out << "line " << line << ": " << outcome << std::endl;
  };
  auto refuse = [&](std::size_t line, const std::string& reason) {
    report(line, "refused: " + reason);
    ++refused;
  };
  // Starts at 1 to skip the header. The line number reported is the record's own `line`, not `i`.
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    const CsvRecord& record = table.records[i];
    if (record.fields.size() != header.size()) {
      refuse(record.line, "expected " + std::to_string(header.size()) + " fields, found " +
                              std::to_string(record.fields.size()));
      continue;
    }
    ClassListLine line = WireLine(columns, record);
    if (!line.refusal.empty()) {
      refuse(record.line, line.refusal);
      continue;
    }
    // A generated password still goes through CheckPassword below, like a given one.
    const bool generated = line.password.empty();
    if (generated) line.password = GeneratePassword();
    UserRecord& user = line.user;
    const std::string shownName = Cp1252ToUtf8(user.name);
    std::string reason;
    // Only the first failing check is reported, in the order name, alias, password.
    for (const std::string& check :
         {CheckUserName(user.name), CheckAlias(user.alias), CheckPassword(line.password)}) {
      if (reason.empty()) reason = check;
    }
    if (!reason.empty()) {
      refuse(record.line, reason);
    } else if (!m_store.FindGroup(user.group)) {
      refuse(record.line, "group '" + Cp1252ToUtf8(user.group) + "' does not exist");
    } else if (!namesInFile.insert(Lower(user.name)).second) {
      refuse(record.line, "user '" + shownName + "' is named twice in the file");
    } else if (m_store.FindUser(user.name)) {
      report(record.line, "user '" + shownName + "' exists already; left as it is");
      ++present;
    } else if (dryRun) {
      report(record.line, "user '" + shownName + "' would be added");
      ++added;
    } else {
      // The password is kept before the account is made, so no account is left with a
      // password nobody knows.
      if (generated) {
        const std::string error = passwords.Append(
            CsvLine({shownName, Cp1252ToUtf8(user.alias), Cp1252ToUtf8(line.password)}));
        // Stops the whole import without closing the file. Users added on earlier lines stay in
        // the store.
        if (!error.empty())
          return Fail(error + ". Stopped before line " + std::to_string(record.line) +
                      "; the users before it were added.");
      }
      auto hash = PasswordHasher::Hash(line.password, m_cost);
      // A failed hash refuses only this line, and the loop goes on with the next one.
      if (!hash) {
        refuse(record.line, "the password could not be hashed (out of memory)");
        continue;
      }
      user.passwordHash = *hash;
      if (m_store.AddUser(user) != StoreStatus::Ok) {
        refuse(record.line, "user '" + shownName + "' could not be added");
        continue;
      }
      report(record.line, "user '" + shownName + "' added");
      ++added;
    }
  }
  // The file is closed only when it was opened above; a failure to close still fails the command
  // after all the users were added.
  if (needsPasswords && !dryRun) {
    if (std::string error = passwords.Close(); !error.empty()) return Fail(error);
  }
  m_out << (dryRun ? "Would add " : "Added ") << added << " users; " << present
        << " were there already; " << refused << " lines refused\n";
  if (needsPasswords && !dryRun) m_out << "Generated passwords are in " << passwordsPath << "\n";
  // Any refused line makes the exit code 1, even when other users were added; users who were
  // already there do not count as refused.
  return refused > 0 ? 1 : 0;
}

}  // namespace orvane::server
