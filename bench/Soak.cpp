// Soak: thousands of games back to back in one process, as a player who never
// closes the game would play them. Each game starts from the title, picks the
// endless or (every SHORT_EVERY-th game) the short mode, drags treats, pauses
// with the back key and resumes, goes to the background and back, and leaves:
// an endless game through the pause screen to the title, a short game when its
// sixty seconds run out, through the result screen. Prints games per second
// and the resident memory at the start, at the end and at its peak.
//
//   build/bench/soak [GAMES [SHORT_EVERY]]      (tools/soak.sh; defaults 2000 10)
#include "App/ZVNApplication.h"
#include "Platform/DesktopUtils.h"
#include "Scenes/ZVNGameScene.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when unknown.
long statusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

void collect(eng::Node* node, std::vector<eng::Node*>& out)
{
    out.push_back(node);
    for (const auto& child : node->getChildren()) collect(child.get(), out);
}

class Player {
public:
    explicit Player(eng::HeadlessPlatform& platform) : platform_(platform) {}

    // Taps the visible button that shows `frame`; false when there is none.
    bool press(const std::string& frame)
    {
        eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
        eng::Scene* scene = eng::Director::instance().getRunningScene();
        if (!scene || !frames.hasFrame(frame)) return false;
        eng::SpriteFrame* shown = frames.spriteFrameByName(frame);
        std::vector<eng::Node*> nodes;
        collect(scene, nodes);
        for (eng::Node* node : nodes) {
            auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
            if (!item || !item->isVisibleInTree() || !item->getNormalImage() ||
                !item->getNormalImage()->isFrameDisplayed(shown))
                continue;
            const eng::Size size = item->getContentSize();
            platform_.tap(item->convertToWorldSpace({size.width / 2, size.height / 2}));
            platform_.advance(0.5);
            return true;
        }
        return false;
    }

    bool playGame(bool shortMode)
    {
        if (!press("cmm_btn_start_u.png")) return false;  // title
        if (!press(shortMode ? "cmm_btn_short_u.png" : "cmm_btn_endless_u.png")) return false;
        press("cmm_btn_start_u.png");  // how-to, the first time
        platform_.advance(4);          // lead-in
        platform_.drag({273, 81}, {273, 20}, 1.5);
        platform_.advance(1);
        platform_.backKey();  // pauses
        platform_.advance(0.5);
        platform_.enterBackground();
        platform_.advance(1);
        platform_.enterForeground();
        if (!press("cmm_btn_back_w_u.png")) return false;  // resume
        platform_.drag({200, 90}, {200, 20}, 1.2);
        if (shortMode) {
            platform_.advance(61);
            return press("cmm_btn_top_w_u.png");  // result -> title
        }
        return press("cmm_icon_pause_u.png") && press("cmm_btn_top_u.png");  // pause -> title
    }

private:
    eng::HeadlessPlatform& platform_;
};

}  // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int shortEvery = argc > 2 ? std::atoi(argv[2]) : 10;
    const eng::TempFolder folder("tobrix-soak");
    if (games <= 0 || shortEvery <= 0 || !folder.made()) {
        std::fprintf(stderr, "usage: soak [GAMES [SHORT_EVERY]] (both above 0; needs a temporary folder)\n");
        return 2;
    }

    eng::HeadlessOptions options;
    options.seed = 7;
    options.dataDir = folder.path();
    options.recordLimit = 4096;  // the platform's records fill up early, so what grows after is the game's
    auto platform = std::make_unique<eng::HeadlessPlatform>(options);
    auto app = std::make_unique<ZVNApplication>();
    platform->launch();
    platform->advance(1);
    Player player(*platform);

    const long startKiB = statusKiB("VmRSS");
    const auto began = std::chrono::steady_clock::now();
    int played = 0, shortGames = 0;
    for (; played < games; ++played) {
        const bool shortMode = (played + 1) % shortEvery == 0;
        if (!player.playGame(shortMode)) {
            std::fprintf(stderr, "soak: game %d (%s) did not go as scripted; last log line: %s\n", played + 1,
                         shortMode ? "short" : "endless",
                         platform->logLines().empty() ? "" : platform->logLines().back().c_str());
            break;
        }
        shortGames += shortMode;
        DesktopUtils::sharedDesktopUtils()->clearRequests();  // the host's log, not the game's memory
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const long endKiB = statusKiB("VmRSS");

    std::printf("soak: %d games (%d short) in %.1f s: %.1f games/s, %.0f game seconds\n", played, shortGames, seconds,
                played / seconds, platform->elapsed());
    std::printf("soak: resident memory %ld KiB at the start, %ld KiB at the end, %ld KiB at its peak\n", startKiB,
                endKiB, statusKiB("VmHWM"));
    std::printf("soak: %zu log lines kept, %zu dropped\n", platform->logLines().size(), platform->droppedLogLines());
    platform.reset();
    app.reset();
    return played == games ? 0 : 1;
}
