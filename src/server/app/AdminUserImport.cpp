// The class-list import of AdminCommands: users from a CSV file with a header row.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/util/CsvText.h"
#include "server/app/AdminCommands.h"
#include "server/app/FileOutput.h"
#include "server/security/PasswordGenerator.h"
#include "server/security/PasswordHasher.h"
#include "server/service/accounts/AccountRules.h"

namespace orvane::server {
namespace {

// A line of the class list that passed every check, waiting to be added.
struct Admission {
  std::size_t line = 0;
  UserRecord user;
  std::string password;
  bool generated = false;
};

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int AdminCommands::ImportUsers(const std::string& csvPath, const std::string& passwordsPath,
                               bool dryRun) {
  std::ifstream file(csvPath, std::ios::binary);
  if (!file) return Fail("Cannot read " + csvPath + ": " + std::strerror(errno));
  std::ostringstream text;
  text << file.rdbuf();
  const CsvTable table = ReadCsv(text.str());
  if (table.unclosedQuoteLine) {
    return Fail(csvPath + ": line " + std::to_string(*table.unclosedQuoteLine) +
                ": a quoted field is never closed");
  }
  if (table.records.empty()) return Fail(csvPath + ": empty; expected a header row");

  // The header names the columns, in any order and letter case.
  std::map<std::string, std::size_t> columns;
  const std::vector<std::string>& header = table.records.front().fields;
  for (std::size_t i = 0; i < header.size(); ++i) columns[Lower(Trimmed(header[i]))] = i;
  for (const char* required : {"name", "alias", "group"}) {
    if (!columns.count(required)) {
      return Fail(csvPath +
                  ": line 1: the header row needs the columns name, alias, group "
                  "(and password, which may be left empty); '" +
                  required + "' is missing");
    }
  }
  auto field = [&columns](const CsvRecord& record, const std::string& column) {
    const auto found = columns.find(column);
    return found == columns.end() ? std::string() : record.fields[found->second];
  };

  // The report is printed in the order of the lines, whatever order they are decided in.
  std::map<std::size_t, std::string> report;
  bool refused = false;
  auto refuse = [&](std::size_t line, const std::string& reason) {
    report[line] = "refused: " + reason;
    refused = true;
  };
  auto printReport = [&] {
    for (const auto& [line, outcome] : report) m_out << "line " << line << ": " << outcome << "\n";
    return refused ? 1 : 0;
  };
  std::vector<Admission> admissions;
  std::set<std::string> namesInFile;
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    const CsvRecord& record = table.records[i];
    if (record.fields.size() != header.size()) {
      refuse(record.line, "expected " + std::to_string(header.size()) + " fields, found " +
                              std::to_string(record.fields.size()));
      continue;
    }
    Admission admission{
        record.line,
        UserRecord{field(record, "name"), field(record, "alias"), field(record, "group"), ""},
        field(record, "password"), false};
    if (admission.password.empty()) {
      admission.password = GeneratePassword();
      admission.generated = true;
    }
    const UserRecord& user = admission.user;
    std::string reason;
    for (const std::string& check :
         {CheckUserName(user.name), CheckAlias(user.alias), CheckPassword(admission.password)}) {
      if (reason.empty()) reason = check;
    }
    if (!reason.empty()) {
      refuse(record.line, reason);
    } else if (!m_store.FindGroup(user.group)) {
      refuse(record.line, "group '" + user.group + "' does not exist");
    } else if (m_store.FindUser(user.name)) {
      refuse(record.line, "user '" + user.name + "' exists already");
    } else if (!namesInFile.insert(Lower(user.name)).second) {
      refuse(record.line, "user '" + user.name + "' is named twice in the file");
    } else {
      admissions.push_back(std::move(admission));
    }
  }

  std::string passwordList = CsvLine({"name", "alias", "password"});
  bool anyGenerated = false;
  for (const Admission& admission : admissions) {
    if (!admission.generated) continue;
    anyGenerated = true;
    passwordList += CsvLine({admission.user.name, admission.user.alias, admission.password});
  }
  if (dryRun) {
    for (const Admission& admission : admissions)
      report[admission.line] = "user '" + admission.user.name + "' would be added";
    return printReport();
  }
  // The passwords are kept before anyone is added, so no account is left with a password
  // nobody knows.
  if (anyGenerated) {
    if (passwordsPath.empty()) {
      printReport();
      return Fail(
          "Some lines have no password; name a new file for the generated ones with "
          "--passwords FILE. Nobody was added.");
    }
    if (std::string error = WriteNewPrivateFile(passwordsPath, passwordList); !error.empty()) {
      printReport();
      return Fail(error + ". Nobody was added.");
    }
  }
  for (Admission& admission : admissions) {
    auto hash = PasswordHasher::Hash(admission.password, m_cost);
    if (!hash) {
      refuse(admission.line, "the password could not be hashed (out of memory)");
      continue;
    }
    admission.user.passwordHash = *hash;
    if (m_store.AddUser(admission.user) != StoreStatus::Ok) {
      refuse(admission.line, "user '" + admission.user.name + "' could not be added");
      continue;
    }
    report[admission.line] = "user '" + admission.user.name + "' added";
  }
  const int code = printReport();
  if (anyGenerated) m_out << "Generated passwords are in " << passwordsPath << "\n";
  return code;
}

}  // namespace orvane::server
