/*
 * Checks SettingsStore, which is rooted in a given folder and keeps user values and machine values
 * in two INI files under the user and system subfolders. A new store on the same folder reads back
 * what an earlier one wrote. Missing keys and values that are not text read as empty, while
 * numbers read as their text. When the machine file cannot be written, machine writes go into the
 * user file, and ReadMachine still returns them.
 */
#include "client/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace orvane::client {
namespace {

TEST(SettingsStoreTest, UserAndMachineValuesAreKeptApartAndSurviveARestart) {
  QTemporaryDir folder;
  {
    SettingsStore store(folder.path());
    store.WriteUser("LastUser", "ann");
    store.WriteMachine("LastServer", "exam:1300");
    // With a writable machine store, a machine value is not seen through ReadUser.
    EXPECT_EQ(store.ReadUser("LastServer"), "");
  }
  // A second store on the same folder, built after the first is destroyed, reads both values, so
  // they reached the files by then.
  const SettingsStore again(folder.path());
  EXPECT_EQ(again.ReadUser("LastUser"), "ann");
  EXPECT_EQ(again.ReadMachine("LastServer"), "exam:1300");
  EXPECT_EQ(again.ReadUser("Missing"), "");
  EXPECT_TRUE(QFile::exists(folder.path() + "/user/Corbelwyn Inc/Orvane.ini"));
  EXPECT_TRUE(QFile::exists(folder.path() + "/system/Corbelwyn Inc/Orvane.ini"));
}

TEST(SettingsStoreTest, TextsWithSeparatorsComeBackWhole) {
  QTemporaryDir folder;
  SettingsStore store(folder.path());
  for (const QString& value :
       {QString("a, b"), QString("x=y;z"), QString(" padded "), QString::fromUtf8("Café")}) {
    store.WriteUser("LastTest", value);
    // A fresh store reads each value from the file rather than from the writer's memory; commas,
    // equals signs, semicolons, outer spaces and non-ASCII text all come back unchanged.
    EXPECT_EQ(SettingsStore(folder.path()).ReadUser("LastTest"), value);
  }
}

TEST(SettingsStoreTest, ValuesOfAnotherKindReadAsEmptyAndNumbersAsText) {
  QTemporaryDir folder;
  {
    // Writes straight into the user store's INI path with QSettings, to plant values of types the
    // store itself never writes.
    QSettings raw(folder.path() + "/user/Corbelwyn Inc/Orvane.ini", QSettings::IniFormat);
    raw.setValue("List", QStringList{"a", "b"});
    raw.setValue("Number", 42);
  }
  const SettingsStore store(folder.path());
  // A string list reads as empty, while the integer 42 reads as the text "42".
  EXPECT_EQ(store.ReadUser("List"), "");
  EXPECT_EQ(store.ReadUser("Number"), "42");
}

TEST(SettingsStoreTest, AMachineStoreThatCannotBeWrittenFallsBackToTheUsersStore) {
  QTemporaryDir folder;
  // A file where the machine store's folder should be makes every write to it fail.
  QFile blocker(folder.path() + "/system");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  {
    SettingsStore store(folder.path());
    store.WriteMachine("LastServer", "exam:1300");
    store.WriteUser("LastUser", "ann");
  }
  // The address a student typed is remembered for him when the machine store is root's.
  const SettingsStore again(folder.path());
  EXPECT_EQ(again.ReadMachine("LastServer"), "exam:1300");
  // The machine value was written into the user store, which is why ReadUser finds it as well.
  EXPECT_EQ(again.ReadUser("LastServer"), "exam:1300");
  EXPECT_EQ(again.ReadUser("LastUser"), "ann");
}

}  // namespace
}  // namespace orvane::client
