/*
 * Books finished games into a mode's record, picks the score for the leaderboard and converts the
 * record to and from JSON. What counts as better follows order_, and under ASC a stored 0 stands
 * for no score yet. getSubmitScore compares the best score with the submitted one, so its answer
 * can change once updateSubmittedScore has run. Neither order_ nor lastScore_ is part of the JSON.
 */
#include "Entities/ZVNScoreInfoEntity.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace {
// The member under `key` if it is a number.
bool readNumber(const picojson::object& object, const std::string& key, double& out)
{
    auto it = object.find(key);
    if (it == object.end() || !it->second.is<double>()) return false;
    out = it->second.get<double>();
    return true;
}

// Rounds halves away from zero; false when the result is no 32-bit integer.
bool roundToInt(double value, int& out)
{
    const double rounded = std::round(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<int>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<int>::max()))) {
        return false;
    }
    out = static_cast<int>(rounded);
    return true;
}
}  // namespace

// A mode where higher is better needs setOrder(DESC) before any score is booked, as loading a
// document does not set the order.
ZVNScoreInfoEntity::ZVNScoreInfoEntity() { order_ = ASC; }

int ZVNScoreInfoEntity::getPlayCount() const { return playCount_; }
void ZVNScoreInfoEntity::setPlayCount(int count) { playCount_ = count; }
double ZVNScoreInfoEntity::getHighScore() const { return highScore_; }
void ZVNScoreInfoEntity::setHighScore(double score) { highScore_ = score; }
double ZVNScoreInfoEntity::getTotalScore() const { return totalScore_; }
void ZVNScoreInfoEntity::setTotalScore(double score) { totalScore_ = score; }
double ZVNScoreInfoEntity::getSubmittedScore() const { return submittedScore_; }
void ZVNScoreInfoEntity::setSubmittedScore(double score) { submittedScore_ = score; }
double ZVNScoreInfoEntity::getLastScore() const { return lastScore_; }
void ZVNScoreInfoEntity::setLastScore(double score) { lastScore_ = score; }

void ZVNScoreInfoEntity::updateScore(double score)
{
    // The count stops at the largest int instead of overflowing.
    if (playCount_ < std::numeric_limits<int>::max()) playCount_ += 1;
    lastScore_ = score;
    // A score of zero or less still counts as a play and as the last score, but does not touch
    // total or best.
    if (score <= 0) return;
    totalScore_ += score;
    if (order_ == ASC) {
        // Under ASC, games of 30, 25 and 40 leave the best at 25 and the total at 95; the test for
        // 0 lets the first score in.
        if (highScore_ > score || highScore_ == 0) highScore_ = score;
    } else if (highScore_ < score) {
        highScore_ = score;
    }
}

void ZVNScoreInfoEntity::updateSubmittedScore(double score)
{
    if (order_ == ASC) {
        // Nothing has been sent yet, so any score is taken as the first one.
        if (submittedScore_ <= 0) {
            eng::log("ScoreSubmitted: new -> 「%f」 (ASC)", score);
            submittedScore_ = score;
        } else if (submittedScore_ > score) {
            eng::log("ScoreSubmitted: 「%f」 -> 「%f」 (ASC)", submittedScore_, score);
            submittedScore_ = score;
        } else {
            eng::log("ScoreSubmitted: 「%f」 (ASC)", score);
        }
        return;
    }
    if (submittedScore_ < score) {
        eng::log("ScoreSubmitted: 「%f」 -> 「%f」 (DESC)", submittedScore_, score);
        submittedScore_ = score;
    } else {
        eng::log("ScoreSubmitted: 「%f」 (DESC)", score);
    }
}

// Returns the best score while it beats the submitted one, otherwise the latest score. Under DESC
// with 100 submitted and a best of 150 it gives 150; once 150 is booked as submitted, it gives
// lastScore_.
double ZVNScoreInfoEntity::getSubmitScore() const
{
    if (order_ == ASC) {
        return (submittedScore_ <= 0 || highScore_ < submittedScore_) ? highScore_ : lastScore_;
    }
    return submittedScore_ < highScore_ ? highScore_ : lastScore_;
}

picojson::object ZVNScoreInfoEntity::getJsonObject()
{
    picojson::object object;
    // picojson keeps numbers as double, which holds every 32-bit int exactly.
    object[kKeyPlayCount] = picojson::value(static_cast<double>(playCount_));
    object[kKeyHighScore] = picojson::value(highScore_);
    object[kKeyTotalScore] = picojson::value(totalScore_);
    object[kKeySubmittedScore] = picojson::value(submittedScore_);
    return object;
}

void ZVNScoreInfoEntity::setJsonValue(picojson::value value)
{
    if (!value.is<picojson::object>()) return;
    const picojson::object& object = value.get<picojson::object>();
    double number = 0;
    // The message appears only for a number that does not fit an int; a missing or non-numeric
    // member is passed over silently.
    if (readNumber(object, kKeyPlayCount, number) && !roundToInt(number, playCount_)) {
        eng::log("ZVNScoreInfoEntity::setJsonValue()：%s %f is out of range; kept %d", kKeyPlayCount, number,
                 playCount_);
    }
    if (readNumber(object, kKeyHighScore, number)) highScore_ = number;
    if (readNumber(object, kKeyTotalScore, number)) totalScore_ = number;
    if (readNumber(object, kKeySubmittedScore, number)) submittedScore_ = number;
}
