/*
 * Drives one game frame by frame and distils it into a GameRecord. Log lines, sound calls, host
 * requests and the bot's touches all pass through one GameWatch, which stamps them with the frame
 * and keeps the facts that decide the ending. In each round of the main loop the bot acts, the
 * open level change is brought up to date, the platform steps one frame and the bot observes the
 * result. That order matters, because a drag can end the game before the frame runs.
 */
#include "GameRun.h"

#include <memory>

#include "App/ZVNApplication.h"
#include "Bot.h"
#include "Managers/ZVNGameManager.h"
#include "Parts/ZVNCatSprite.h"
#include "Platform/DesktopUtils.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "Strategy.h"
#include "engine/Director.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/TempFolder.h"

namespace {

// Matches the text as playGame's onCall passes it on, "sound: " prefix included, so the two must
// change together.
bool isVisitorCall(const std::string& line)
{
    return line.rfind("sound: playEffect game_crow.", 0) == 0 ||
           line.rfind("sound: playEffect game_chicken.", 0) == 0 || line.rfind("sound: playEffect game_fly.", 0) == 0;
}

// Reads the game's lines as they come: stamps them with the frame and keeps
// what decides how the game ended.
class GameWatch {
public:
    explicit GameWatch(GameRecord& record) : record_(record) {}

    void line(const std::string& text)
    {
        record_.log.push_back(std::to_string(frame) + " " + text);
        if (text.rfind("★スピードが上限を超えました：", 0) == 0) speedLimit_ = true;
        // Reads the flag before the last statement overwrites it, so a visitor gets the blame only
        // when its sound is the line directly before "awake". Any other line in between, even a
        // touch of the bot, clears the flag.
        if (text == "★ステータス：awake") wokenByVisitor_ = lastWasVisitorCall_;
        if (text == "★ステータス：preawake") stirs_++;
        if (text == "★ステータス：awake") wakes_++;
        lastWasVisitorCall_ = isVisitorCall(text);
    }

    // Meaningful only once play has stopped; a game still running is recorded as Cap by the
    // caller. The speed limit is tested first, and an uncaught end without it counts as time-up.
    Ending ending(const ZVNGameMainLayer& play) const
    {
        if (speedLimit_) return Ending::SpeedLimit;
        if (!play.getIsCaught()) return Ending::TimeUp;
        return wokenByVisitor_ ? Ending::Visitor : Ending::AwakeCat;
    }
    int stirs() const { return stirs_; }
    int wakes() const { return wakes_; }

    int frame = 0;

private:
    GameRecord& record_;
    bool speedLimit_ = false;
    bool wokenByVisitor_ = false;
    bool lastWasVisitorCall_ = false;
    int stirs_ = 0, wakes_ = 0;
};

// The capture that raised the level, followed until the finger lifts.
class LevelChangeWatch {
public:
    // Takes the current counts as a baseline, so that later only the moves, stirs and wakes after
    // the level change are charged to it.
    void begin(int level, const Bot& bot, int frame, const GameWatch& watch)
    {
        open_ = true;
        change_ = LevelChange{};
        change_.level = level;
        change_.dragFrame = frame - bot.downFrame();
        downFrame_ = bot.downFrame();
        moves_ = bot.moves();
        stirs_ = watch.stirs();
        wakes_ = watch.wakes();
    }
    // Before each frame: the change closes once the touch it came in is over
    // (lifted, or the game ended); what the frames in between did counts.
    void follow(const Bot& bot, const GameWatch& watch, bool gameEnded, std::vector<LevelChange>& out)
    {
        if (!open_) return;
        using O = LevelChange::Outcome;
        // The outcome only climbs, which relies on the enumerators running from mildest to worst.
        if (watch.stirs() > stirs_ && change_.outcome < O::Stirred) change_.outcome = O::Stirred;
        if (watch.wakes() > wakes_ && change_.outcome < O::Woke) change_.outcome = O::Woke;
        if (gameEnded) change_.outcome = O::Ended;
        change_.movesAfter = bot.moves() - moves_;
        // A different down frame means that the finger was lifted and put down again since the
        // last call, so the touch is over although a finger is down now.
        if (gameEnded || !bot.fingerDown() || bot.downFrame() != downFrame_) close(out);
    }
    void close(std::vector<LevelChange>& out)
    {
        if (!open_) return;
        out.push_back(change_);
        open_ = false;
    }

private:
    bool open_ = false;
    LevelChange change_;
    int downFrame_ = 0, moves_ = 0, stirs_ = 0, wakes_ = 0;
};

}  // namespace

GameRecord playGame(const GamePlan& plan, const RunLimits& limits)
{
    GameRecord record;
    record.plan = plan;
    // Negative marks a level as never reached; index 0 stays unused because levels count from 1.
    record.levelStart.fill(-1);
    GameWatch watch(record);

    const eng::TempFolder data("tobrix-balance");  // the game's stored settings, removed afterwards
    eng::HeadlessOptions options;
    options.seed = plan.seed;
    options.dataDir = data.path();
    auto platform = std::make_unique<eng::HeadlessPlatform>(options);
    platform->onLog = [&watch](const std::string& line) { watch.line(line); };
    platform->recordedAudio().onCall = [&watch](const std::string& call) { watch.line("sound: " + call); };
    DesktopUtils::sharedDesktopUtils()->onRequest = [&watch](const std::string& r) { watch.line("host: " + r); };
    auto app = std::make_unique<ZVNApplication>();
    platform->launch();

    // at() throws if the plan names a strategy outside the family.
    const Strategy& strategy = botFamily().at(static_cast<std::size_t>(plan.strategy));
    // The bot's own source, apart from the game's, so its draws do not move the game's.
    Bot bot(strategy, plan.seed ^ 0x9E3779B9u, platform->dt());
    bot.onTouch = [&watch](const std::string& line) { watch.line(line); };

    ZVNGameManager::sharedInstance()->setMode(static_cast<GameMode>(plan.mode));
    eng::RefPtr<ZVNGameScene> scene(ZVNGameScene::createSharedInstance());
    eng::Director::instance().replaceScene(scene.get());
    ZVNGameMainLayer* play = scene->getMainLayer();

    // The count goes up after the step, so lines logged during a step carry the number of frames
    // finished before it, starting at 0.
    auto runFrame = [&] {
        platform->step(1);
        ++watch.frame;
    };
    while (scene->getState() != kGameStatePlaying && watch.frame < 600) runFrame();

    LevelChangeWatch levelChange;
    // Starts at 0, below any real level, so the first frame records when level 1 began without
    // opening a level change.
    int level = 0;
    for (;;) {
        // A drag may end the game here (speed limit), a frame may end it (caught, time-up).
        if (play->getIsPlaying()) bot.act(*play, *platform, watch.frame);
        levelChange.follow(bot, watch, !play->getIsPlaying(), record.levelChanges);
        if (!play->getIsPlaying() || play->getTime() >= limits.maxPlaySeconds) break;
        runFrame();
        if (play->getLevel() != level) {
            level = play->getLevel();
            if (level >= 1 && level <= 11) record.levelStart[level] = play->getTime();
            // runFrame has already counted the frame that brought the capture, hence the minus
            // one. With the finger down at frame 100 and the capture in frame 112, the counter
            // reads 113 and dragFrame becomes 112 - 100 = 12.
            if (level > 1) levelChange.begin(level, bot, watch.frame - 1, watch);
        }
        bot.observe(*play, watch.frame);
    }
    levelChange.follow(bot, watch, !play->getIsPlaying(), record.levelChanges);
    // When the time cap stops a game in the middle of a drag, the change is still open; this keeps
    // it with the outcome so far.
    levelChange.close(record.levelChanges);

    // The figures are read before the finger lifts and the closing frames run, so nothing after
    // the end can alter them. The log, however, goes on growing.
    record.score = play->getCapturedCount();
    record.level = play->getLevel();
    record.playTime = play->getTime();
    record.ending = play->getIsPlaying() ? Ending::Cap : watch.ending(*play);
    bot.letGo(*platform);
    // Let the scene book the game (a caught ending tells it 0.62 s later).
    for (int i = 0; i < 180 && scene->getState() != kGameStateOver; ++i) runFrame();

    // The callbacks hold a reference to the local watch. They are cleared before teardown, and the
    // shared DesktopUtils would otherwise keep a dangling one after the return.
    DesktopUtils::sharedDesktopUtils()->onRequest = nullptr;
    platform->onLog = nullptr;
    platform->recordedAudio().onCall = nullptr;
    scene.reset();
    platform.reset();
    app.reset();
    return record;
}
