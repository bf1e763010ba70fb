/*
 * Registers the script functions for numbered custom dialogs and the two host custom buttons; each
 * passes its arguments to the engine and returns an empty string, except LastButtonCreated, which
 * reads the runtime value that DialogButtonCreate and SetCustomButton set.
 */
#include "core/script/DialogFunctions.h"

#include "core/script/ScriptEngine.h"
#include "core/script/ScriptFunctions.h"

namespace orvane {

namespace {

using Args = ScriptArguments;

}  // namespace

void AddDialogFunctions(ScriptFunctions& functions) {
  functions.Add("DialogClear", [](ScriptEngine& e, const Args& a, bool&) {
    // A dialog argument that is not a number throws a ScriptError from Whole.
    e.ClearCustomDialog(a.Whole(0));
    return std::string();
  });
  // The state comes first here, the dialog second.
  functions.Add("DialogState", [](ScriptEngine& e, const Args& a, bool&) {
    e.ShowCustomDialog(a.Whole(1), a.At(0));
    return std::string();
  });
  functions.Add("DialogTitle", [](ScriptEngine& e, const Args& a, bool&) {
    e.CustomDialogTitle(a.Whole(0), a.Unquoted(1));
    return std::string();
  });
  functions.Add("DialogButtonCreate", [](ScriptEngine& e, const Args& a, bool&) {
    e.CreateButtonDialog(a.Whole(0), a.Unquoted(1));
    return std::string();
  });
  functions.Add("SetCustomButton", [](ScriptEngine& e, const Args& a, bool&) {
    const std::string caption = a.Unquoted(1);
    const std::string& button = a.At(0);
    // The button number is compared as written, so "01" or "3" does nothing and raises no error.
    if (button == "1" || button == "2") {
      e.Host().ShowCustomButton(button == "1" ? 1 : 2, caption);
      e.SetRuntimeValue("LastButton", "Custom" + button);
    }
    return std::string();
  });
  functions.Add("LastButtonCreated", [](ScriptEngine& e, const Args&, bool&) {
    return e.GetRuntimeValue("LastButton");
  });
}

}  // namespace orvane
