#pragma once

#include "FakeScriptHost.h"
#include "VirtualClockLoop.h"
#include "core/script/ScriptEngine.h"
#include "core/script/ScriptError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::test {

/// An engine on a fake test window and a virtual clock, with helpers to load triggers and
/// variables the way the test loader does.
class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture() : engine(host, loop, [this] { return nextDraw; }) {
    engine.SetTriggersActive(true);
    engine.TestWindowOpened();
    engine.BeginTestLoad();
  }

  /// A trigger line: name, flags, and the three lists each joined by "|".
  static std::string TriggerLine(const std::string& name, const std::string& flags,
                                 const std::string& events, const std::string& conditions,
                                 const std::string& actions) {
    return "{TRIGGER}|:|" + name + "|:||:|" + flags + "|:|" + events + "|:|" + conditions + "|:|" +
           actions + "|:|";
  }

  void Load(const std::vector<std::string>& triggerLines,
            const std::vector<std::string>& variableLines = {}) {
    for (const std::string& line : variableLines) engine.PhraseVariables(line);
    engine.PhraseTriggers(triggerLines);
    engine.RegisterTimerEvents();
  }

  /// Evaluates a script as an action would, with its own wait report.
  std::string Evaluate(const std::string& script) {
    bool waitReport = false;
    return engine.EvaluateScript(script, waitReport);
  }

  /// Whether evaluating the script fails.
  bool Fails(const std::string& script) {
    try {
      Evaluate(script);
    } catch (const ScriptError&) {
      return true;
    }
    return false;
  }

  FakeScriptHost host;
  VirtualClockLoop loop;
  double nextDraw = 0.0;
  ScriptEngine engine;
};

}  // namespace orvane::test
