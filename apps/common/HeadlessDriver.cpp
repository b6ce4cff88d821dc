/*
 * Each parsed command becomes one or more calls here: run() picks the call by the command's kind,
 * and the headless platform does the work, except that records and game lines go to GameHooks.
 * Downs, moves, ups, taps and drags also store where they left the touch, and runMoves() starts
 * from that point. A command that fails returns false with its reason in `error`, prefixed by the
 * command's name.
 */
#include "HeadlessDriver.h"

#include "App/GameHooks.h"
#include "Managers/ZVNGameManager.h"

#include "platform/headless/HeadlessPlatform.h"

namespace tobrix {

using Kind = ScriptCommand::Kind;

// Keep this list in step with the cases of run(): a kind missing there falls to its default, which
// does nothing and still reports success.
bool HeadlessDriver::drives(Kind kind)
{
    switch (kind) {
        case Kind::Wait:
        case Kind::Frames:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
        case Kind::Tap:
        case Kind::Drag:
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
        case Kind::Step:
        case Kind::Records:
        case Kind::Game:
        case Kind::Moves:
            return true;
        default:
            return false;
    }
}

void HeadlessDriver::touch(Kind kind, eng::Point at)
{
    if (kind == Kind::Down) platform_.touchDown(at);
    if (kind == Kind::Move) platform_.touchMove(at);
    if (kind == Kind::Up) platform_.touchUp(at);
    lastTouch_ = at;
    touched_ = true;
}

bool HeadlessDriver::runMoves(const ScriptCommand& command, std::string& error)
{
    std::int64_t x = 0, y = 0;
    // Packed moves hold only differences, so without an earlier touch there is no point to add
    // them to. The check comes before any frame runs.
    if (!touched_ || !onMoveGrid(lastTouch_, x, y)) {
        error = "moves: the touch's last point is not on the eighth-pixel grid the moves start from";
        return false;
    }
    for (const PackedMove& move : command.moves) {
        // The frames come first, since a move's count is of the frames run before it.
        platform_.step(static_cast<int>(move.frames));
        // The position is summed in whole grid units, so no rounding builds up: from x = 10.5,
        // which is 84, a dx of 3 gives 87, or 10.875.
        x += move.dx;
        y += move.dy;
        touch(Kind::Move, fromMoveGrid(x, y));
    }
    return true;
}

bool HeadlessDriver::run(const ScriptCommand& c, std::string& error)
{
    switch (c.kind) {
        case Kind::Wait:
            platform_.advance(c.seconds);
            return true;
        case Kind::Frames:
            platform_.step(c.frames);
            return true;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            touch(c.kind, c.from);
            return true;
        case Kind::Cancel:
            platform_.touchCancel();
            return true;
        case Kind::Tap:
            platform_.tap(c.from);
            lastTouch_ = c.from;
            touched_ = true;
            return true;
        case Kind::Drag:
            platform_.drag(c.from, c.to, c.seconds);
            // A drag leaves the touch at its end point, so that is where following moves go on
            // from.
            lastTouch_ = c.to;
            touched_ = true;
            return true;
        case Kind::Back:
            platform_.backKey();
            return true;
        case Kind::Background:
            platform_.enterBackground();
            return true;
        case Kind::Foreground:
            platform_.enterForeground();
            return true;
        case Kind::Step:
            platform_.setDt(static_cast<float>(c.seconds));
            return true;
        case Kind::Records:
            // An empty string from GameHooks means success; anything else is the reason.
            error = GameHooks::setRecords(c.text);
            if (!error.empty()) error = "records: " + error;
            return error.empty();
        case Kind::Game:
            // Any mode text other than "short" starts an endless game.
            error = GameHooks::startGame(c.text == "short" ? kGameModeShort : kGameModeEndless, c.seed, c.skip);
            if (!error.empty()) error = "game: " + error;
            return error.empty();
        case Kind::Moves:
            return runMoves(c, error);
        default:
            return true;
    }
}

}  // namespace tobrix
