// The score record of one game mode: plays, best, total and submitted score.
#pragma once

#include "Entities/ZVNInfoBaseEntity.h"

class ZVNScoreInfoEntity : public ZVNInfoBaseEntity {
public:
    ZVNScoreInfoEntity();

    picojson::object getJsonObject() override;
    void setJsonValue(picojson::value value) override;

    virtual int getPlayCount() const;
    virtual void setPlayCount(int count);
    virtual double getHighScore() const;
    virtual void setHighScore(double score);
    virtual double getTotalScore() const;
    virtual void setTotalScore(double score);
    virtual double getSubmittedScore() const;
    virtual void setSubmittedScore(double score);
    virtual double getLastScore() const;
    virtual void setLastScore(double score);

    // Books a finished game.
    void updateScore(double score);
    // Books a score as sent to the leaderboard (logs one line).
    void updateSubmittedScore(double score);
    // The score that should go to the leaderboard.
    double getSubmitScore() const;

    // Keys of the saved members; constant-initialised, so usable at any time.
    static constexpr const char kKeyPlayCount[] = "playCount";
    static constexpr const char kKeyHighScore[] = "highScore";
    static constexpr const char kKeyTotalScore[] = "totalScore";
    // Spelled so in every saved document.
    static constexpr const char kKeySubmittedScore[] = "submitedScore";

private:
    int playCount_ = 0;
    double highScore_ = 0;
    double totalScore_ = 0;
    double submittedScore_ = 0;
    double lastScore_ = 0;
};
