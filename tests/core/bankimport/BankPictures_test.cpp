// The pictures a question file carries become the test's pictures, named after the test and
// shown beside their question; one that cannot be had is named in the report with the reason.
#include <gtest/gtest.h>

#include "core/bankimport/BankImport.h"
#include "core/util/TextUtil.h"

namespace orvane {
namespace {

// A PNG's signature and first chunk header, and the same in base64.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::string kPictureBase64 = "iVBORw0KGgoAAAANSUhEUg==";

// A true/false question named Cell whose right answer is true. The given piece goes between the
// name and the answers, so each case supplies the question text and its picture elements.
std::string MoodleQuiz(const std::string& question) {
  return "<?xml version=\"1.0\"?><quiz><question "
         "type=\"truefalse\"><name><text>Cell</text></name>" +
         question +
         "<answer fraction=\"100\"><text>true</text></answer>"
         "<answer fraction=\"0\"><text>false</text></answer></question></quiz>";
}

// One question file and what its import must show.
struct PictureCase {
  const char* name;
  std::string file;
  // The picture the question shows, empty for none, and its report's changes.
  std::string picture;
  std::vector<std::string> changes;
};

void PrintTo(const PictureCase& picture, std::ostream* out) {
  *out << picture.name;
}

class EmbeddedPictures : public ::testing::TestWithParam<PictureCase> {};

// The prefix bio leads every written picture's name. The loop keeps the last record line, the one
// question's. A question without a picture still ends its record with '|', so the ending check
// ties the picture to the record's last field.
TEST_P(EmbeddedPictures, BecomeTheTestsPicturesBesideTheirQuestion) {
  const PictureCase& sample = GetParam();
  const BankImport imported = ImportQuestionBank(sample.file, nullptr, "bank", "bio");
  ASSERT_EQ(imported.error, "");
  ASSERT_FALSE(imported.reports.empty());
  EXPECT_EQ(imported.reports[0].changes, sample.changes);
  std::string record;
  for (const std::string& line : Split(imported.written.document, "\r\n")) {
    if (!line.empty() && !line.starts_with("{")) record = line;
  }
  EXPECT_TRUE(record.ends_with("|" + sample.picture)) << record;
  // Either no picture is written at all, or exactly one, under the name the record shows and with
  // the bytes decoded unchanged.
  if (sample.picture.empty()) {
    EXPECT_TRUE(imported.written.pictures.empty());
  } else {
    ASSERT_EQ(imported.written.pictures.size(), 1u);
    EXPECT_EQ(imported.written.pictures[0].name, sample.picture);
    EXPECT_EQ(imported.written.pictures[0].bytes, kPicture);
  }
}

// The reference @@PLUGINFILE@@/cell%20view.png is percent-decoded and matched to the file element
// 'cell view.png', and its space becomes '_' in bio-cell_view.png. A name taken from an image
// element is kept as it is. A data address without a name becomes 'picture' with the extension of
// its type. A reference without a file, damaged data or a second picture each give a change line
// and no extra picture, and the first picture stays.
INSTANTIATE_TEST_SUITE_P(
    BankImport, EmbeddedPictures,
    ::testing::Values(
        PictureCase{"MoodleFileOfTheQuestionText",
                    MoodleQuiz("<questiontext format=\"html\"><text><![CDATA[<p>Is this a cell? "
                               "<img src=\"@@PLUGINFILE@@/cell%20view.png\"></p>]]></text>"
                               "<file name=\"cell view.png\" path=\"/\" encoding=\"base64\">" +
                               kPictureBase64 + "</file></questiontext>"),
                    "bio-cell_view.png",
                    {}},
        PictureCase{"MoodleOldExportBesideTheText",
                    MoodleQuiz("<questiontext><text>Is this a cell?</text></questiontext>"
                               "<image>cell.png</image><image_base64>" +
                               kPictureBase64 + "</image_base64>"),
                    "bio-cell.png",
                    {}},
        PictureCase{"MoodleOldExportInsideTheImage",
                    MoodleQuiz("<questiontext><text>Is this a cell?</text></questiontext>"
                               "<image><image_base64>data:image/png;base64," +
                               kPictureBase64 + "</image_base64></image>"),
                    "bio-picture.png",
                    {}},
        PictureCase{"MoodleFileTheTextDoesNotHold",
                    MoodleQuiz("<questiontext format=\"html\"><text><![CDATA[<p>Is this a cell? "
                               "<img src=\"@@PLUGINFILE@@/gone.png\"></p>]]></text>"
                               "</questiontext>"),
                    "",
                    {"the picture 'gone.png' is left out: the file does not hold it"}},
        PictureCase{"MoodleDataCutShort",
                    MoodleQuiz("<questiontext><text>Is this a cell?</text></questiontext>"
                               "<image><image_base64>data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP"
                               "</image_base64></image>"),
                    "",
                    {"an embedded picture is left out: its base64 data is damaged or cut short"}},
        PictureCase{"GiftHtmlWithADataAddress",
                    "::Cell::[html]<p>Is this a cell?</p><img src=\"data:image/png;base64," +
                        kPictureBase64 + "\">{T}\n",
                    "bio-picture.png",
                    {}},
        PictureCase{"GiftTwoPicturesKeepTheFirst",
                    "::Cell::[html]<img src=\"data:image/png;base64," + kPictureBase64 +
                        "\"><img src=\"data:image/png;base64," + kPictureBase64 + "\">{T}\n",
                    "bio-picture.png",
                    {"the picture 'data:image/png;base64," + kPictureBase64 +
                     "' is left out: a question shows one picture"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
