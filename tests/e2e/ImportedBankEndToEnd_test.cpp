// A teacher's questions from other systems go the whole way: `test import` converts a GIFT file,
// a Moodle XML export and a QTI 2.1 item into tests of the real server, a student takes each in
// the real client, and the gradebook holds the score the source file's own key gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ClientUnderTest.h"
#include "ServerProcess.h"
#include "TestTaker.h"
#include "support/client/QuizHarness.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {
namespace {

using support::WaitUntil;

// The sample files the importers' own tests read, copied from other projects with their
// licences (see the README beside them).
const std::filesystem::path kSamples =
    std::filesystem::path(ORVANE_SOURCE_DIR) / "tests" / "core" / "bankimport" / "fixtures";

struct ImportedBank {
  const char* name;
  const char* file;
  // The test's identifier: the file's name without its ending.
  QString testId;
  std::vector<Answer> answers;
  // The gradebook entry: identifier, name, points earned of points possible, kind.
  QString score;
};

// GIFT: four matching pairs share the first question's point, the sun question is worth one.
// Import makes every point four, so a pair is 1 and the sun question 4. One pair is matched
// wrongly: 3 of 4 for the matching question, 4 of 4 for the other.
const ImportedBank kGift{
    "Gift",
    "gift-format-examples.gift",
    "gift-format-examples",
    {Choose("Forum"), Choose("Choice"), Choose("Wiki"), Choose("Wiki"), Choose("The east.")},
    "gift-format-examples\tgift-format-examples\t7/8\tTestScore\n"};

// Moodle XML: twelve questions of one point (times four: 48), three matching questions of four
// pairs (12 pairs of 1) and the numerical one (4) make 64. The third true/false statement is
// false and is answered "True": 4 lost. 6 lies within the numerical key 5 with tolerance 1.
// The essays are asked, not scored; the description closing the file asks nothing, so the test
// is scored on the Next of the last essay.
const ImportedBank kMoodle{"MoodleXml",
                           "moodle-xml-mixed-types.xml",
                           "moodle-xml-mixed-types",
                           {
                               Choose("True"),
                               Choose("True"),
                               Choose("True"),
                               Choose("Newtons"),
                               Choose("kg * m/s"),
                               Choose("El Sistema Internacional"),
                               Choose("Puede ser mayor que la velocidad instantánea"),
                               Choose("Está formada por un soluto y un disolvente"),
                               Choose("Es constante"),
                               Type("H"),
                               Type("0"),
                               Type("18"),
                               Choose("H"),
                               Choose("Li"),
                               Choose("S"),
                               Choose("In"),
                               Choose("90 km/h"),
                               Choose("20 m/s"),
                               Choose("36 km/h"),
                               Choose("5 m/s"),
                               Choose("F"),
                               Choose("O"),
                               Choose("H"),
                               Choose("Li"),
                               Type("6"),
                               Type("Fui al cine."),
                               Type("Lei un libro."),
                           },
                           "moodle-xml-mixed-types\tMoodle QUIZ XML export\t60/64\tTestScore\n"};

// QTI 2.1: B, C and D are the correct response. Each of the five choices earns its share when
// ticked or left unticked as that says, so ticking the key and "None of the above" too earns
// four of five.
const ImportedBank kQti{
    "Qti21",
    "qti21-multiple-response-item.xml",
    "qti21-multiple-response-item",
    {Check({"Vincenzo Nibali", "Bradley Wiggins", "Chris Froome", "None of the above"})},
    "qti21-multiple-response-item\tQuestion 2\t4/5\tTestScore\n"};

void PrintTo(const ImportedBank& bank, std::ostream* out) {
  *out << bank.file;
}

class ImportedBankEndToEnd : public testing::TestWithParam<ImportedBank> {
 protected:
  void TearDown() override { support::QuizHarness::CloseReports(); }
};

TEST_P(ImportedBankEndToEnd, TakenInTheClientScoresAsTheSourceKeySays) {
  const ImportedBank& bank = GetParam();
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  const ServerProcess::CommandRun imported =
      server.Administer({"test", "import", QString::fromStdString((kSamples / bank.file).string()),
                         "--groups", "Students"});
  ASSERT_EQ(imported.exitCode, 0) << imported.output.toStdString();
  ASSERT_TRUE(imported.output.contains("Imported test " + bank.testId))
      << imported.output.toStdString();

  ClientUnderTest student(server.Address());
  ASSERT_TRUE(student.LogIn("student1", server.Password("student1")));
  ASSERT_TRUE(student.StartTest(bank.testId));
  TestTaker taker(student);
  taker.AnswerInOrder(bank.answers);
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_TRUE(WaitUntil([&] { return taker.Window() == nullptr; }));
  // A lost connection, the likeliest reason for a missing score, shows in the last box.
  ASSERT_TRUE(WaitUntil([&] { return !server.ScoresOf("student1").isEmpty(); }))
      << (student.Prompts().Texts().empty() ? std::string("no box was shown")
                                            : student.Prompts().Texts().back().toStdString());
  EXPECT_EQ(server.ScoresOf("student1").toStdString(), bank.score.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportedBankEndToEnd, testing::Values(kGift, kMoodle, kQti),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::e2e
