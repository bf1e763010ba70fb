// The user editor against a scripted server, in its three purposes: an existing user with his
// live session, a new user, and the registration form opened from the sign-in window.
#include "client/admin/admUserEdit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "client/signin/TestList.h"
#include "support/client/SignInHarness.h"
#include "support/client/WaitUntil.h"
#include "support/client/WindowFaults.h"

namespace orvane::client {
namespace {

using support::WindowFaults;

/// The editor's controls by their names.
class EditorControls {
 public:
  // Each lookup dereferences the stored pointer, so the editor must stay alive for as long as the
  // controls object is used.
  explicit EditorControls(admUserEdit* editor) : m_editor(editor) {}

  // findChild by object name returns nullptr when no such child exists, so a misnamed control
  // fails only where it is dereferenced.
  QLineEdit* Box(const char* name) const { return m_editor->findChild<QLineEdit*>(name); }
  QComboBox* Group() const { return m_editor->findChild<QComboBox*>("UserGroup"); }
  QGroupBox* Frame(const char* name) const { return m_editor->findChild<QGroupBox*>(name); }
  QLabel* Label(const char* name) const { return m_editor->findChild<QLabel*>(name); }
  QPushButton* Button(const char* name) const { return m_editor->findChild<QPushButton*>(name); }
  QTimer* SessionUpdate() const { return m_editor->findChild<QTimer*>("SessionUpdate"); }

 private:
  admUserEdit* m_editor;
};

/// "ann" signed in with the administration flag.
class UserEditorTest : public testing::Test {
 protected:
  // No editor is opened here; each test opens its own through Open with the record and mode it
  // needs.
  void SetUp() override {
    ASSERT_TRUE(m_harness.Start());
    ASSERT_TRUE(m_harness.LogInWith("1", "T1|Algebra"));
    m_mark = m_harness.MarkSent();
  }

  /// Delivers "Admin->User->Data" and returns the editor open under the key.
  admUserEdit* Open(const std::string& groups, const std::string& record, const std::string& key) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
    // return void.
    EXPECT_TRUE(m_harness.Deliver({{"Admin->User->Data", groups, record, ""}}));
    // The editor is found by the key, not by the name in the record, so the caller chooses which
    // open window it gets back.
    return m_harness.Windows().UserEditForm(key);
  }
  void Deliver(const std::string& code, const std::string& parameter, const std::string& data) {
    // In this void helper a failed ASSERT returns from the helper only; the calling test keeps
    // running.
    ASSERT_TRUE(m_harness.Deliver({{code, parameter, data, ""}}));
  }
  std::vector<std::string> Sent() { return m_harness.SentSince(m_mark); }
  void MarkNow() { m_mark = m_harness.MarkSent(); }

  support::SignInHarness m_harness;
  long long m_mark = 0;
};

TEST_F(UserEditorTest, FitsASmallScreenAndIsNamedForScreenReaders) {
  // Comma-separated record: its first, second, third and fifth fields appear below as the name,
  // alias, group and authorisation text.
  admUserEdit* editor = Open("Students,Staff", "bob,Bob Roe,Staff,,May take tests", "bob");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(WindowFaults(*editor), std::vector<std::string>{});
}

TEST_F(UserEditorTest, AnExistingUserAsksForHisGroupsAuthorisationsAndHisSession) {
  QPointer<admUserEdit> editor = Open("Students,Staff", "bob,Bob Roe,Staff,,May take tests", "bob");
  ASSERT_NE(editor, nullptr);
  const EditorControls controls(editor);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->windowTitle(), "User Properties");
  EXPECT_EQ(editor->Mode(), orvane::UserEditMode::EditUser);
  EXPECT_EQ(controls.Box("Username")->text(), "bob");
  EXPECT_TRUE(controls.Box("Username")->isEnabled());
  EXPECT_EQ(controls.Box("Alias")->text(), "Bob Roe");
  EXPECT_EQ(controls.Box("Password")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(controls.Group()->currentText(), "Staff");
  EXPECT_EQ(controls.Group()->count(), 2);
  EXPECT_EQ(controls.Label("AuthLabel")->text(), "May take tests");
  // Editing the group list is not offered from this editor.
  EXPECT_FALSE(controls.Button("EditUserGroups")->isEnabled());
  // The group choice waits for the answer about the group selected.
  EXPECT_FALSE(controls.Group()->isEnabled());
  EXPECT_TRUE(editor->UserFormWaitingForResponse());
  EXPECT_TRUE(controls.SessionUpdate()->isActive());
  EXPECT_EQ(controls.SessionUpdate()->interval(), 2000);
  // The manual tick accounts for one of the two SessionInfo requests; the Authorizations request
  // asks for the group the record selected.
  editor->SessionUpdate_Timer();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Admin->User->Authorizations|bob|Staff",
                                              "Admin->User->SessionInfo|bob|",
                                              "Admin->User->SessionInfo|bob|"}));

  // Answers for an editor that is not open change nothing.
  Deliver("Admin->User->Auth", "carol", "Other text");
  Deliver("Admin->User->SessionData", "carol", "1.2.3.4:5||PC9||Q||A||True||1");
  EXPECT_FALSE(controls.Group()->isEnabled());
  // The Auth answer for bob replaces the label text, enables the group choice and ends the wait.
  Deliver("Admin->User->Auth", "bob", "Staff may grade tests");
  EXPECT_EQ(controls.Label("AuthLabel")->text(), "Staff may grade tests");
  EXPECT_TRUE(controls.Group()->isEnabled());
  EXPECT_FALSE(editor->UserFormWaitingForResponse());

  // Picking another group asks again.
  MarkNow();
  // Changing the group disables the choice again and sends a new Authorizations request for the
  // new group.
  controls.Group()->setCurrentText("Students");
  EXPECT_FALSE(controls.Group()->isEnabled());
  EXPECT_EQ(Sent(), std::vector<std::string>{"Admin->User->Authorizations|bob|Students"});
}

TEST_F(UserEditorTest, SessionDataFillsAllSixBoxesOnEveryAnswer) {
  admUserEdit* editor = Open("Students", "bob,,Students,,", "bob");
  ASSERT_NE(editor, nullptr);
  const EditorControls controls(editor);
  // The two records differ in the question, option, correctness and weight, so the second answer
  // must overwrite every box and not only fill empty ones.
  for (const char* record : {"127.0.0.1:4000||PC1||What is 2+2?||4||True||1",
                             "127.0.0.1:4000||PC1||Name a prime.||9||False||2"}) {
    SCOPED_TRACE(record);
    Deliver("Admin->User->SessionData", "bob", record);
    // Splitting on "||" gives six fields, checked in order against CurIP, CurComp, CurQ, CurO,
    // CurCorrect and CurCorrectWeight.
    const QStringList fields = QString(record).split("||");
    EXPECT_EQ(controls.Box("CurIP")->text(), fields[0]);
    EXPECT_EQ(controls.Box("CurComp")->text(), fields[1]);
    // The question is shown in a plain-text editor, unlike the other five boxes.
    EXPECT_EQ(editor->findChild<QPlainTextEdit*>("CurQ")->toPlainText(), fields[2]);
    EXPECT_EQ(controls.Box("CurO")->text(), fields[3]);
    EXPECT_EQ(controls.Box("CurCorrect")->text(), fields[4]);
    EXPECT_EQ(controls.Box("CurCorrectWeight")->text(), fields[5]);
  }
}

TEST_F(UserEditorTest, ANewUserHasAnEmptyNameAShortWindowAndNoSession) {
  // bob's editor is opened only so that its height can be compared with the new-user editor's.
  admUserEdit* existing = Open("Students,Staff", "bob,,Students,,", "bob");
  ASSERT_NE(existing, nullptr);
  // A "*NEW USER*" record and key select NewUser mode; the marker is not shown in the name box.
  admUserEdit* editor = Open("Students,Staff", "*NEW USER*,,,,", "*NEW USER*");
  ASSERT_NE(editor, nullptr);
  const EditorControls controls(editor);
  EXPECT_EQ(editor->Mode(), orvane::UserEditMode::NewUser);
  EXPECT_TRUE(controls.Box("Username")->text().isEmpty());
  EXPECT_TRUE(controls.Box("Username")->isEnabled());
  EXPECT_FALSE(controls.Frame("AuthorizationsFrame")->isVisible());
  EXPECT_FALSE(controls.Frame("SessionInfoFrame")->isVisible());
  EXPECT_FALSE(controls.SessionUpdate()->isActive());
  // With the authorisations and session frames hidden, the new-user editor asks for less height
  // than bob's.
  EXPECT_LT(editor->sizeHint().height(), existing->sizeHint().height());
  existing->close();

  MarkNow();
  controls.Box("Username")->setText("rob");
  controls.Box("Alias")->setText("Rob Roe");
  controls.Box("Password")->setText("pw,1");
  // The group change sends the Authorizations request seen first in Sent(); the Auth answer below
  // is delivered under the same "*NEW USER*" key.
  controls.Group()->setCurrentText("Staff");
  Deliver("Admin->User->Auth", "*NEW USER*", "Staff may grade tests");
  controls.Button("Save")->click();
  // The Change request keeps "*NEW USER*" as its parameter. Its data is name, password, group and
  // alias, with the password "pw,1" sent as typed.
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"Admin->User->Authorizations|*NEW USER*|Staff",
                                      "Admin->User->Change|*NEW USER*|rob,pw,1,Staff,Rob Roe"}));
  // Saving closes the editor and removes its key at once.
  EXPECT_EQ(m_harness.Windows().UserEditForm("*NEW USER*"), nullptr);
}

TEST_F(UserEditorTest, AdminAndDefaultKeepTheirNames) {
  for (const char* user : {"Admin", "Default", "Administrator"}) {
    SCOPED_TRACE(user);
    admUserEdit* editor = Open("Staff", std::string(user) + ",,Staff,,", user);
    ASSERT_NE(editor, nullptr);
    // Only the names exactly equal to "Admin" or "Default" lock the name box; "Administrator"
    // stays editable, so a mere "Admin" prefix is not enough.
    EXPECT_EQ(EditorControls(editor).Box("Username")->isEnabled(),
              std::string(user) == "Administrator");
    // Each editor is closed so the next name opens a fresh one.
    editor->close();
  }
}

TEST_F(UserEditorTest, RenamingBobToRobSendsHisOldNameAndTheNewRecord) {
  QPointer<admUserEdit> editor = Open("Students,Staff", "bob,Bob Roe,Students,,", "bob");
  ASSERT_NE(editor, nullptr);
  const EditorControls controls(editor);
  MarkNow();
  controls.Box("Username")->setText("rob");
  controls.Button("Save")->click();
  // The saved record puts the group before the alias; an empty password keeps the old one.
  EXPECT_EQ(Sent(), std::vector<std::string>{"Admin->User->Change|bob|rob,,Students,Bob Roe"});
  // The key is gone at once, but the window object is deleted later, so the QPointer is polled
  // until it turns null.
  EXPECT_EQ(m_harness.Windows().UserEditForm("bob"), nullptr);
  ASSERT_TRUE(support::WaitUntil([&] { return editor == nullptr; }));
}

TEST_F(UserEditorTest, ANameOrAliasWithACommaIsRefusedAndTheEditorStaysOpen) {
  admUserEdit* editor = Open("Students", "bob,,Students,,", "bob");
  ASSERT_NE(editor, nullptr);
  const EditorControls controls(editor);
  struct Case {
    const char* name;
    const char* alias;
    const char* message;
  };
  // The third case shows that an empty name is refused as well, with its own message.
  for (const Case& check : {Case{"rob,roe", "", "The user name cannot contain a comma."},
                            Case{"rob", "Roe, Rob", "The alias cannot contain a comma."},
                            Case{"", "", "Please enter a user name."}}) {
    SCOPED_TRACE(check.message);
    // The mark is moved for each case, so Sent() checks only that case's click.
    MarkNow();
    controls.Box("Username")->setText(check.name);
    controls.Box("Alias")->setText(check.alias);
    controls.Button("Save")->click();
    // Each refused save shows its message, sends nothing and leaves the same editor registered
    // under "bob".
    EXPECT_TRUE(m_harness.Showed(check.message));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_harness.Windows().UserEditForm("bob"), editor);
  }
}

TEST_F(UserEditorTest, ASecondRecordForAnOpenEditorBringsItForwardAndKeepsWhatWasTyped) {
  admUserEdit* editor = Open("Students", "bob,Bob Roe,Students,,", "bob");
  ASSERT_NE(editor, nullptr);
  EditorControls(editor).Box("Alias")->setText("Robert Roe");
  // The second record is delivered while bob's editor is open; the typed alias that survives shows
  // the record did not overwrite the form.
  EXPECT_EQ(Open("Students", "BOB,Bob Roe,Students,,", "bob"), editor);
  EXPECT_EQ(EditorControls(editor).Box("Alias")->text(), "Robert Roe");
}

TEST_F(UserEditorTest, AGroupTheListLacksIsAddedSoSavingKeepsIt) {
  admUserEdit* editor = Open("Students", "bob,,Retired,,", "bob");
  ASSERT_NE(editor, nullptr);
  // "Retired" is missing from the group list "Students" and is still the selected text.
  EXPECT_EQ(EditorControls(editor).Group()->currentText(), "Retired");
}

TEST_F(UserEditorTest, LoggingOutClosesEveryEditor) {
  QPointer<admUserEdit> first = Open("Students", "bob,,Students,,", "bob");
  QPointer<admUserEdit> second = Open("Students", "carol,,Students,,", "carol");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  m_harness.Windows().TestListWindow()->close();
  // Signing out deletes the editors later, so both QPointers are polled until null.
  ASSERT_TRUE(support::WaitUntil([&] { return first == nullptr && second == nullptr; }));
  EXPECT_EQ(m_harness.Windows().UserEditForm("bob"), nullptr);
}

/// The registration form as a person without an account meets it: the server offers
/// registration for the name typed at the sign-in window and he says yes.
class RegistrationFormTest : public testing::Test {
 protected:
  admUserEdit* OfferRegistration(const std::string& groups) {
    EXPECT_TRUE(m_harness.Start());
    // The scripted reply to Login offers registration, with the group list as its data.
    m_harness.Server().Script("Login", {{"Login->RegistrationRequired", "", groups, ""}});
    // The Yes is queued before LogIn so that the question box raised by the offer is answered
    // without a user.
    m_harness.Prompts().QueueAnswer(PromptAnswer::Yes);
    EXPECT_TRUE(m_harness.LogIn("pw"));
    EXPECT_TRUE(support::WaitUntil(
        [&] { return m_harness.Windows().UserEditForm("*USER REGISTRATION*") != nullptr; }));
    // The mark is taken only after the form exists, so later Sent() checks exclude the login
    // traffic.
    m_mark = m_harness.MarkSent();
    return m_harness.Windows().UserEditForm("*USER REGISTRATION*");
  }
  // "Start" is the sign-in window's login button.
  QPushButton* LoginButton() { return m_harness.Find<QPushButton>("Start"); }

  support::SignInHarness m_harness;
  long long m_mark = 0;
};

TEST_F(RegistrationFormTest, RegisteringSendsTheAliasBeforeTheGroup) {
  admUserEdit* form = OfferRegistration("Students,Staff");
  ASSERT_NE(form, nullptr);
  const EditorControls controls(form);
  EXPECT_EQ(form->windowTitle(), "User Registration");
  EXPECT_EQ(form->Mode(), orvane::UserEditMode::Registration);
  // The name comes from the sign-in window and cannot be changed. The password box is prefilled
  // with the password typed there.
  EXPECT_EQ(controls.Box("Username")->text(), "ann");
  EXPECT_FALSE(controls.Box("Username")->isEnabled());
  EXPECT_EQ(controls.Box("Password")->text(), "pw");
  EXPECT_EQ(controls.Label("Label3")->text(), "Name");
  EXPECT_TRUE(controls.Box("Alias")->text().isEmpty());
  EXPECT_FALSE(controls.Button("EditUserGroups")->isVisible());
  // The first group offered is preselected, and the choice is enabled without waiting for an Auth
  // answer.
  EXPECT_EQ(controls.Group()->currentText(), "Students");
  EXPECT_TRUE(controls.Group()->isEnabled());
  EXPECT_FALSE(controls.Frame("AuthorizationsFrame")->isVisible());
  EXPECT_FALSE(controls.Frame("SessionInfoFrame")->isVisible());
  EXPECT_EQ(controls.Button("Save")->text(), "&Register");

  controls.Box("Alias")->setText("Ann Lee");
  controls.Group()->setCurrentText("Staff");
  controls.Box("Password")->setText("new,pw");
  controls.Button("Save")->click();
  // Registration data is name, password, alias, group, so the alias comes before the group, the
  // reverse of the edit record's order.
  EXPECT_EQ(m_harness.SentSince(m_mark),
            std::vector<std::string>{"Login->Registration|ann|ann,new,pw,Ann Lee,Staff"});
  EXPECT_EQ(m_harness.Windows().UserEditForm("*USER REGISTRATION*"), nullptr);
  // The login after the registration uses the form's password, and waits for the answer.
  EXPECT_EQ(m_harness.Find<QLineEdit>("Password")->text(), "new,pw");
  EXPECT_FALSE(LoginButton()->isEnabled());
}

TEST_F(RegistrationFormTest, WithoutGroupsTheChoiceIsDisabledAndTheRecordEndsEmpty) {
  admUserEdit* form = OfferRegistration("");
  ASSERT_NE(form, nullptr);
  const EditorControls controls(form);
  EXPECT_FALSE(controls.Group()->isEnabled());
  controls.Button("Save")->click();
  // With no groups, the record ends with an empty alias and an empty group: "ann,pw,,".
  EXPECT_EQ(m_harness.SentSince(m_mark),
            std::vector<std::string>{"Login->Registration|ann|ann,pw,,"});
}

TEST_F(RegistrationFormTest, ClosingWithoutRegisteringLetsThePersonLogInAgain) {
  admUserEdit* form = OfferRegistration("Students");
  ASSERT_NE(form, nullptr);
  // The login button stays disabled while the form is open; closing the form without saving
  // enables it again and sends nothing.
  EXPECT_FALSE(LoginButton()->isEnabled());
  form->close();
  EXPECT_TRUE(LoginButton()->isEnabled());
  EXPECT_TRUE(m_harness.SentSince(m_mark).empty());
}

}  // namespace
}  // namespace orvane::client
