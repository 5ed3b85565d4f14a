/*
 * Turns engine callbacks into runtime log lines: each step goes through note, which puts who() in
 * front and logs. The creation, physics, contact and frame steps log first and then run the test's
 * hook if one is set, so a hook's own lines and effects come after. Ping is reachable by name
 * because declare registers it as a message.
 */
#include "tests/engine/core/TestRecorder.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace orc::test {

void TestRecorder::declare(TypeBuilder<TestRecorder>& b) {
    b.field("label", &TestRecorder::label)
        .field("value", &TestRecorder::value)
        .field("numbers", &TestRecorder::numbers)
        .field("other", &TestRecorder::other)
        .field("peer", &TestRecorder::peer)
        .message("Ping", &TestRecorder::Ping);
}

std::string TestRecorder::who() const { return label.empty() ? object()->name : label; }

void TestRecorder::note(const std::string& step) { runtime().log(who() + " " + step); }

void TestRecorder::awake() {
    note("awake");
    if (onAwake) onAwake(*this);
}

void TestRecorder::start() { note("start value=" + std::to_string(value)); }

void TestRecorder::update() {
    note("update");
    if (onUpdate) onUpdate(*this);
}

void TestRecorder::fixedUpdate() {
    note("fixed");
    if (onFixed) onFixed(*this);
}

void TestRecorder::onTrigger(Collider& other) {
    note("contact " + other.object()->name);
    if (onContact) onContact(*this, other);
}

// A message sent without an argument is logged as 0.
void TestRecorder::Ping(const MessageArg& arg) { note("Ping " + std::to_string(messageInt(arg))); }

ORC_COMPONENT(TestRecorder, "TestRecorder")

} // namespace orc::test
