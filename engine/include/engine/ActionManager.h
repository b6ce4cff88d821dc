// The action manager: the running actions of every node.
#pragma once

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Ref.h"

#include <cstddef>
#include <vector>

namespace eng {

// Keeps the running actions of every node and advances them each frame.
class ActionManager {
public:
    // Retains the action and binds it to the target, restarting it if it already runs.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    // Advances the actions of every ticking target (on stage and not paused),
    // in order of running; finished actions are stopped and dropped.
    void tick(float dt);
    void reset();

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;  // keeps the node alive while its action runs
        bool dead;
        bool fresh;
    };
    std::vector<Entry> entries_;
    bool ticking_ = false;
};

}  // namespace eng
