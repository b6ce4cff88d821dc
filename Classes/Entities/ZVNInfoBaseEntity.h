// Base of the saved records: key prefix and score formatting.
#pragma once

#include <string>

#include "Entities/IJson.h"
#include "engine/Ref.h"

// Whether a lower (ASC) or a higher (DESC) score is better.
enum ScoreOrder {
    ASC = 0,
    DESC = 1,
};

class ZVNInfoBaseEntity : public eng::Ref, public IJson {
public:
    ZVNInfoBaseEntity();

    virtual std::string getPrefix() const;
    virtual void setPrefix(const std::string& prefix);
    virtual std::string getUnit() const;
    virtual void setUnit(const std::string& unit);
    virtual int getDecimals() const;
    virtual void setDecimals(int decimals);
    virtual ScoreOrder getOrder() const;
    virtual void setOrder(ScoreOrder order);

    // 10 to the power n; 1 for n <= 0.
    static int getFixedPointRate(int n);
    // `score` truncated to `decimals` places, followed by `unit` when asked.
    std::string getFormattedScore(double score, bool withUnit);
    // "---" (plus the unit when asked): shown where there is no score yet.
    std::string getFormattedScoreDef(bool withUnit);
    // prefix + name, also written to the log.
    std::string getNameWithPrefix(const std::string& name);

    // Members present in the last value given to setJsonValue that could not be
    // used (of the wrong type, or a number out of its field's range; a value
    // that is no object counts as one): what a save would lose.
    int getSkippedMembers() const { return skippedMembers_; }

protected:
    // The start of a setJsonValue: clears the skipped count and gives the
    // members of `value` to read, or nullptr when there are none (a missing
    // record; or a value that is no object, which counts as one skipped).
    const picojson::object* membersToRead(const picojson::value& value);

    std::string prefix_;
    std::string unit_;
    int decimals_ = 0;
    ScoreOrder order_ = ASC;
    int skippedMembers_ = 0;
};
