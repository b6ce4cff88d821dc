// The game manager's records and the saved document.
#include "Managers/ZVNGameManager.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Config/GameConfig.h"
#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNJsonText.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {
// Saves are found by these two strings: the document under "app_data" and its integrity value
// under "hash_app_data". Changing either makes loadData miss one half of an existing save and
// return without loading it.
const std::string kKeyAppData = "app_data";
const std::string kHashKeyPrefix = "hash_";
}  // namespace

namespace {
// Made on first use; never destroyed at exit, so scenes torn down late still find it.
std::unique_ptr<ZVNGameManager>& sharedSlot()
{
    static auto* slot = new std::unique_ptr<ZVNGameManager>;
    return *slot;
}
}  // namespace

ZVNGameManager* ZVNGameManager::sharedInstance()
{
    std::unique_ptr<ZVNGameManager>& slot = sharedSlot();
    if (!slot) slot = std::make_unique<ZVNGameManager>();
    return slot.get();
}

// Destroys the manager at once, so a raw pointer kept from sharedInstance() dangles afterwards.
// Nothing is saved on the way out, and the next manager starts with unloaded records until
// loadData is called on it.
void ZVNGameManager::resetSharedInstance() { sharedSlot().reset(); }

ZVNGameManager::ZVNGameManager()
{
    mode_ = kGameModeEndless;
    stoppedControl_ = kControlTypeNone;
    isAnimating_ = true;

    commonEt_ = eng::adopt(new ZVNCommonInfoEntity());
    commonEt_->setPrefix("");

    endlessScoreEt_ = eng::adopt(new ZVNScoreInfoEntity());
    // The prefix doubles as the record's member name in the saved document. The three prefixes
    // must differ, and a changed one no longer finds the values stored under the old name.
    endlessScoreEt_->setPrefix("normal_");
    endlessScoreEt_->setUnit("item");
    endlessScoreEt_->setOrder(DESC);
    endlessScoreEt_->setDecimals(0);

    shortScoreEt_ = eng::adopt(new ZVNScoreInfoEntity());
    shortScoreEt_->setPrefix("1min_");
    // Unit, order and decimals are read back from the endless record, so this block has to follow
    // that record's setup.
    shortScoreEt_->setUnit(endlessScoreEt_->getUnit());
    shortScoreEt_->setOrder(endlessScoreEt_->getOrder());
    shortScoreEt_->setDecimals(endlessScoreEt_->getDecimals());
}

ZVNGameManager::~ZVNGameManager() = default;

GameMode ZVNGameManager::getMode() const { return mode_; }
void ZVNGameManager::setMode(GameMode mode) { mode_ = mode; }

ZVNCommonInfoEntity* ZVNGameManager::getCommonEt() const { return commonEt_.get(); }

ZVNScoreInfoEntity* ZVNGameManager::getScoreEt(int mode) const
{
    if (mode == kGameModeEndless) return endlessScoreEt_.get();
    if (mode == kGameModeShort) return shortScoreEt_.get();
    return nullptr;
}

// Null if setMode was given a value outside the enum, as it stores the mode unchecked.
ZVNScoreInfoEntity* ZVNGameManager::getActiveScoreEt() const { return getScoreEt(mode_); }

double ZVNGameManager::getTotalScore() const
{
    return endlessScoreEt_->getTotalScore() + shortScoreEt_->getTotalScore();
}

int ZVNGameManager::getPlayCount() const
{
    // Wide enough for two counts; an edited document may hold huge ones.
    const long long sum = static_cast<long long>(endlessScoreEt_->getPlayCount()) + shortScoreEt_->getPlayCount();
    // Two counts of 2,000,000,000 add up to 4,000,000,000, which is returned as 2,147,483,647
    // instead of wrapping to a negative count. The cast on the first operand makes the addition
    // itself wide.
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Saving and loading both reach this through integrityValueOf, so an override changes both sides
// together. A save stored with a different value is then refused by loadData.
std::string ZVNGameManager::getHashString(std::string /*data*/) { return GameConfig::kIntegrityMarker; }

std::string ZVNGameManager::integrityValueOf(const std::string& document)
{
    return getHashString(document + GameConfig::kIntegritySalt);
}

// Checks run from cheapest to deepest: both strings present, integrity value equal, valid JSON, an
// object at the root. The records are first touched in setRecords, so a document refused by a
// check leaves them as they were.
void ZVNGameManager::loadData()
{
    eng::UserDefault& settings = eng::UserDefault::instance();
    const std::string document = settings.getStringForKey(kKeyAppData, "");
    const std::string storedHash = settings.getStringForKey(kHashKeyPrefix + kKeyAppData, "");

    // Whatever this load cannot use stays on disk: the settings file is kept
    // aside before the next save replaces the records it may hold.
    if (document.empty() || storedHash.empty()) {
        eng::log("loadDataWithJsonString()：データが初期状態の可能性があります。");
        // With both strings empty there is nothing to keep, as on a first start. Just one of them
        // present means a broken pair, and the file is kept aside.
        if (!document.empty() || !storedHash.empty()) settings.keepFileAside("half a saved document");
        return;
    }
    if (integrityValueOf(document) != storedHash) {
        eng::log("loadDataWithJsonString()：データが改ざんされている可能性があります。");
        settings.keepFileAside("a saved document of another marker");
        return;
    }

    picojson::value root;
    const std::string error = eng::json::parse(document, root);
    if (!error.empty()) {
        eng::log("ZVNGameManager::loadData()：%s", error.c_str());
        settings.keepFileAside("a saved document that is not JSON");
        return;
    }
    if (!root.is<picojson::object>()) {
        settings.keepFileAside("a saved document that is no object");
        return;
    }
    const int skipped = setRecords(root.get<picojson::object>());
    if (skipped > 0) {
        eng::log("ZVNGameManager::loadData()：%d saved values could not be used; the rest is loaded", skipped);
        settings.keepFileAside("saved values that could not be used");
    }
}

// Shared by loadData and setDocument. An absent member reaches its record as a JSON null, since
// memberOf returns a default picojson::value for a key it cannot find.
int ZVNGameManager::setRecords(const picojson::object& members)
{
    auto memberOf = [&members](const std::string& key) {
        auto it = members.find(key);
        return it == members.end() ? picojson::value() : it->second;
    };
    int skipped = 0;
    // The casts give the braced list one element type; the RefPtrs hold two different classes,
    // from which no common type would be deduced.
    for (ZVNInfoBaseEntity* record :
         {static_cast<ZVNInfoBaseEntity*>(commonEt_.get()), static_cast<ZVNInfoBaseEntity*>(endlessScoreEt_.get()),
          static_cast<ZVNInfoBaseEntity*>(shortScoreEt_.get())}) {
        record->setJsonValue(memberOf(record->getPrefix()));
        skipped += record->getSkippedMembers();
    }
    return skipped;
}

// Works on memory alone: no integrity check, and the settings are not touched. Parsing and the
// object test come before setRecords, so a refused text changes nothing. The skipped count is
// dropped, so "" can also be returned when some values were unusable.
std::string ZVNGameManager::setDocument(const std::string& document)
{
    picojson::value root;
    const std::string error = eng::json::parse(document, root);
    if (!error.empty()) return error;
    if (!root.is<picojson::object>()) return "the document is no JSON object";
    setRecords(root.get<picojson::object>());
    return {};
}

std::string ZVNGameManager::getDocument() const
{
    picojson::object members;
    // picojson::object is a map, so the order of these assignments does not matter, but two equal
    // prefixes would leave one record overwriting the other.
    members[commonEt_->getPrefix()] = picojson::value(commonEt_->getJsonObject());
    members[endlessScoreEt_->getPrefix()] = picojson::value(endlessScoreEt_->getJsonObject());
    members[shortScoreEt_->getPrefix()] = picojson::value(shortScoreEt_->getJsonObject());
    return ZVNJsonText::serialize(picojson::value(members));
}

void ZVNGameManager::saveData()
{
    // The text is built once and the integrity value is taken from that same string. Both keys are
    // set before the single flush, because loadData refuses a document without its value or a
    // value without its document.
    const std::string document = getDocument();
    const std::string hash = integrityValueOf(document);

    eng::UserDefault& settings = eng::UserDefault::instance();
    settings.setStringForKey(kKeyAppData, document);
    settings.setStringForKey(kHashKeyPrefix + kKeyAppData, hash);
    // Saved only once the file is in place and synced; the stored settings log why not.
    if (settings.flush()) {
        eng::log("データが保存されました。");
    } else {
        eng::log("ZVNGameManager::saveData()：データを保存できませんでした。");
    }
    eng::log("【KEY】 %s", document.c_str());
    eng::log("【HASH】 %s", hash.c_str());
}

bool ZVNGameManager::updateOverScore() { return false; }
