/*
 * Stores a handful of flags and converts the saved ones to and from a JSON object. Loading goes
 * through membersToRead, which rejects a value that is no object, and then tries each known key in
 * turn. A flag whose member is missing or unusable keeps the value it had, and unusable ones are
 * counted in skippedMembers_.
 */
#include "Entities/ZVNCommonInfoEntity.h"

#include <utility>

namespace {
// Takes the member under `key` when it is a bool; false when it is there but is not.
bool readBool(const picojson::object& object, const std::string& key, bool& field)
{
    auto it = object.find(key);
    // Missing and null both count as success and leave the field alone, so a document without this
    // flag does not raise the skipped count.
    if (it == object.end() || it->second.is<picojson::null>()) return true;
    if (!it->second.is<bool>()) return false;
    field = it->second.get<bool>();
    return true;
}
}  // namespace

ZVNCommonInfoEntity::ZVNCommonInfoEntity() = default;

picojson::object ZVNCommonInfoEntity::getJsonObject()
{
    // isExplainBeforeGame_ is left out here and in setJsonValue, so it lasts only as long as this
    // object.
    picojson::object object;
    object[DEFAULTS_KEY_IS_SOUND] = picojson::value(isSound_);
    object[DEFAULTS_KEY_IS_EXPLAIN] = picojson::value(isExplain_);
    object[DEFAULTS_KEY_IS_SNS_POSTED] = picojson::value(isSnsPosted_);
    object[DEFAULTS_KEY_IS_REVIEW] = picojson::value(isReview_);
    object[DEFAULTS_KEY_IS_UPDATE_1_2_0] = picojson::value(isUpdate1_2_0_);
    return object;
}

void ZVNCommonInfoEntity::setJsonValue(picojson::value value)
{
    const picojson::object* members = membersToRead(value);
    if (!members) return;
    const picojson::object& object = *members;
    // The pairs hold references, so writing to field changes the entity's own member even though
    // each pair is copied. The first entry spells out its type because the list's element type is
    // deduced from it.
    for (auto [key, field] : {std::pair<const char*, bool&>{DEFAULTS_KEY_IS_SOUND, isSound_},
                              {DEFAULTS_KEY_IS_EXPLAIN, isExplain_},
                              {DEFAULTS_KEY_IS_SNS_POSTED, isSnsPosted_},
                              {DEFAULTS_KEY_IS_REVIEW, isReview_},
                              {DEFAULTS_KEY_IS_UPDATE_1_2_0, isUpdate1_2_0_}}) {
        // With "isSound": 1 the member is a number, not a bool: isSound_ stays as it was and the
        // count goes up by one.
        if (!readBool(object, key, field)) ++skippedMembers_;
    }
}

bool ZVNCommonInfoEntity::getIsSound() const { return isSound_; }
void ZVNCommonInfoEntity::setIsSound(bool on) { isSound_ = on; }
bool ZVNCommonInfoEntity::getIsExplain() const { return isExplain_; }
void ZVNCommonInfoEntity::setIsExplain(bool shown) { isExplain_ = shown; }
bool ZVNCommonInfoEntity::getIsSnsPosted() const { return isSnsPosted_; }
void ZVNCommonInfoEntity::setIsSnsPosted(bool posted) { isSnsPosted_ = posted; }
bool ZVNCommonInfoEntity::getIsReview() const { return isReview_; }
void ZVNCommonInfoEntity::setIsReview(bool offered) { isReview_ = offered; }
bool ZVNCommonInfoEntity::getIsUpdate1_2_0() const { return isUpdate1_2_0_; }
void ZVNCommonInfoEntity::setIsUpdate1_2_0(bool updated) { isUpdate1_2_0_ = updated; }
bool ZVNCommonInfoEntity::getIsExplainBeforeGame() const { return isExplainBeforeGame_; }
void ZVNCommonInfoEntity::setIsExplainBeforeGame(bool before) { isExplainBeforeGame_ = before; }
