#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

// Client tests drive real windows; they run without a display on Qt's offscreen platform,
// also when test discovery starts the program outside the test environment.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
