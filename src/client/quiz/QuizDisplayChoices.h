#pragma once

class QObject;

namespace orvane::client {

class ClientSession;
class QuizForm;

/// Keeps the View menu's "Larger Text" and "High Contrast" as the student's own settings: the
/// test window opens as he chose last, and each change applies at once and is stored.
void KeepDisplayChoices(QuizForm& form, ClientSession& session, QObject* context);

}  // namespace orvane::client
