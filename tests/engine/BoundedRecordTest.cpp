// A bounded record keeps its newest entries and, once warm, appends into
// storage it already has: the buffers of its strings are reused, not made.
#include "engine/BoundedRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Record = eng::BoundedRecord<std::string>;

// Longer than any short-string buffer, so each entry owns a heap buffer; all
// of one length, so each fits in the buffer of any other.
std::string entry(int i)
{
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i);
    return std::string("an entry long enough to live on the heap, number ") + number;
}

std::set<const char*> buffersOf(const Record& record)
{
    std::set<const char*> buffers;
    for (const std::string& e : record.entries()) buffers.insert(e.data());
    return buffers;
}

TEST(BoundedRecordTest, KeepsTheNewestEntriesAndCountsTheDropped)
{
    struct Case {
        std::size_t limit;
        int appended;
        std::vector<int> kept;
        std::size_t dropped;
    };
    const Case cases[] = {
        {4, 3, {0, 1, 2}, 0},     {4, 4, {0, 1, 2, 3}, 0},
        {4, 5, {2, 3, 4}, 2},                      // the oldest half goes when the limit is reached
        {4, 10, {6, 7, 8, 9}, 6}, {1, 3, {2}, 2},  // at least one goes, so a limit of 1 keeps 1
    };
    for (const Case& c : cases) {
        Record record(c.limit);
        for (int i = 0; i < c.appended; ++i) EXPECT_EQ(record.append(entry(i)), entry(i));
        std::vector<std::string> expected;
        for (int i : c.kept) expected.push_back(entry(i));
        EXPECT_EQ(record.entries(), expected) << "limit " << c.limit << ", " << c.appended << " appended";
        EXPECT_EQ(record.dropped(), c.dropped) << "limit " << c.limit << ", " << c.appended << " appended";
    }
}

TEST(BoundedRecordTest, AfterReachingItsLimitAppendsIntoTheBuffersItHas)
{
    Record record(8);
    std::set<const char*> buffers;
    for (int i = 0; i < 8; ++i) buffers.insert(record.append(entry(i)).data());
    for (int i = 8; i < 200; ++i) {
        record.append(entry(i));
        for (const char* buffer : buffersOf(record))
            ASSERT_TRUE(buffers.count(buffer)) << "entry " << i << " made a new buffer";
    }
    EXPECT_EQ(record.entries().back(), entry(199));
    EXPECT_EQ(record.dropped() + record.entries().size(), 200u);
}

TEST(BoundedRecordTest, ReservedAndClearedStorageIsAppendedInto)
{
    Record record;
    record.reserve(4, std::string(95, ' '));
    for (int i = 0; i < 4; ++i) EXPECT_GE(record.append(entry(i)).capacity(), 95u) << "entry " << i;
    EXPECT_EQ(record.entries().size(), 4u) << "reserved storage is no entry";

    const std::set<const char*> buffers = buffersOf(record);
    record.clear();
    EXPECT_TRUE(record.entries().empty());
    EXPECT_EQ(record.dropped(), 0u) << "clearing is not dropping";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(buffers.count(record.append(entry(i)).data())) << "entry " << i;
}

TEST(BoundedRecordTest, PairsKeepBothTexts)
{
    eng::BoundedRecord<std::pair<std::string, std::string>> record(2);
    record.append(std::make_pair(std::string("ExitAd"), std::string("command")));
    record.clear();
    record.append(std::make_pair(std::string("Quit?"), std::string("title")));
    ASSERT_EQ(record.entries().size(), 1u);
    EXPECT_EQ(record.entries()[0], (std::pair<std::string, std::string>{"Quit?", "title"}));
}

}  // namespace
