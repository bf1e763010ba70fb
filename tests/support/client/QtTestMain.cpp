#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

namespace {

// The offscreen platform reports, for every window of fixed size, that it cannot pass size hints
// on; the notice says nothing about the program and would bury the test output.
QtMessageHandler g_previousHandler = nullptr;

void QuietMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("does not support propagateSizeHints")) return;
  if (g_previousHandler != nullptr) g_previousHandler(type, context, text);
}

}  // namespace

// Client tests drive real windows; they run without a display on Qt's offscreen platform,
// also when test discovery starts the program outside the test environment.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_previousHandler = qInstallMessageHandler(QuietMessageHandler);
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
