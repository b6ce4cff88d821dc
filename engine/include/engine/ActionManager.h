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
    // Stops the action (not running: nothing); safe from the action's own call-back.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // The first running action of the target with the tag; none: nothing.
    void removeActionByTag(int tag, Node* target);
    // The first running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    // Actions running on the target, those waiting for their first step included.
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    // Opens a frame: an action run from here until the end of the frame's
    // tick (from an update, a timer or an action call-back) is first advanced
    // in the next frame, like one run between frames (at set-up or from input).
    void beginFrame() { frameOpen_ = true; }
    // Advances the actions of every ticking target (on stage and not paused),
    // in order of running; finished actions are stopped and dropped. Closes
    // the frame.
    void tick(float dt);
    // Stops and drops every action (the engine is being reset).
    void reset();

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;  // keeps the node alive while its action runs
        bool dead;
        bool fresh;  // run during the current frame: waits for the next one
    };
    std::vector<Entry> entries_;
    bool ticking_ = false;
    bool frameOpen_ = false;
};

}  // namespace eng
