// The common record: sound setting and one-time flags.
#pragma once

#include <string>

#include "Entities/ZVNInfoBaseEntity.h"

// Keys of the saved flags; constant-initialised, so usable at any time.
inline constexpr char DEFAULTS_KEY_IS_SOUND[] = "isSound";
inline constexpr char DEFAULTS_KEY_IS_EXPLAIN[] = "isExplain";
inline constexpr char DEFAULTS_KEY_IS_SNS_POSTED[] = "isSnsPosted";
inline constexpr char DEFAULTS_KEY_IS_REVIEW[] = "isReview";
inline constexpr char DEFAULTS_KEY_IS_UPDATE_1_2_0[] = "isUpdate1_2_0";

class ZVNCommonInfoEntity : public ZVNInfoBaseEntity {
public:
    ZVNCommonInfoEntity();

    picojson::object getJsonObject() override;
    void setJsonValue(picojson::value value) override;

    virtual bool getIsSound() const;
    virtual void setIsSound(bool on);
    virtual bool getIsExplain() const;
    virtual void setIsExplain(bool shown);
    virtual bool getIsSnsPosted() const;
    virtual void setIsSnsPosted(bool posted);
    virtual bool getIsReview() const;
    virtual void setIsReview(bool offered);
    virtual bool getIsUpdate1_2_0() const;
    virtual void setIsUpdate1_2_0(bool updated);
    // Not saved: the how-to screen was opened on the way to a game.
    virtual bool getIsExplainBeforeGame() const;
    virtual void setIsExplainBeforeGame(bool before);

private:
    bool isSound_ = true;
    bool isExplain_ = false;
    bool isSnsPosted_ = false;
    bool isReview_ = false;
    bool isUpdate1_2_0_ = false;
    bool isExplainBeforeGame_ = false;
};
