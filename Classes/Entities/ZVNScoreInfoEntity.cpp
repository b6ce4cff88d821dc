#include "Entities/ZVNScoreInfoEntity.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace {
// The one rule for every saved number: a value is taken when it fits its
// field, else it is logged and the field keeps what it held. A play count
// fits when it rounds (halves away from zero) to a 32-bit integer; a score
// when it is at most 2^53 in size, so every whole score is exact and the sum
// of two is finite and prints as digits in every build.
struct NumberRange {
    double least, most;
    bool rounded;
};
constexpr NumberRange kCountRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true};
constexpr NumberRange kScoreRange{-9007199254740992.0, 9007199254740992.0, false};

enum class Read { Absent, Taken, Skipped };

// The member under `key`: absent (or null), taken into `out`, or skipped
// because it is no number or does not fit `range` (logged).
Read readNumber(const picojson::object& object, const char* key, const NumberRange& range, double current, double& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->second.is<picojson::null>()) return Read::Absent;
    if (!it->second.is<double>()) return Read::Skipped;
    const double value = it->second.get<double>();
    const double fitted = range.rounded ? std::round(value) : value;
    if (!(fitted >= range.least && fitted <= range.most)) {
        eng::log("ZVNScoreInfoEntity::setJsonValue()：%s %.17g is out of range; kept %.17g", key, value, current);
        return Read::Skipped;
    }
    out = fitted;
    return Read::Taken;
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
    const picojson::object* members = membersToRead(value);
    if (!members) return;
    const picojson::object& object = *members;
    auto take = [this, &object](const char* key, const NumberRange& range, double current) {
        double number = current;
        const Read read = readNumber(object, key, range, current, number);
        if (read == Read::Skipped) ++skippedMembers_;
        return number;
    };
    playCount_ = static_cast<int>(take(kKeyPlayCount, kCountRange, playCount_));
    highScore_ = take(kKeyHighScore, kScoreRange, highScore_);
    totalScore_ = take(kKeyTotalScore, kScoreRange, totalScore_);
    submittedScore_ = take(kKeySubmittedScore, kScoreRange, submittedScore_);
}
