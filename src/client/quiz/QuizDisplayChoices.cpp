/*
 * Binds the View menu's two toggles to the session's settings: a toggle stores "1" or "0", then
 * both choices are reapplied from what is stored.
 */
#include "client/quiz/QuizDisplayChoices.h"

#include <QAction>
#include <QSignalBlocker>

#include "client/quiz/QuizForm.h"
#include "client/session/ClientSession.h"

namespace orvane::client {
namespace {

// "Larger Text" scales every text of the window by this much.
constexpr double kLargerTextScale = 1.3;

const QString kLargerTextSetting = "TestWindowLargerText";
const QString kHighContrastSetting = "TestWindowHighContrast";

void Apply(QuizForm& form, ClientSession& session) {
  const bool larger = session.GetSetting(kLargerTextSetting) == "1";
  const bool contrast = session.GetSetting(kHighContrastSetting) == "1";
  // The blockers keep setChecked from firing toggled again, which would reenter the handler and
  // store the setting a second time.
  const QSignalBlocker blockLarger(form.largerText);
  const QSignalBlocker blockContrast(form.highContrast);
  form.largerText->setChecked(larger);
  form.highContrast->setChecked(contrast);
  form.ApplyTextScale(larger ? kLargerTextScale : 1.0);
  form.ApplyHighContrast(contrast);
}

}  // namespace

void KeepDisplayChoices(QuizForm& form, ClientSession& session, QObject* context) {
  for (const auto& [action, setting] : {std::pair{form.largerText, kLargerTextSetting},
                                        std::pair{form.highContrast, kHighContrastSetting}}) {
    QObject::connect(action, &QAction::toggled, context,
                     [&form, &session, setting = setting](bool on) {
                       session.SetSetting(setting, on ? "1" : "0");
                       Apply(form, session);
                     });
  }
  // Applied once here so the window opens with the stored choices before any toggle.
  Apply(form, session);
}

}  // namespace orvane::client
