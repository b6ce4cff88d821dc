// A record that converts itself to and from a JSON object.
#pragma once

#include <picojson.h>

class IJson {
public:
    // Takes the record's values from `value`; members of the wrong type are skipped.
    virtual void setJsonValue(picojson::value value) = 0;
    // The record's values as a new JSON object.
    virtual picojson::object getJsonObject() = 0;

protected:
    ~IJson() = default;
};
