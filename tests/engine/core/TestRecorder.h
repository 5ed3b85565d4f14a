#pragma once
// A test-only behaviour that writes each of its steps into the runtime's log, so a test can
// read back what ran and in which order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace orc::test {

/// Logs "<label> <step>" for its creation, start-up, physics, contact, frame and "Ping" steps.
/// Tests hang extra work on the hooks; the hooks are not fields, so copies do not carry them.
class TestRecorder : public Behaviour {
public:
    std::string label;          ///< Written before each step; the object's name when empty.
    int32_t value = 0;          ///< A field tests change on a copy before its start-up.
    std::vector<float> numbers; ///< A list field, to see copies deep.
    ObjectRef other;            ///< An object reference, inside or outside a copied tree.
    Ref<BoxCollider> peer;      ///< A component reference, inside or outside a copied tree.
    static void declare(TypeBuilder<TestRecorder>& b);

    std::function<void(TestRecorder&)> onAwake;              ///< Runs after the creation step is logged.
    std::function<void(TestRecorder&)> onUpdate;             ///< Runs after the frame step is logged.
    std::function<void(TestRecorder&)> onFixed;              ///< Runs after the physics step is logged.
    std::function<void(TestRecorder&, Collider&)> onContact; ///< Runs after a contact is logged.

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTrigger(Collider& other) override;
    /// Message handler: logs "<label> Ping <int argument>".
    void Ping(const MessageArg& arg);

    /// The label, or the object's name.
    std::string who() const;

private:
    void note(const std::string& step);
};

} // namespace orc::test
